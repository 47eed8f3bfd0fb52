// Shaped reveals: frame counts at every size, the circle, diamond, X and
// corner geometry on real frames, the closing variants over black, the
// contract of every code, and anti-aliased rims.
#include <gtest/gtest.h>

#include <vector>

#include "animations/catalogue.h"
#include "shape_probes.h"

namespace corvane {
namespace {

using namespace testing;

const int SHAPED_REVEAL_CODES[] = {25, 26, 55, 56, 58, 59, 37, 38};

TEST(ShapedReveals, TransitionFramesFollowTheShapeSizes) {
    struct CountCase {
        std::vector<int> codes;
        int at400, at406, at640x360, at1920x1080;
    };
    const CountCase cases[] = {
        // ceil(W / (W/16)): 406 / 25 needs a 17th step.
        {{25, 26}, 16, 17, 16, 16},
        // d = max(W, H) / 16, n = ceil(max / d).
        {{55, 56}, 16, 17, 16, 16},
        // s = W/32, n = ceil((W/2) / s): 200 / 12 and 203 / 12 leave a rest, 320 / 20 and 960 / 60 do not.
        {{58, 59}, 17, 17, 16, 16},
        // c = W/32, n = (W/c)/2, plus 1 when 2c does not divide W.
        {{37, 38}, 17, 17, 16, 16},
    };
    for (const CountCase& c : cases) {
        for (int code : c.codes) {
            EXPECT_EQ(counted_frames(code, 400, 400, 0), c.at400) << code;
            EXPECT_EQ(counted_frames(code, 406, 406, 0), c.at406) << code;
            EXPECT_EQ(counted_frames(code, 640, 360, 0), c.at640x360) << code;
            EXPECT_EQ(counted_frames(code, 1920, 1080, 25), c.at1920x1080 + 25) << code;
        }
    }
    // Portrait frames size the diamond from the height.
    EXPECT_EQ(counted_frames(55, 360, 640, 0), 16);
}

TEST(ShapedReveals, ShapesOnRealFrames) {
    expect_probes({
        // Third circle (x = 75): centred (200, 200) through (237, 237.5), radius 52.7; the second has 35.4.
        {25, 400, 400, 2, {{200, 200, true}, {234, 234, true}, {200, 150, true}, {240, 240, false},
                           {200, 145, false}, {5, 5, false}}, "third circle"},
        {25, 400, 400, 1, {{222, 222, true}, {230, 230, false}}, "second circle"},
        // The closing circle keeps the old frame inside the second-largest ellipse (e = 375 of 400).
        {26, 400, 400, 0, {{200, 200, false}, {330, 330, false}, {398, 398, true}, {1, 1, true}},
         "first closing circle"},
        // First diamond at 640 x 360: (320, 157), (280, 180), (320, 202), (360, 180).
        {55, 640, 360, 0, {{320, 160, true}, {284, 180, true}, {320, 199, true}, {356, 180, true},
                           {320, 154, false}, {277, 180, false}, {320, 205, false}, {363, 180, false},
                           {300, 165, false}}, "first diamond"},
        // The closing diamonds come in reverse: the first is the largest but one (s = 600).
        {56, 640, 360, 0, {{320, 180, false}, {100, 180, false}, {5, 5, true}, {635, 355, true}},
         "first closing diamond"},
        {56, 640, 360, 14, {{320, 165, false}, {320, 150, true}, {275, 180, true}}, "last closing diamond"},
        // a = 12: the old frame keeps four triangles; only a thin X along the diagonals is new.
        {58, 400, 400, 0, {{200, 200, true}, {100, 100, true}, {300, 100, true}, {100, 300, true},
                           {300, 300, true}, {100, 60, false}, {60, 100, false}, {200, 30, false},
                           {370, 200, false}, {200, 370, false}}, "thin X"},
        // a = 12 the other way: four small triangles at the edge midpoints show the new picture.
        {59, 400, 400, 0, {{200, 4, true}, {4, 200, true}, {200, 396, true}, {396, 200, true},
                           {200, 16, false}, {100, 100, false}, {200, 200, false}}, "first X triangles"},
        {38, 400, 400, 0, {{10, 10, false}, {390, 390, false}, {180, 180, false}, {200, 200, true}},
         "corners withdrawing"},
    });
}

TEST(ShapedReveals, FifteenDrawnCornerFramesAtFullHd) {
    EXPECT_EQ(counted_frames(37, 1920, 1080, 0), 16);
    RecordedTransition transition = record_transition(37, 1920, 1080);
    ASSERT_EQ(transition.frames.size(), 16u);
    // Corner windows 60 x 33.75 first, ...
    expect_probes(transition, {37, 1920, 1080, 0, {{30, 16, true}, {1890, 16, true}, {30, 1063, true},
                                                   {1890, 1063, true}, {70, 16, false}, {30, 40, false},
                                                   {1850, 1063, false}, {960, 540, false}}, "first corner windows"});
    // ... 900 x 506.25 in the fifteenth, which leaves the centre covered until the new picture.
    expect_probes(transition, {37, 1920, 1080, 14, {{890, 500, true}, {1030, 580, true}, {960, 540, false},
                                                    {960, 20, false}, {20, 540, false}}, "last corner windows"});
    EXPECT_TRUE(all_pixels_near(transition.decoded(15).get(), RED));
}

TEST(ShapedReveals, FirstPictureClosesABlackShapeOverTheNewPicture) {
    struct Case {
        int code;
        int oldX, oldY;  // still black in the first frame
        int newX, newY;  // already the new picture
    };
    const Case cases[] = {{26, 160, 90, 1, 1}, {56, 160, 90, 1, 1}, {58, 160, 20, 160, 90}, {38, 1, 1, 160, 90}};
    for (const Case& c : cases) {
        RecordedTransition transition = record_transition(c.code, 320, 180, true);
        ASSERT_TRUE(transition.final) << c.code;
        EXPECT_TRUE(near(pixel_at(transition.decoded(0).get(), c.oldX, c.oldY), BLACK)) << c.code;
        EXPECT_TRUE(near(pixel_at(transition.decoded(0).get(), c.newX, c.newY), RED)) << c.code;
        EXPECT_TRUE(all_pixels_near(transition.decoded(transition.frames.size() - 1).get(), RED)) << c.code;
    }
    RecordedTransition opening = record_transition(25, 320, 180, true);
    EXPECT_TRUE(near(pixel_at(opening.decoded(0).get(), 1, 1), BLACK));
}

TEST(ShapedReveals, EveryCodeKeepsTheGeneratorContract) {
    for (int code : SHAPED_REVEAL_CODES) expect_transition_over_old_frame(code);
}

TEST(ShapedReveals, ShapesShowEachPictureAtItsOwnPlace) {
    // A picture whose pixels tell their position: wherever a shape shows it, it shows the same spot.
    struct Case {
        int code;
        bool positionIsNew;  // the position picture is the new one (else the old frame)
        int x, y;            // inside the shape of the first frame
    };
    const Case cases[] = {{37, true, 390, 392}, {37, true, 6, 6}, {38, false, 150, 160}, {25, true, 210, 205},
                          {26, false, 300, 250}, {58, false, 200, 30}};
    MagickWandPtr position = position_image(400, 400);
    for (const Case& c : cases) {
        MagickWandPtr plain = crisp_image(400, 400, c.positionIsNew ? "#0000ff" : "#ff0000");
        const MagickWand* canvas = c.positionIsNew ? position.get() : plain.get();
        FrameRecorder recorder(1);
        run_code(c.code, 400, 400, canvas, wand_clone(c.positionIsNew ? plain.get() : position.get()), 0, recorder);
        ASSERT_EQ(recorder.frames.size(), 1u) << c.code;
        EXPECT_TRUE(near(pixel_at(decode_frame(recorder.frames[0]).get(), c.x, c.y), {c.x / 2, c.y / 2, 128}, 6))
            << c.code << " at (" << c.x << ", " << c.y << ") shows "
            << pixel_at(decode_frame(recorder.frames[0]).get(), c.x, c.y);
    }
}

TEST(ShapedReveals, RimsAreAntiAliased) {
    // Frames at JPEG quality 100 keep a hard edge hard: blended pixels come from the drawing.
    MagickWandPtr third = record_transition(25, 400, 400).decoded(2);
    int blended = 0;
    for (int y = 160; y <= 240; y += 4) {
        for (int x = 240; x < 260; ++x) {
            Rgb p = pixel_at(third.get(), x, y);
            blended += p.r > 40 && p.r < 215 && p.b > 40 && p.b < 215 ? 1 : 0;
        }
    }
    EXPECT_GE(blended, 10);
}

}  // namespace
}  // namespace corvane
