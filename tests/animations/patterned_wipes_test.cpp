// Patterned wipes: the same frame count at every size, stripes, blinds,
// arrows, fans, corner triangles and scanning triangles on real frames, the
// contract of every code, and colour kept over a grey old frame.
#include <gtest/gtest.h>

#include "animations/catalogue.h"
#include "shape_probes.h"

namespace corvane {
namespace {

using namespace testing;

const int PATTERNED_WIPE_CODES[] = {41, 42, 43, 44, 49, 50, 51, 52, 53, 54, 64, 65,
                                    73, 74, 75, 76, 77, 78, 79, 80};

TEST(PatternedWipes, TransitionFramesDoNotDependOnTheVideoSize) {
    for (int code : PATTERNED_WIPE_CODES) {
        int frames = code <= 44 ? 21 : code <= 50 ? 18 : 20;
        for (auto [W, H] : {std::pair{400, 400}, {406, 406}, {640, 360}, {1920, 1080}}) {
            EXPECT_EQ(counted_frames(code, W, H, 25), frames + 25) << code << " at " << W << " x " << H;
        }
    }
}

TEST(PatternedWipes, StripesAndBlindsOnRealFrames) {
    expect_probes({
        // e = 25, s = 4.6875: step 1 uncovers 0 .. 4.69 of stripe 0 only.
        {41, 400, 400, 0, {{2, 200, true}, {8, 200, false}, {27, 200, false}}, "raster step 1"},
        // Step 6: stripe 0 to 28.1 (into stripe 1), stripe 1 to 48.4, stripe 5 at 125 .. 129.7, stripe 6 not begun.
        {41, 400, 400, 5, {{20, 200, true}, {27, 200, true}, {46, 200, true}, {60, 200, true}, {72, 200, false},
                           {127, 200, true}, {133, 200, false}, {152, 200, false}}, "raster step 6"},
        {42, 400, 400, 5, {{380, 200, true}, {272, 200, true}, {266, 200, false}, {248, 200, false}},
         "raster from the right"},
        // 640 x 360: stripes 40 high (from the width), growing 7.5 a step.
        {43, 640, 360, 5, {{320, 40, true}, {320, 204, true}, {320, 212, false}}, "raster from the top"},
        {44, 640, 360, 5, {{320, 330, true}, {320, 156, true}, {320, 148, false}}, "raster from the bottom"},
        // 400 x 400 blinds: slats 28.57 wide, 26.98 open at step 17.
        {49, 400, 400, 16, {{5, 200, true}, {100, 200, true}, {385, 200, true}}, "blinds step 17"},
        {49, 400, 400, 0, {{87, 200, true}, {90, 200, false}}, "blinds step 1"},
    });
    // Only stripes 0 to 8 lie inside a 360 high frame: from step 14 on nothing visible changes.
    RecordedTransition transition = record_transition(43, 640, 360);
    EXPECT_FALSE(all_pixels_near(transition.decoded(12).get(), RED, 40));
    EXPECT_TRUE(all_pixels_near(transition.decoded(13).get(), RED, 4));
}

TEST(PatternedWipes, BlindsLeaveAnEighteenthOfEverySlatAtStepSeventeen) {
    // Slats 144 wide open by 8 a step: at step 17 each shows 136 and keeps 8 of the old frame.
    RecordedTransition across = record_transition(49, 2016, 32);
    RecordedTransition down = record_transition(50, 32, 2016);
    ASSERT_EQ(across.frames.size(), 18u);
    ASSERT_EQ(down.frames.size(), 18u);
    MagickWandPtr a = across.decoded(16), d = down.decoded(16);
    for (int j = 0; j < 14; ++j) {
        EXPECT_TRUE(near(pixel_at(a.get(), 144 * j + 70, 16), RED)) << "slat " << j;
        EXPECT_TRUE(near(pixel_at(a.get(), 144 * j + 140, 16), BLUE)) << "slat " << j;
        EXPECT_TRUE(near(pixel_at(d.get(), 16, 144 * j + 70), RED)) << "slat " << j;
        EXPECT_TRUE(near(pixel_at(d.get(), 16, 144 * j + 140), BLUE)) << "slat " << j;
    }
}

TEST(PatternedWipes, ArrowsAndFansOnRealFrames) {
    expect_probes({
        // Step 10: the tip at (400, 200), the base over the whole left edge.
        {73, 400, 400, 9, {{390, 200, true}, {10, 10, true}, {10, 390, true}, {200, 120, true},
                           {200, 80, false}, {390, 20, false}}, "arrow step 10"},
        {74, 400, 400, 9, {{10, 200, true}, {390, 10, true}, {200, 80, false}}, "arrow from the right"},
        // 640 x 360, step 5: tip (320, 180), base 160 .. 480 on the top edge.
        {75, 640, 360, 4, {{320, 170, true}, {320, 10, true}, {170, 5, true}, {150, 5, false},
                           {320, 190, false}}, "arrow from the top"},
        {76, 640, 360, 4, {{320, 190, true}, {320, 170, false}}, "arrow from the bottom"},
        // Step 10 reaches the top edge at (cx, 0) ...
        {77, 400, 400, 9, {{200, 10, true}, {100, 390, true}, {50, 100, false}, {350, 100, false}},
         "fan step 10"},
        // ... step 19 spreads its top from 20 to 380; the base ends one pixel short of the corner.
        {77, 400, 400, 18, {{30, 5, true}, {370, 5, true}, {10, 5, false}, {390, 5, false}, {385, 200, true},
                            {396, 200, false}}, "fan step 19"},
        {78, 400, 400, 9, {{200, 390, true}, {50, 300, false}}, "fan from the top"},
        {79, 400, 400, 9, {{390, 200, true}, {200, 50, false}}, "fan from the left"},
        {80, 400, 400, 18, {{5, 30, true}, {5, 10, false}}, "fan from the right"},
    });
}

TEST(PatternedWipes, CornerAndScanningTrianglesOnRealFrames) {
    expect_probes({
        // Legs of 40 at step 1; the arc bulges outside the frame, not into the triangle.
        {51, 400, 400, 0, {{10, 10, true}, {35, 2, true}, {3, 20, true}, {30, 30, false}}, "top-left"},
        {52, 400, 400, 0, {{10, 390, true}, {20, 397, true}, {30, 370, false}}, "bottom-left"},
        {53, 400, 400, 0, {{390, 10, true}, {397, 20, true}, {370, 30, false}}, "top-right"},
        {54, 400, 400, 0, {{390, 390, true}, {397, 380, true}, {370, 370, false}}, "bottom-right"},
        // Step 19: legs of 760 leave the far corner to the old frame until the final frame.
        {51, 400, 400, 18, {{5, 5, true}, {370, 370, true}, {395, 395, false}}, "top-left step 19"},
        // Step 1: two thin triangles along the left and right edges.
        {64, 400, 400, 0, {{3, 100, true}, {18, 100, false}, {397, 300, true}, {380, 300, false},
                           {200, 200, false}}, "scanning in, step 1"},
        {64, 400, 400, 18, {{180, 200, true}, {220, 200, true}, {200, 200, false}}, "scanning in, step 19"},
        // Code 65 starts from the new picture: the old frame keeps two shrinking triangles.
        {65, 400, 400, 0, {{200, 200, true}, {150, 200, false}, {250, 200, false}, {2, 395, false},
                           {14, 395, true}}, "scanning out, step 1"},
        {65, 400, 400, 18, {{3, 100, false}, {30, 100, true}}, "scanning out, step 19"},
    });
}

TEST(PatternedWipes, FirstPictureOverBlack) {
    RecordedTransition in = record_transition(73, 320, 180, true);
    EXPECT_TRUE(near(pixel_at(in.decoded(4).get(), 10, 90), RED));
    EXPECT_TRUE(near(pixel_at(in.decoded(4).get(), 300, 90), BLACK));
    RecordedTransition out = record_transition(65, 320, 180, true);
    EXPECT_TRUE(near(pixel_at(out.decoded(0).get(), 50, 50), BLACK));
    EXPECT_TRUE(near(pixel_at(out.decoded(0).get(), 160, 90), RED));
}

TEST(PatternedWipes, NewPictureKeepsItsColourOverAGreyOldFrame) {
    // The grey old frame is encoded first; what is painted onto it later is in colour.
    MagickWandPtr canvas = crisp_image(64, 48, "#ff0000");
    FrameRecorder recorder;
    ASSERT_TRUE(run_code(41, 64, 48, canvas.get(), crisp_image(64, 48, "#808080"), 0, recorder));
    EXPECT_TRUE(near(pixel_at(decode_frame(recorder.frames[5]).get(), 2, 24), RED));
}

TEST(PatternedWipes, EveryCodeKeepsTheGeneratorContract) {
    for (int code : PATTERNED_WIPE_CODES) expect_transition_over_old_frame(code);
}

}  // namespace
}  // namespace corvane
