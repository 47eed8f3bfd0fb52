// The pan and zoom through a hold: where its views lie and how they move.
#include "animations/hold_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace corvane {
namespace {

TEST(HoldMotion, ViewsStayInsideTheFrameZoomAtMostATenthAndMoveSmoothly) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1920, 1080}, Size{256, 256}, Size{480, 854}}) {
        const double W = size.width, H = size.height;
        for (int index = 0; index < 16; ++index) {
            SCOPED_TRACE(::testing::Message() << W << "x" << H << " picture " << index);
            const HoldMotion motion = hold_motion_of(index, size.width, size.height);
            const int steps = 50;
            std::vector<double> moves;
            for (int k = 0; k <= steps; ++k) {
                const SampleRect view = hold_view_at(motion, k, steps);
                // Never an edge: the view lies inside the picture's frame ...
                EXPECT_GE(view.x, -1e-9);
                EXPECT_GE(view.y, -1e-9);
                EXPECT_LE(view.x + view.width, W + 1e-9);
                EXPECT_LE(view.y + view.height, H + 1e-9);
                // ... keeps the frame's shape and zooms no more than 10 %.
                EXPECT_NEAR(view.width / view.height, W / H, 1e-9);
                EXPECT_GE(view.width, W / HOLD_MOTION_MAX_ZOOM - 1e-9);
                if (k == 0) continue;
                const SampleRect before = hold_view_at(motion, k - 1, steps);
                const double step = std::abs(view.x - before.x) + std::abs(view.y - before.y) +
                                    std::abs(view.width - before.width);
                EXPECT_GT(step, 0.0) << "every frame moves, at " << k;
                moves.push_back(step);
            }
            // Eased in and out: slower at both ends than in the middle.
            EXPECT_GT(moves[steps / 2], 2 * moves.front());
            EXPECT_GT(moves[steps / 2], 2 * moves.back());
            EXPECT_EQ(hold_view_at(motion, 0, steps).x, motion.from.x);
            EXPECT_EQ(hold_view_at(motion, steps, steps).width, motion.to.width);
            EXPECT_EQ(hold_view_at(motion, 0, 0).width, motion.from.width) << "no steps: the start";
        }
    }
    // Neighbouring pictures move differently; the album's order alone decides.
    for (int index = 0; index < 16; ++index) {
        const HoldMotion a = hold_motion_of(index, 1920, 1080), b = hold_motion_of(index + 1, 1920, 1080);
        EXPECT_FALSE(a.from.x == b.from.x && a.from.width == b.from.width && a.to.x == b.to.x && a.to.y == b.to.y)
            << index;
        EXPECT_EQ(hold_motion_of(index, 1920, 1080).to.x, a.to.x);
    }
}

}  // namespace
}  // namespace corvane
