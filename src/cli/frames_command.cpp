// corvane-render frames: the video's frames written as numbered JPEG files.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "cli/session.h"
#include "support/files.h"
#include "support/unique_handle.h"
#include "video/frame_encoders.h"
#include "video/sequencer.h"
#include "video/video_length.h"

namespace corvane::cli {
namespace {

void close_file(std::FILE* file) { std::fclose(file); }
using FilePtr = UniqueHandle<std::FILE*, &close_file, nullptr>;

// Writes frames first..last (1-based) as frame_NNNNNN.jpg into a folder, or
// one after the other into one raw file, and refuses the frame after `last`,
// which ends the stream.
struct FrameFiles {
    std::string folder;
    FilePtr raw;  // the raw stream, when frames go there
    long long first = 1;
    long long last = 0;  // 0: no end
    long long number = 0;
    long long written = 0;
    std::string error;

    bool take(const unsigned char* data, std::size_t size) {
        ++number;
        if (last > 0 && number > last) return false;
        if (number < first) return true;
        if (raw) return take_raw(data, size);
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06lld.jpg", number);
        const std::string path = folder + name;
        FilePtr file(std::fopen(path.c_str(), "wb"));
        bool ok = file && std::fwrite(data, 1, size, file.get()) == size;
        if (file && std::fclose(file.release()) != 0) ok = false;
        if (!ok) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
        ++written;
        return true;
    }

    bool take_raw(const unsigned char* data, std::size_t size) {
        if (std::fwrite(data, 1, size, raw.get()) != size) {
            error = std::string("raw frames: ") + std::strerror(errno);
            return false;
        }
        ++written;
        return true;
    }
};

bool take_frame(void* handle, const unsigned char* data, std::size_t size) {
    return static_cast<FrameFiles*>(handle)->take(data, size);
}

Result<long long> frame_number(const ParsedArgs& args, const char* name, long long fallback) {
    if (!args.has(name)) return fallback;
    Result<int> number = parse_int(args.value(name), 1, 1 << 30, std::string("--") + name);
    if (!number) return number.error();
    return static_cast<long long>(*number);
}

}  // namespace

int run_frames(const ParsedArgs& args) {
    if (args.has("out") == args.has("raw")) return fail(EXIT_USAGE, "frames needs either --out DIR or --raw FILE");
    FrameFiles files;
    if (args.has("out")) files.folder = args.value("out");
    Result<long long> first = frame_number(args, "first", 1);
    Result<long long> last = frame_number(args, "last", 0);
    if (!first) return fail(EXIT_USAGE, first.message());
    if (!last) return fail(EXIT_USAGE, last.message());
    files.first = *first;
    files.last = *last;
    if (files.last > 0 && files.last < files.first) return fail(EXIT_USAGE, "--last comes before --first");

    const FontTable fonts = build_font_table();
    Result<Album> album = open_album(args.positional.front(), fonts);
    if (!album) return fail(EXIT_FAILED, one_line(album.message()));
    Result<LoopCount> extent = stream_extent(*album);
    if (!extent) return fail(EXIT_FAILED, extent.message());
    // JPEG files, or the raw pictures the video job hands to the encoder.
    JpegFrameEncoder jpeg;
    Yuv420FrameEncoder yuv;
    FrameOutput output;
    if (args.has("raw")) {
        files.raw.reset(std::fopen(args.value("raw").c_str(), "wb"));
        if (!files.raw) return fail(EXIT_FAILED, args.value("raw") + ": " + std::strerror(errno));
        output.encoder = &yuv;
    } else {
        if (Status made = make_folders(files.folder); !made) return fail(EXIT_FAILED, made.message());
        output.encoder = &jpeg;
    }
    output.newFrameSink = take_frame;
    output.repeatFrameSink = take_frame;  // a repeated frame is a file of its own too
    output.sinkHandle = &files;
    output.runMode = RUN_MODE_VIDEO;
    FrameStream stream;
    stream.settings = &album->settings;
    stream.fonts = &fonts;
    stream.output = &output;
    stream.onProblem = [](const ImageItem&, const Error& problem) { warn(one_line(problem.message)); };
    StreamControl control;
    control.limit = extent->pictures;

    Result<StreamEnd> end = sequence_album(stream, album->pictures, control);
    if (!end) return fail(EXIT_FAILED, end.message());
    if (files.raw && std::fclose(files.raw.release()) != 0 && files.error.empty())
        files.error = std::string("raw frames: ") + std::strerror(errno);
    if (!files.error.empty()) return fail(EXIT_FAILED, files.error);
    std::printf("%lld\n", files.written);
    return EXIT_OK;
}

}  // namespace corvane::cli
