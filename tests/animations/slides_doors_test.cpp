#include <gtest/gtest.h>

#include "animations/catalogue.h"
#include "frame_recorder.h"
#include "shape_probes.h"

namespace corvane {
namespace {

using testing::BLUE;
using testing::FrameRecorder;
using testing::RED;
using testing::WHITE;
using testing::decode_frame;
using testing::near;
using testing::pixel_at;
using testing::solid_image;

const int SLIDE_DOOR_CODES[] = {27, 28, 29, 30, 39, 40, 69, 70, 71, 72, 85, 86, 87, 88, 95, 96, 97, 98};

TEST(SlidesAndDoors, TransitionFramesFollowTheSizeAndMatchTheCatalogueAt400) {
    struct Case {
        int code;
        int at400, at406, at640x360, at1920x1080;
    };
    const Case cases[] = {
        {27, 16, 17, 16, 16}, {28, 16, 17, 16, 16}, {29, 16, 17, 17, 17}, {30, 16, 17, 17, 17},
        {39, 17, 17, 16, 16}, {40, 17, 17, 16, 16}, {69, 17, 17, 17, 18}, {70, 17, 17, 17, 18},
        {71, 17, 17, 17, 17}, {72, 17, 17, 17, 17}, {85, 17, 17, 17, 18}, {86, 17, 17, 17, 18},
        {87, 17, 17, 17, 17}, {88, 17, 17, 17, 17}, {95, 15, 15, 15, 15}, {96, 15, 15, 15, 15},
        {97, 15, 15, 15, 15}, {98, 15, 15, 15, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(testing::counted_frames(c.code, 400, 400, 10), c.at400 + 10) << c.code;
        EXPECT_EQ(testing::counted_frames(c.code, 406, 406, 0), c.at406) << c.code;
        EXPECT_EQ(testing::counted_frames(c.code, 640, 360, 0), c.at640x360) << c.code;
        EXPECT_EQ(testing::counted_frames(c.code, 1920, 1080, 0), c.at1920x1080) << c.code;
    }
}

// A red new picture with a white w x h mark at (x, y).
MagickWandPtr red_with_mark(int W, int H, int x, int y, int w, int h) {
    MagickWandPtr picture = solid_image(W, H, "#ff0000");
    MagickWandPtr mark = solid_image(w, h, "#ffffff");
    MagickCompositeImage(picture.get(), mark.get(), OverCompositeOp, x, y);
    return picture;
}

struct Probe {
    int frame;  // 0-based transition frame
    int x, y;
    testing::Rgb expected;
};

// Runs a code at 400 x 400 with a blue old frame and checks pixels of its frames.
void expect_probes(int code, const MagickWand* picture, const std::vector<Probe>& probes) {
    FrameRecorder recorder;
    MagickWandPtr final = testing::run_code(code, 400, 400, picture, solid_image(400, 400, "#0000ff"), 0, recorder);
    ASSERT_TRUE(final) << code;
    for (const Probe& probe : probes) {
        ASSERT_LT(probe.frame, static_cast<int>(recorder.frames.size())) << code;
        MagickWandPtr frame = decode_frame(recorder.frames[static_cast<size_t>(probe.frame)]);
        EXPECT_TRUE(near(pixel_at(frame.get(), probe.x, probe.y), probe.expected))
            << "code " << code << " frame " << probe.frame << " at (" << probe.x << ", " << probe.y
            << "): " << pixel_at(frame.get(), probe.x, probe.y);
    }
}

TEST(SlidesAndDoors, FramesPlaceThePicturesWhereTheStepsSay) {
    // Columns 380..399 of the new picture are white.
    MagickWandPtr rightMarked = red_with_mark(400, 400, 380, 0, 20, 400);
    // Code 27, frame 1: columns 375..399 of the new picture at x 0..24, the old frame from x 25 on.
    expect_probes(27, rightMarked.get(), {{0, 2, 200, RED}, {0, 6, 200, WHITE}, {0, 22, 200, WHITE},
                                          {0, 27, 200, BLUE}, {1, 47, 200, WHITE}, {1, 52, 200, BLUE}});

    MagickWandPtr red = solid_image(400, 400, "#ff0000");
    // Code 69: the old frame slides off, standing at x = 16, 40, ... 376.
    expect_probes(69, red.get(), {{0, 13, 200, RED}, {0, 19, 200, BLUE}, {1, 37, 200, RED}, {1, 43, 200, BLUE},
                                  {15, 373, 200, RED}, {15, 379, 200, BLUE}});
    // Code 86: the new picture slides in from the right, standing at x = 376, 352, ... 16.
    expect_probes(86, red.get(), {{0, 373, 200, BLUE}, {0, 379, 200, RED}, {15, 13, 200, BLUE}, {15, 19, 200, RED}});

    // Code 39, frame 1: the 12 x 12 innermost corner of each quarter sits in the frame's corners.
    MagickWandPtr centreMarked = red_with_mark(400, 400, 176, 176, 48, 48);
    expect_probes(39, centreMarked.get(), {{0, 5, 5, WHITE}, {0, 394, 5, WHITE}, {0, 5, 394, WHITE},
                                           {0, 394, 394, WHITE}, {0, 16, 16, BLUE}, {0, 200, 200, BLUE}});

    // Code 95, frame 1: the old halves cut to 196 columns with the new picture in the 8-column gap.
    expect_probes(95, red.get(), {{0, 193, 200, BLUE}, {0, 197, 200, RED}, {0, 202, 200, RED},
                                  {0, 206, 200, BLUE}, {13, 5, 200, BLUE}, {13, 30, 200, RED}});
}

TEST(SlidesAndDoors, EveryCodeKeepsTheGeneratorContract) {
    for (int code : SLIDE_DOOR_CODES) {
        testing::expect_transition_over_old_frame(code);
        testing::expect_starts_from_black(code);
    }
}

}  // namespace
}  // namespace corvane
