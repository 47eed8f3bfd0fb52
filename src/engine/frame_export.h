#pragma once
// The video's frames handed to the caller one by one, as files or as the raw
// stream the encoder reads, without starting the encoder. Runs on the
// caller's thread.
#include <cstddef>
#include <functional>

#include "engine/preflight.h"
#include "model/album.h"
#include "model/font_table.h"
#include "support/result.h"

namespace corvane {

enum class FrameFormat {
    Jpeg,    // one JPEG image per frame
    Yuv420,  // raw yuv420p of the video size, as the video encoder receives it
};

struct FrameExport {
    FrameFormat format = FrameFormat::Jpeg;
    // Takes every frame in order, a repeated still frame as often as it is
    // shown; false ends the stream.
    std::function<bool(const unsigned char* data, std::size_t size)> take;
    // Told of a picture made without its own content; optional.
    std::function<void(const ImageItem& item, const Error& problem)> onProblem;
};

// Makes the frames of the plan's pictures of `album`. Succeeds when every
// frame was taken or `take` ended the stream.
Status export_frames(const Album& album, const FontTable& fonts, const VideoPlan& plan,
                                const FrameExport& frames);

}  // namespace corvane
