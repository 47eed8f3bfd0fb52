#include <gtest/gtest.h>

#include "animations/catalogue.h"
#include "animations/families.h"
#include "frame_recorder.h"
#include "shape_probes.h"

namespace corvane {
namespace {

using testing::BLUE;
using testing::FrameRecorder;
using testing::RED;
using testing::Rgb;
using testing::WHITE;
using testing::decode_frame;
using testing::near;
using testing::pixel_at;
using testing::solid_image;

const int TRANSFORM_CODES[] = {0, 1, 31, 45, 46, 47, 48, 60, 61, 62, 63};

TEST(ZoomsRotationsFlips, TransitionFramesDoNotDependOnTheSize) {
    // Zooms: 20 steps and the picture; fade: 99 / 6 levels and the picture; spins: 20; flips: 18.
    const std::pair<int, int> cases[] = {{0, 21},  {1, 21},  {31, 17}, {45, 20}, {46, 20}, {47, 20},
                                         {48, 20}, {60, 18}, {61, 18}, {62, 18}, {63, 18}};
    for (const auto& [code, expected] : cases) {
        for (auto [W, H] : {std::pair{400, 400}, {406, 406}, {640, 360}, {1920, 1080}}) {
            EXPECT_EQ(testing::counted_frames(code, W, H, 7), expected + 7) << code << " at " << W << "x" << H;
        }
    }
}

// Red over blue at a given opacity of the upper colour.
Rgb over(Rgb top, Rgb bottom, double opacity) {
    auto mix = [&](int t, int b) { return static_cast<int>(t * opacity + b * (1 - opacity) + 0.5); };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
}


struct Transition {
    FrameRecorder recorder;
    MagickWandPtr final;
    Rgb at(int frame, int x, int y) {
        return pixel_at(decode_frame(recorder.frames.at(static_cast<size_t>(frame))).get(), x, y);
    }
};

void run(Transition& r, int code, int W, int H, const MagickWand* picture, bool withOld) {
    r.final = testing::run_code(code, W, H, picture, withOld ? solid_image(W, H, "#0000ff") : nullptr, 0, r.recorder);
    ASSERT_TRUE(r.final) << code;
}

TEST(ZoomsRotationsFlips, CrossFadeLowersTheOldFrameInEqualSteps) {
    MagickWandPtr red = solid_image(64, 64, "#ff0000");
    Transition r;
    run(r, 31, 64, 64, red.get(), true);
    ASSERT_EQ(r.recorder.frames.size(), 17u);
    for (int frame : {0, 7, 15}) {
        const double opacity = (94 - 6 * frame) / 100.0;
        EXPECT_TRUE(near(r.at(frame, 30, 30), over(BLUE, RED, opacity), 10)) << frame << ": " << r.at(frame, 30, 30);
    }
    EXPECT_TRUE(near(r.at(16, 30, 30), RED, 4));
}

// A red picture with a white square in its middle half.
MagickWandPtr red_with_centre(int W, int H) {
    MagickWandPtr picture = solid_image(W, H, "#ff0000");
    MagickWandPtr mark = solid_image(W / 2, H / 2, "#ffffff");
    MagickCompositeImage(picture.get(), mark.get(), OverCompositeOp, W / 4, H / 4);
    return picture;
}

TEST(ZoomsRotationsFlips, ZoomsEnlargeAroundTheCentre) {
    MagickWandPtr picture = red_with_centre(400, 400);  // white from 100 to 299
    Transition shrink;
    run(shrink, 0, 400, 400, picture.get(), false);
    // First frame: enlarged to 560 x 560 at (-80, -80), the white square now 60 .. 339.
    EXPECT_TRUE(near(shrink.at(0, 66, 200), WHITE)) << shrink.at(0, 66, 200);
    EXPECT_TRUE(near(shrink.at(0, 54, 200), RED)) << shrink.at(0, 54, 200);
    EXPECT_TRUE(near(pixel_at(shrink.final.get(), 95, 200), RED, 0));

    Transition grow;
    run(grow, 1, 400, 400, picture.get(), false);
    // Code 1 ends on the enlarged picture, which the still frames and the next picture start from.
    EXPECT_TRUE(near(pixel_at(grow.final.get(), 66, 200), WHITE, 8));
    EXPECT_TRUE(near(grow.at(0, 95, 200), RED));
}

TEST(ZoomsRotationsFlips, ZoomCanvasRoundsTheHeightHalfUp) {
    // 1280 x 720 with s = 26 x 20: width + 520, height + 292.5 rounded up to 293.
    MagickWandPtr small = solid_image(100, 50, "#ff0000");
    MagickWandPtr frame = testing::to_wand(std::move(zoom_canvas(1280, 720, testing::to_frame(small.get()), 520)).value());
    // 620 x 343 at ((1280 - 620) / 2, (720 - 343) / 2) = (330, 188).
    EXPECT_TRUE(near(pixel_at(frame.get(), 331, 189), RED, 8));
    EXPECT_TRUE(near(pixel_at(frame.get(), 328, 189), WHITE, 8));
    EXPECT_TRUE(near(pixel_at(frame.get(), 948, 529), RED, 8));
    EXPECT_TRUE(near(pixel_at(frame.get(), 951, 529), WHITE, 8));
    EXPECT_TRUE(near(pixel_at(frame.get(), 600, 532), WHITE, 8));
}

TEST(ZoomsRotationsFlips, RotationsTurnOnATransparentBackground) {
    MagickWandPtr red = solid_image(400, 400, "#ff0000");
    Transition in;
    run(in, 45, 400, 400, red.get(), true);
    // Frame 1: a 20 x 20 copy at opacity 0.10; frame 19: 380 x 380 turned 342 degrees, opaque.
    EXPECT_TRUE(near(in.at(0, 200, 200), over(RED, BLUE, 0.10), 12)) << in.at(0, 200, 200);
    EXPECT_TRUE(near(in.at(18, 200, 200), RED, 8));
    EXPECT_TRUE(near(in.at(18, 5, 5), BLUE, 8)) << "the rotated corners stay transparent: " << in.at(18, 5, 5);

    Transition out;
    run(out, 47, 400, 400, red.get(), true);
    // Frame 1: the old frame at 95 % turned 18 degrees at opacity 0.95 over the new picture.
    EXPECT_TRUE(near(out.at(0, 200, 200), over(BLUE, RED, 0.95), 12)) << out.at(0, 200, 200);
    EXPECT_TRUE(near(out.at(0, 3, 3), RED, 8));
}

TEST(ZoomsRotationsFlips, FlipsSwingTheFreeEdgeAcross) {
    MagickWandPtr red = solid_image(400, 400, "#ff0000");
    Transition left;
    run(left, 60, 400, 400, red.get(), true);
    // Step 1: the free edge at x = 69.4, from y = 106.8 to 293.2.
    EXPECT_TRUE(near(left.at(0, 64, 200), RED)) << left.at(0, 64, 200);
    EXPECT_TRUE(near(left.at(0, 75, 200), BLUE)) << left.at(0, 75, 200);
    EXPECT_TRUE(near(left.at(0, 60, 120), RED)) << left.at(0, 60, 120);
    EXPECT_TRUE(near(left.at(0, 60, 80), BLUE)) << left.at(0, 60, 80);

    Transition right;
    run(right, 61, 400, 400, red.get(), true);
    // Step 1: the free edge at trunc(350 - 19.44) = 330.
    EXPECT_TRUE(near(right.at(0, 336, 200), RED)) << right.at(0, 336, 200);
    EXPECT_TRUE(near(right.at(0, 324, 200), BLUE)) << right.at(0, 324, 200);
}

TEST(ZoomsRotationsFlips, EveryCodeKeepsTheGeneratorContract) {
    for (int code : TRANSFORM_CODES) {
        testing::expect_transition_over_old_frame(code);
        // The zooms run on their own without an old frame; the others start from black.
        if (code != 0 && code != 1) testing::expect_starts_from_black(code);
    }
}

}  // namespace
}  // namespace corvane
