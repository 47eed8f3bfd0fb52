// Clock sweeps and windmill: twenty or eighteen frames at every size, the
// slices on real frames (the large arc, the first sliver, the blades), the
// untouched first frame, and the contract of every code.
#include <gtest/gtest.h>

#include <cmath>

#include "animations/catalogue.h"
#include "shape_probes.h"

namespace corvane {
namespace {

using namespace testing;

const int CLOCK_SWEEP_CODES[] = {32, 33, 34, 35, 36, 57};

TEST(ClockSweeps, TransitionFramesDoNotDependOnTheVideoSize) {
    // 19.8 degrees: 18 steps and a short one, 11 and 5.45: 16 and a short one; plus the final frame.
    const struct {
        int code, frames;
    } cases[] = {{32, 20}, {34, 20}, {35, 20}, {36, 20}, {33, 18}, {57, 18}};
    for (const auto& c : cases) {
        for (auto [W, H] : {std::pair{400, 400}, {406, 406}, {640, 360}, {1920, 1080}}) {
            EXPECT_EQ(counted_frames(c.code, W, H, 25), c.frames + 25) << c.code << " at " << W << " x " << H;
        }
    }
}

// A point at `radius` from the centre of a 400 x 400 frame, at `degrees` clockwise from 3 o'clock.
Probe at_angle(double degrees, double radius, bool showsNew) {
    double t = degrees * M_PI / 180;
    return {static_cast<int>(std::lround(200 + radius * std::cos(t))),
            static_cast<int>(std::lround(200 + radius * std::sin(t))), showsNew};
}

TEST(ClockSweeps, SlicesOnRealFrames) {
    expect_probes({
        // Frame 11 draws [180, 378] on the large arc: from 9 o'clock over 12 and 3 o'clock to just below 3.
        {34, 400, 400, 10, {at_angle(190, 120, true), at_angle(270, 120, true), at_angle(0, 120, true),
                            at_angle(12, 150, true), at_angle(25, 150, false), at_angle(90, 120, false),
                            at_angle(170, 120, false), at_angle(300, 190, true)}, "large arc"},
        // Clockwise and counter-clockwise from 12 o'clock (frame 5: 79.2 degrees).
        {32, 400, 400, 4, {at_angle(300, 120, true), at_angle(340, 120, true), at_angle(260, 120, false),
                           at_angle(10, 120, false)}, "12 o'clock clockwise"},
        {36, 400, 400, 4, {at_angle(240, 120, true), at_angle(200, 120, true), at_angle(280, 120, false),
                           at_angle(170, 120, false)}, "12 o'clock counter-clockwise"},
        {35, 400, 400, 4, {at_angle(150, 120, true), at_angle(110, 120, true), at_angle(190, 120, false),
                           at_angle(80, 120, false)}, "9 o'clock counter-clockwise"},
        // The first frame already uncovers a wedge of 2.2 degrees each side of 12 o'clock.
        {33, 400, 400, 0, {at_angle(270, 170, true), at_angle(271, 170, true), at_angle(276, 170, false),
                           at_angle(264, 170, false), at_angle(90, 100, false)}, "first sliver"},
        {33, 400, 400, 5, {at_angle(220, 120, true), at_angle(320, 120, true), at_angle(210, 120, false),
                           at_angle(330, 120, false)}, "both ways"},
        // Step 16: blades [270, 357], [0, 87], [90, 177], [180, 267]; the 3-degree gaps keep the old frame.
        {57, 400, 400, 16, {at_angle(45, 150, true), at_angle(135, 150, true), at_angle(225, 150, true),
                            at_angle(315, 150, true), at_angle(358.5, 180, false), at_angle(88.5, 180, false),
                            at_angle(178.5, 180, false), at_angle(268.5, 180, false)}, "blades at step 16"},
        {57, 400, 400, 1, {at_angle(2, 150, true), at_angle(92, 150, true), at_angle(45, 150, false)},
         "blades at step 1"},
    });
}

TEST(ClockSweeps, FirstFrameIsTheOldFrameAndTheLastStepLeavesAGap) {
    for (int code : {32, 34, 35, 36, 57}) {
        RecordedTransition transition = record_transition(code, 120, 90);
        EXPECT_TRUE(all_pixels_near(transition.decoded(0).get(), BLUE)) << code;
    }
    // 356.4 degrees drawn: the last 3.6 degrees before 9 o'clock wait for the final frame.
    RecordedTransition transition = record_transition(34, 400, 400);
    ASSERT_EQ(transition.frames.size(), 20u);
    expect_probes(transition, {34, 400, 400, 18, {at_angle(178.2, 180, false), at_angle(170, 180, true)}, "last"});
}

TEST(ClockSweeps, FirstPictureSweepsOverBlack) {
    RecordedTransition transition = record_transition(32, 120, 90, true);
    ASSERT_TRUE(transition.final);
    EXPECT_TRUE(all_pixels_near(transition.decoded(0).get(), BLACK));
    EXPECT_TRUE(near(pixel_at(transition.decoded(10).get(), 100, 45), RED));
    EXPECT_TRUE(near(pixel_at(transition.decoded(10).get(), 20, 45), BLACK));
}

TEST(ClockSweeps, EveryCodeKeepsTheGeneratorContract) {
    for (int code : CLOCK_SWEEP_CODES) expect_transition_over_old_frame(code);
}

}  // namespace
}  // namespace corvane
