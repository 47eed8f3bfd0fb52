// Growing and shrinking pictures: frame counts, where the scaled pictures sit
// on real frames (a red new picture over a blue old frame), that they are
// scaled rather than cut, and the generator contract.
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

const int GROW_SHRINK_CODES[] = {5, 7, 9, 11, 13, 14, 15, 16, 17, 66, 67, 68, 81, 82, 83, 84, 89, 90, 91, 92};

struct CountCase {
    std::vector<int> codes;
    int at400, at406, at640x360, at1920x1080;
};

TEST(GrowShrink, TransitionFramesFollowEachVariantsSequenceAtEverySize) {
    const CountCase cases[] = {
        // Growing over W with s = W/16; 406/25 needs a last step 400 -> 406.
        {{5, 7, 9, 11, 13, 15}, 16, 17, 16, 16},
        // Growing over H with s = H/16: 360/22 and 1080/67 end with a short step.
        {{14, 16}, 16, 17, 17, 17},
        // Step W/17: 400/23, 406/23, 640/37 and 1920/112 all take 18 values.
        {{17, 66}, 18, 18, 18, 18},
        // The eased sequence ends ..., 25, 18, 6, 0 at 400 and ..., 31, 6, 3, 0 at 406.
        {{67, 68}, 18, 18, 18, 18},
        // Sixteenths of the width or height.
        {{81, 82, 83, 84}, 16, 16, 16, 16},
        // Six moving frames, then growth by W/12 made even: count + 5.
        {{89, 90, 91, 92}, 17, 17, 17, 17},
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

// Pixels just inside and just outside each scaled picture.
const std::vector<ProbeCase> PROBES = {
    {5, 400, 400, 0, {{0, 0, true}, {24, 24, true}, {25, 10, false}, {10, 25, false}}, "25 x 25 top left"},
    {7, 400, 400, 0, {{0, 375, true}, {24, 399, true}, {25, 390, false}, {10, 374, false}}, "bottom left"},
    {9, 640, 360, 0, {{600, 0, true}, {639, 21, true}, {599, 10, false}, {620, 22, false}}, "40 x 22 top right"},
    // H - 22.5 truncated: the bottom row keeps the old frame.
    {11, 640, 360, 0, {{600, 337, true}, {639, 358, true}, {599, 345, false}, {620, 336, false}, {620, 359, false}},
     "bottom right at (600, 337)"},
    {13, 640, 360, 0, {{0, 168, true}, {39, 189, true}, {40, 180, false}, {20, 167, false}, {20, 190, false}},
     "left middle at (0, 168)"},
    {15, 640, 360, 0, {{600, 168, true}, {639, 189, true}, {599, 180, false}, {620, 190, false}}, "right middle"},
    {14, 640, 360, 0, {{300, 0, true}, {338, 21, true}, {299, 10, false}, {339, 10, false}, {320, 22, false}},
     "39 x 22 centred on the top edge at x = 300"},
    {16, 640, 360, 0, {{300, 338, true}, {338, 359, true}, {299, 350, false}, {339, 350, false}, {320, 337, false}},
     "centred on the bottom edge"},
    {17, 400, 400, 0,
     {{188, 188, true}, {210, 210, true}, {187, 200, false}, {211, 200, false}, {200, 187, false}, {200, 211, false}},
     "23 x 23 in the centre"},
    {66, 400, 400, 0, {{11, 11, false}, {387, 387, false}, {10, 200, true}, {388, 200, true}},
     "old frame 377 x 377 at (11, 11)"},
    {67, 400, 400, 15, {{191, 200, false}, {208, 200, false}, {190, 200, true}, {209, 200, true}}, "old frame 18 wide"},
    {67, 400, 400, 16, {{197, 200, false}, {202, 200, false}, {196, 200, true}, {203, 200, true}}, "old frame 6 wide"},
    {68, 400, 400, 16, {{200, 197, false}, {200, 202, false}, {200, 196, true}, {200, 203, true}}, "old frame 6 high"},
    // 256 / 15 leaves e = 1, less than a row high: the old frame's last trace goes, rather than its previous
    // 16 x 9 reduction being placed again.
    {66, 256, 144, 15, {{120, 67, false}, {135, 75, false}, {119, 70, true}}, "old frame 16 x 9 at (120, 67)"},
    {66, 256, 144, 16, {{120, 67, true}, {130, 75, true}}, "nothing of the old frame at e = 1"},
    {81, 400, 400, 0, {{0, 0, false}, {374, 374, false}, {375, 10, true}, {10, 375, true}}, "375 x 375 top left"},
    {82, 640, 360, 0, {{0, 22, false}, {599, 358, false}, {600, 100, true}, {100, 21, true}, {100, 359, true}},
     "600 x 337 bottom left"},
    // h = 330, w = trunc(586.67), x = trunc(53.33): the last column shows the new picture.
    {83, 640, 360, 0, {{53, 0, false}, {638, 329, false}, {52, 100, true}, {639, 100, true}, {300, 330, true}},
     "586 x 330 at (53, 0)"},
    {84, 640, 360, 0, {{53, 30, false}, {638, 359, false}, {52, 100, true}, {100, 29, true}, {639, 200, true}},
     "586 x 330 at (53, 30)"},
    // Growth starts at the small picture's size, centred, then adds e = 34.
    {89, 400, 400, 6, {{166, 166, true}, {233, 233, true}, {165, 200, false}, {234, 200, false}},
     "68 x 68 at (166, 166)"},
    {89, 400, 400, 7, {{149, 149, true}, {250, 250, true}, {148, 200, false}, {251, 200, false}},
     "102 x 102 at (149, 149)"},
};

TEST(GrowShrink, ScaledPicturesSitWhereTheirVariantPutsThem) { testing::expect_probes(PROBES); }

struct MoveCase {
    int code, W, H;
    int w, h;             // the small picture
    int positions[6][2];  // its top-left corner in the six moving frames
};

// The small picture moves five sixths of the way from its edge to the centre,
// by steps held in single precision and multiplied in double.
TEST(GrowShrink, SmallPictureMovesInFromItsEdge) {
    const MoveCase cases[] = {
        // dy = 27.666666: 3 dy is 82.99999 in double.
        {89, 400, 400, 68, 68, {{166, 0}, {166, 27}, {166, 55}, {166, 82}, {166, 110}, {166, 138}}},
        {90, 400, 400, 68, 68, {{166, 332}, {166, 304}, {166, 276}, {166, 249}, {166, 221}, {166, 193}}},
        // e = 54, f = 108, fh = 60.75, y = 149 throughout.
        {91, 640, 360, 108, 60, {{0, 149}, {44, 149}, {88, 149}, {132, 149}, {177, 149}, {221, 149}}},
        {92, 640, 360, 108, 60, {{532, 149}, {487, 149}, {443, 149}, {399, 149}, {354, 149}, {310, 149}}},
    };
    for (const MoveCase& c : cases) {
        testing::RecordedTransition transition = record_transition(c.code, c.W, c.H);
        for (int q = 0; q < 6; ++q) {
            const int x = c.positions[q][0], y = c.positions[q][1];
            std::vector<testing::Probe> probes = {{x, y, true}, {x + c.w - 1, y + c.h - 1, true}};
            if (x > 0) probes.push_back({x - 1, y + c.h / 2, false});
            if (y > 0) probes.push_back({x + c.w / 2, y - 1, false});
            if (x + c.w < c.W) probes.push_back({x + c.w, y + c.h / 2, false});
            if (y + c.h < c.H) probes.push_back({x + c.w / 2, y + c.h, false});
            testing::expect_probes(transition, {c.code, c.W, c.H, q, probes, "moving small picture"});
        }
    }
}

TEST(GrowShrink, FirstPictureOfAStreamStartsFromBlack) {
    for (const ProbeCase& c : PROBES) {
        if (c.code == 5 || c.code == 14 || c.code == 66 || c.code == 83 || c.code == 89) {
            testing::expect_probes(record_transition(c.code, c.W, c.H, true), c, BLACK);
        }
    }
}

// Pictures are scaled whole: with a picture shading from red to yellow, a
// scaled copy's right edge is yellow, where a cut-out would stay red.
TEST(GrowShrink, PicturesAreScaledNotCut) {
    struct ScaledCase {
        int code, W, H, frame;
        int left, right, y;  // the scaled copy's first and last column, a row through it
    };
    const ScaledCase cases[] = {
        // The new picture grows: each step scales the full picture.
        {5, 400, 400, 3, 0, 99, 50},           // 100 x 100 at (0, 0)
        {11, 400, 400, 3, 300, 399, 350},      // 100 x 100 at (300, 300)
        {14, 640, 360, 3, 241, 396, 40},       // 156 x 88 centred on the top edge
        {17, 400, 400, 3, 154, 245, 200},      // 92 x 92 centred
        {89, 400, 400, 2, 166, 233, 55 + 34},  // the small moving picture
        {91, 400, 400, 9, 115, 284, 200},      // growing, 170 x 170 centred
        // The old frame shrinks: each step reduces the previous reduction.
        {66, 400, 400, 8, 103, 295, 200},  // e = 193 centred, after eight reductions
        {81, 400, 400, 11, 0, 99, 50},     // 100 x 100 at (0, 0)
        {84, 400, 400, 11, 300, 399, 350},
    };
    for (const ScaledCase& c : cases) {
        const bool oldShrinks = c.code >= 66 && c.code <= 84;
        MagickWandPtr gradient = testing::red_to_yellow(c.W, c.H);
        MagickWandPtr blue = testing::solid_image(c.W, c.H, "#0000ff");
        const MagickWand* canvas = oldShrinks ? blue.get() : gradient.get();
        MagickWandPtr prev = wand_clone(oldShrinks ? gradient.get() : blue.get());
        FrameRecorder recorder;
        ASSERT_TRUE(testing::run_code(c.code, c.W, c.H, canvas, std::move(prev), 0, recorder)) << c.code;
        MagickWandPtr frame = decode_frame(recorder.frames[static_cast<size_t>(c.frame)]);
        EXPECT_TRUE(near(pixel_at(frame.get(), c.left + 1, c.y), RED, 40)) << c.code;
        EXPECT_TRUE(near(pixel_at(frame.get(), (c.left + c.right) / 2, c.y), {255, 128, 0}, 40)) << c.code;
        EXPECT_TRUE(near(pixel_at(frame.get(), c.right - 1, c.y), {255, 255, 0}, 40)) << c.code;
        if (c.left > 0) {
            EXPECT_TRUE(near(pixel_at(frame.get(), c.left - 1, c.y), BLUE, 40)) << c.code;
        }
    }
}

TEST(GrowShrink, EveryVariantKeepsTheGeneratorContract) {
    for (int code : GROW_SHRINK_CODES) testing::expect_transition_over_old_frame(code);
}

}  // namespace
}  // namespace corvane
