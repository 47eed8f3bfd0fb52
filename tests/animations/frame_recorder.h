#pragma once
// Test support for the animations: sinks that record every frame, decoding
// of the recorded JPEG data, and pixel probes.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "animations/animation_run.h"

namespace corvane::testing {

struct RecordedFrame {
    bool repeat = false;  // written through repeatFrameSink
    std::vector<std::uint8_t> jpeg;  // the frame as the recorder encodes it: exact pixels
};

// Records frames, encoded without loss; refuses every frame from number `failAt` (0-based) on.
class FrameRecorder {
public:
    explicit FrameRecorder(int failAt = -1) : failAt_(failAt) {}
    FrameOutput output(RunMode runMode = RunMode::Video);

    std::vector<RecordedFrame> frames;
    int newCount() const;
    int repeatCount() const;

private:
    static bool record_new(void* handle, const EncodedFrame& frame);
    static bool record_repeat(void* handle, const EncodedFrame& frame);
    bool record(bool repeat, const EncodedFrame& frame);
    int failAt_;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A W x H image of one colour text ("#rrggbb").
MagickWandPtr solid_image(int width, int height, const char* colour);

// A W x H picture whose pixel (x, y) has the colour `colour_at(x, y)`.
MagickWandPtr pixel_image(int width, int height, const std::function<Rgb(int x, int y)>& colour_at);

// A W x H picture shading from red at the left edge to yellow at the right
// (green = 255 x / (W - 1)): shows where each part of a picture went.
MagickWandPtr red_to_yellow(int width, int height);

// Decodes a recorded frame.
MagickWandPtr decode_frame(const RecordedFrame& frame);

// The 8-bit colour of one pixel.
Rgb pixel_at(MagickWand* wand, int x, int y);

// True when every channel lies within `tolerance` of the expected colour (JPEG blurs a little).
bool near(Rgb actual, Rgb expected, int tolerance = 24);

inline constexpr Rgb RED{255, 0, 0};
inline constexpr Rgb BLUE{0, 0, 255};
inline constexpr Rgb BLACK{0, 0, 0};
inline constexpr Rgb WHITE{255, 255, 255};

// A picture of the image library as a frame, and back (empty or null stand for none).
Frame to_frame(const MagickWand* wand);
MagickWandPtr to_wand(const Frame& frame);

// Runs a code on `canvas` (new picture) after `prev`, recording into `recorder`; the final frame, or null.
MagickWandPtr run_code(int code, int W, int H, const MagickWand* canvas, MagickWandPtr prev, int pauseFrames,
                       FrameRecorder& recorder, CaptionOverlay* caption = nullptr);

// Transition + still frames the code reports in counting mode.
int counted_frames(int code, int W, int H, int pauseFrames);

// The first picture of a stream has no old frame: its first frame shows black.
void expect_starts_from_black(int code);

std::ostream& operator<<(std::ostream& out, const Rgb& rgb);

}  // namespace corvane::testing
