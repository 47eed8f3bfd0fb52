#pragma once
// Shared by the tests of the shape-drawing families: a whole transition of a
// red new picture over a blue old frame recorded and decoded, pixel probes
// against it, and the contract every generator keeps.
#include <string>
#include <vector>

#include "frame_recorder.h"

namespace corvane::testing {

// A solid picture encoded at JPEG quality 100, so that its frames keep hard
// edges hard and probes may sit close to them.
MagickWandPtr crisp_image(int width, int height, const char* colour);

// A picture whose every pixel tells where it lies: red = x / 2, green = y / 2 (mod 256), blue 128.
MagickWandPtr position_image(int width, int height);

struct RecordedTransition {
    std::vector<RecordedFrame> frames;  // the transition frames, the final one last
    MagickWandPtr final;                // what the generator returned
    MagickWandPtr decoded(std::size_t frame) const { return decode_frame(frames.at(frame)); }
};

// Runs `code` drawing red over blue (over black when `fromBlack`), without still
// frames; with `frameCount` > 0 the sink refuses every frame after that many.
RecordedTransition record_transition(int code, int W, int H, bool fromBlack = false, int frameCount = -1);

struct Probe {
    int x, y;
    bool showsNew;  // true: the new picture (red); false: the old frame (blue)
};

struct ProbeCase {
    int code, W, H;
    int frame;  // 0-based transition frame
    std::vector<Probe> probes;
    std::string what;
};

// Checks every probe of every case on real frames.
void expect_probes(const std::vector<ProbeCase>& cases);
// `old`: the colour the old frame shows (black for the first picture of a stream).
void expect_probes(const RecordedTransition& transition, const ProbeCase& c, Rgb old = BLUE);

// True when every pixel of the frame lies within `tolerance` of `colour`.
bool all_pixels_near(MagickWand* frame, Rgb colour, int tolerance = 4);

// The generator contract for one code at a small size over a blue old frame:
// the counted frames are the frames written, the still frames repeat, the last
// transition frame and the returned frame are the new picture, and a sink
// refusing the first, second or last transition frame ends it with none.
void expect_transition_over_old_frame(int code);

}  // namespace corvane::testing
