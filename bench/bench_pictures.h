#pragma once
// Two real-looking pictures for benchmarks and contact sheets, made from the
// image library's built-in images, and a transition run into a frame sink.
#include <cstddef>
#include <vector>

#include "animations/animation_run.h"

namespace corvane::bench {

// Peak resident memory of this process, in MiB.
double peak_rss_mib();

// The old picture: a rose-tinted gradient with a picture in it; the new one: a
// wizard on a pale gradient. Both W x H, distinct in every region.
Frame old_picture(int W, int H);
Frame new_picture(int W, int H);

// Converts frames to yuv420p, as the video job hands them to the encoder.
class YuvEncoder final : public FrameEncoder {
public:
    Result<EncodedFrame> encode(const Frame& frame) override;
};

// Frames written by one transition: every JPEG kept when `keep` is set, else
// converted as for a video and only counted.
struct FrameTally {
    bool keep = false;
    int frames = 0;
    std::size_t bytes = 0;
    std::vector<std::vector<unsigned char>> jpegs;
    YuvEncoder yuv;
    FrameOutput output();
};

// Runs `code` from `prev` to `canvas` without still frames; the final frame, or empty.
Frame run_transition(int code, int W, int H, const Frame& canvas, Frame prev, FrameTally& tally);

}  // namespace corvane::bench
