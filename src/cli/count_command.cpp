// corvane-render count: the length of the video a project makes, counted
// without drawing anything.
#include <cstdio>

#include "cli/commands.h"
#include "cli/session.h"
#include "model/durations.h"
#include "video/video_length.h"

namespace corvane::cli {

int run_count(const ParsedArgs& args) {
    Result<Album> album = open_album(args.positional.front(), build_font_table());
    if (!album) return fail(EXIT_FAILED, one_line(album.message()));
    Result<LoopCount> extent = stream_extent(*album);
    if (!extent) return fail(EXIT_FAILED, extent.message());
    std::printf("frames: %lld\npictures: %d\nlength: %s\n", static_cast<long long>(extent->frames), extent->pictures,
                format_duration_ms(extent->seconds).c_str());
    return EXIT_OK;
}

}  // namespace corvane::cli
