#include "animations/hold_motion.h"

#include <array>
#include <cstddef>

namespace corvane {
namespace {

// A view as a zoom (at least 1: the whole frame) and where it lies inside the
// room the zoom leaves, from 0 (left or top) to 1 (right or bottom).
struct View {
    double zoom = 1.0;
    double across = 0.5;
    double down = 0.5;
};

struct Move {
    View from;
    View to;
};

// Zooms in and out, pans across and along, in turn, so that no two
// neighbouring pictures move alike.
constexpr std::array<Move, 8> MOVES = {{
    {{1.00, 0.50, 0.50}, {1.10, 0.50, 0.50}},  // in, to the middle
    {{1.08, 0.15, 0.50}, {1.08, 0.85, 0.50}},  // to the right
    {{1.10, 0.50, 0.50}, {1.00, 0.50, 0.50}},  // out, from the middle
    {{1.02, 0.30, 0.70}, {1.10, 0.70, 0.30}},  // in, towards the top right
    {{1.08, 0.85, 0.50}, {1.08, 0.15, 0.50}},  // to the left
    {{1.10, 0.30, 0.30}, {1.02, 0.60, 0.60}},  // out, from the top left
    {{1.08, 0.50, 0.85}, {1.08, 0.50, 0.15}},  // upwards
    {{1.02, 0.70, 0.30}, {1.10, 0.30, 0.70}},  // in, towards the bottom left
}};

static_assert([] {
    for (const Move& move : MOVES)
        for (const View& view : {move.from, move.to})
            if (view.zoom < 1.0 || view.zoom > HOLD_MOTION_MAX_ZOOM || view.across < 0 || view.across > 1 ||
                view.down < 0 || view.down > 1)
                return false;
    return true;
}(), "every view lies inside the frame");

SampleRect rect_of(const View& view, int width, int height) {
    const double w = width / view.zoom;
    const double h = height / view.zoom;
    return {(width - w) * view.across, (height - h) * view.down, w, h};
}

// Eased in and out, but never quite at rest, so that every frame of the hold moves.
double eased(double t) {
    constexpr double LINEAR_SHARE = 0.25;
    const double smooth = t * t * (3.0 - 2.0 * t);
    return LINEAR_SHARE * t + (1.0 - LINEAR_SHARE) * smooth;
}

double between(double a, double b, double e) { return a + (b - a) * e; }

}  // namespace

HoldMotion hold_motion_of(int index, int width, int height) {
    const Move& move = MOVES[static_cast<std::size_t>(index < 0 ? -index : index) % MOVES.size()];
    return {rect_of(move.from, width, height), rect_of(move.to, width, height)};
}

SampleRect hold_view_at(const HoldMotion& motion, int k, int steps) {
    if (steps <= 0) return motion.from;
    const double e = eased(static_cast<double>(k) / steps);
    const SampleRect& a = motion.from;
    const SampleRect& b = motion.to;
    return {between(a.x, b.x, e), between(a.y, b.y, e), between(a.width, b.width, e),
            between(a.height, b.height, e)};
}

Frame MovingHold::frame_at(int k, int steps) const {
    Frame frame(picture->width(), picture->height());
    draw_at(frame, k, steps);
    return frame;
}

void MovingHold::draw_at(Frame& frame, int k, int steps) const {
    frame_sample(frame, *picture, hold_view_at(motion, k, steps));
}

}  // namespace corvane
