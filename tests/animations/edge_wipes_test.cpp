// Rectangular wipes: frame counts, the revealed and closing rectangles on real
// frames (a red new picture over a blue old frame), revealed parts staying in
// place, the first picture over black, and the generator contract.
#include <gtest/gtest.h>

#include <vector>

#include "animations/catalogue.h"
#include "shape_probes.h"

namespace corvane {
namespace {

using testing::BLACK;
using testing::BLUE;
using testing::decode_frame;
using testing::FrameRecorder;
using testing::near;
using testing::pixel_at;
using testing::ProbeCase;
using testing::record_transition;
using testing::RED;
using testing::Rgb;
using testing::solid_image;

const int EDGE_WIPE_CODES[] = {2, 3, 4, 6, 8, 10, 12, 18, 19, 20, 21, 22, 23, 24};

struct CountCase {
    std::vector<int> codes;
    int at400, at406, at640x360, at1920x1080;
};

TEST(EdgeWipes, TransitionFramesFollowTheStepSequenceAtEverySize) {
    const CountCase cases[] = {
        // Growing over W with s = W/16: 400/25, 406/25 (a last step 400 -> 406), 640/40, 1920/120.
        {{6, 8, 10, 12, 18, 19, 21, 24}, 16, 17, 16, 16},
        // Growing over H with s = H/16: 360/22 and 1080/67 end with a short step.
        {{20, 22, 23}, 16, 17, 17, 17},
        // Closing over W without the tail.
        {{2}, 16, 17, 16, 16},
        // Closing with the one-pixel tail: one frame more.
        {{3}, 17, 18, 17, 17},
        {{4}, 17, 18, 18, 18},
    };
    for (const CountCase& c : cases) {
        for (int code : c.codes) {
            EXPECT_EQ(testing::counted_frames(code, 400, 400, 0), c.at400) << code;
            EXPECT_EQ(testing::counted_frames(code, 406, 406, 0), c.at406) << code;
            EXPECT_EQ(testing::counted_frames(code, 640, 360, 0), c.at640x360) << code;
            EXPECT_EQ(testing::counted_frames(code, 1920, 1080, 25), c.at1920x1080 + 25) << code;
        }
    }
}

// Pixels just inside and just outside each rectangle.
const std::vector<ProbeCase> PROBES = {
    {18, 640, 360, 1,
     {{280, 157, true}, {359, 201, true}, {279, 180, false}, {360, 180, false}, {300, 156, false}, {300, 202, false}},
     "second step: 80 x 45 centred at (280, 157)"},
    {8, 640, 360, 0, {{0, 337, true}, {39, 358, true}, {40, 345, false}, {20, 336, false}, {20, 359, false}},
     "40 x 22 at (0, 337): 22.5 + 0.1 and 337.5 + 0.1 truncated, the bottom row still old"},
    {12, 640, 360, 0, {{600, 337, true}, {639, 358, true}, {599, 345, false}, {620, 336, false}},
     "40 x 22 at (600, 337)"},
    {8, 352, 288, 0, {{0, 270, true}, {21, 287, true}, {22, 280, false}, {10, 269, false}},
     "22 x r is 17.9999999 in single precision: the 0.1 makes it 18 rows, down to the bottom"},
    {12, 352, 288, 0, {{330, 270, true}, {351, 287, true}, {329, 280, false}, {340, 269, false}},
     "22 x 18 at (330, 270)"},
    {6, 640, 360, 1, {{0, 0, true}, {79, 44, true}, {80, 20, false}, {40, 45, false}}, "80 x 45 at the top left"},
    {10, 640, 360, 1, {{560, 0, true}, {639, 44, true}, {559, 20, false}, {600, 45, false}},
     "80 x 45 at the top right"},
    {19, 400, 400, 0, {{187, 200, true}, {211, 200, true}, {186, 200, false}, {212, 200, false}}, "25 wide at x = 187"},
    {20, 640, 360, 0, {{320, 169, true}, {320, 190, true}, {320, 168, false}, {320, 191, false}}, "22 high at y = 169"},
    {2, 640, 360, 0,
     {{20, 11, false}, {619, 347, false}, {19, 100, true}, {620, 100, true}, {300, 10, true}, {300, 348, true}},
     "the old frame inside 600 x 337 at (20, 11)"},
    {3, 400, 400, 14, {{187, 10, false}, {211, 10, false}, {186, 10, true}, {212, 10, true}},
     "a 25-pixel column of the old frame"},
    {3, 400, 400, 15, {{199, 200, false}, {198, 200, true}, {200, 200, true}},
     "the one-pixel column of the old frame at x = 199"},
    {4, 400, 400, 0, {{200, 12, false}, {200, 386, false}, {200, 11, true}, {200, 387, true}},
     "the old frame 375 high at y = 12"},
    {4, 400, 400, 15, {{200, 199, false}, {200, 198, true}, {200, 200, true}}, "the one-pixel row at y = 199"},
};

TEST(EdgeWipes, RectanglesOnRealFrames) {
    for (const ProbeCase& c : PROBES) expect_probes(record_transition(c.code, c.W, c.H), c);
}

TEST(EdgeWipes, FirstPictureOfAStreamStartsFromBlack) {
    for (const ProbeCase& c : PROBES) expect_probes(record_transition(c.code, c.W, c.H, true), c, BLACK);
}

struct BandCase {
    int code, W, H, step;
    bool horizontal;  // the band grows along x
    bool fromStart;   // from the left or top edge
};

// The band grows by the step each frame, the last step reaching the far edge.
TEST(EdgeWipes, EdgeBandsGrowByTheStepToTheFullPicture) {
    const BandCase cases[] = {
        {21, 400, 400, 25, true, true},   // widths 25, 50, ..., 375, 400
        {22, 640, 360, 22, false, true},  // heights 22, 44, ..., 352, 360
        {24, 406, 406, 25, true, false},  // ..., 400, 406
        {23, 640, 360, 22, false, false},
    };
    for (const BandCase& c : cases) {
        testing::RecordedTransition transition = record_transition(c.code, c.W, c.H);
        const int L = c.horizontal ? c.W : c.H;
        const int expectedFrames = (L + c.step - 1) / c.step;
        ASSERT_EQ(static_cast<int>(transition.frames.size()), expectedFrames) << c.code;
        for (int k = 0; k < expectedFrames; ++k) {
            MagickWandPtr frame = transition.decoded(static_cast<size_t>(k));
            const int v = k + 1 < expectedFrames ? c.step * (k + 1) : L;
            const int inside = c.fromStart ? v - 1 : L - v;
            const int outside = c.fromStart ? v : L - v - 1;
            const int across = (c.horizontal ? c.H : c.W) / 2;
            auto at = [&](int along) {
                return c.horizontal ? pixel_at(frame.get(), along, across) : pixel_at(frame.get(), across, along);
            };
            EXPECT_TRUE(near(at(inside), RED)) << c.code << " frame " << k << " v " << v;
            if (v < L) {
                EXPECT_TRUE(near(at(outside), BLUE)) << c.code << " frame " << k << " v " << v;
            }
        }
    }
}

TEST(EdgeWipes, RevealedPartsStayInPlaceAndTheFinalFrameIsTheNewPicture) {
    const int W = 64, H = 48;
    MagickWandPtr canvas = testing::red_to_yellow(W, H);
    for (int code : EDGE_WIPE_CODES) {
        FrameRecorder recorder;
        MagickWandPtr final = testing::run_code(code, W, H, canvas.get(), solid_image(W, H, "#0000ff"), 2, recorder);
        ASSERT_TRUE(final) << code;
        EXPECT_EQ(static_cast<int>(recorder.frames.size()), testing::counted_frames(code, W, H, 2)) << code;
        double distortion = -1;
        MagickWandPtr compared(MagickCompareImages(final.get(), canvas.get(), AbsoluteErrorMetric, &distortion));
        EXPECT_EQ(distortion, 0.0) << code;

        // Every new-picture pixel of every frame sits where it sits in the picture: the
        // green channel still tells its column (the old frame is blue, without red).
        for (const testing::RecordedFrame& recorded : recorder.frames) {
            MagickWandPtr frame = decode_frame(recorded);
            for (int x = 2; x < W; x += 7) {
                for (int y = 1; y < H; y += 5) {
                    Rgb p = pixel_at(frame.get(), x, y);
                    if (p.r > 200) {
                        EXPECT_NEAR(p.g, 255 * x / (W - 1), 24) << code << " at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST(EdgeWipes, EveryVariantKeepsTheGeneratorContract) {
    for (int code : EDGE_WIPE_CODES) testing::expect_transition_over_old_frame(code);
}

}  // namespace
}  // namespace corvane
