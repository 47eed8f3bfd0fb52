// Reveals through pie slices centred on the frame, like the hand of a clock
// sweeping over the old frame: from 9 or 12 o'clock in either direction, both
// ways at once from 12 o'clock, or as four windmill blades. The slices uncover
// the new picture on the accumulating canvas.
#include <cmath>
#include <utility>
#include <vector>

#include "animations/families.h"

namespace corvane {

namespace {

// A slice from angle a0 clockwise to a1, in degrees from 3 o'clock with y pointing down.
struct Slice {
    double a0, a1;
};

// Adds one slice to the path as a closed sub-path; a slice without area adds nothing.
void pie_path(cairo_t* d, double cx, double cy, double R, double a0, double a1) {
    auto point = [&](double a) {
        double t = static_cast<float>(a) / 180.0 * 3.1415926;
        return PathPoint{cx + R * std::cos(t), cy + R * std::sin(t)};
    };
    if (static_cast<float>(a0) == static_cast<float>(a1)) return;
    PathPoint from = point(a0), to = point(a1);
    cairo_move_to(d, cx, cy);
    cairo_line_to(d, from.x, from.y);
    path_arc_to(d, R, a1 - a0 >= 180, true, to.x, to.y);
    cairo_close_path(d);
}

// Drawn steps for a sweep over `span` degrees by c degrees a step: trunc(span / c),
// plus one when c does not divide the span (to a thousandth of a degree).
int sweep_steps(int span, double c) {
    int millis = static_cast<int>(c * 1000);
    if (!(c > 0) || millis <= 0) return 0;
    return static_cast<int>(span / c) + ((span * 1000) % millis != 0 ? 1 : 0);
}

struct SweepRow {
    int span;  // degrees the sweep covers in the end
    std::vector<Slice> (*slices)(int i, double c);
};

AnimationOutcome sweep(const SweepRow& row, const AnimationCall& call, Frame prev, int* countOut) {
    double c = call.params.angle;
    int steps = sweep_steps(row.span, c);
    if (steps <= 0) return refused_steps(call);
    int cx = call.W / 2, cy = call.H / 2;
    // Half the frame's diagonal for even sizes, from int products and halves.
    double R = std::sqrt(static_cast<double>((call.W * (call.W / 2)) / 2 + (call.H * (call.H / 2)) / 2));
    return run_shaped(call, std::move(prev), steps + 1, countOut, ShapeFill::NewPicture, [&](cairo_t* d, int i) {
        for (const Slice& slice : row.slices(i, c)) pie_path(d, cx, cy, R, slice.a0, slice.a1);
    });
}

using Sweep = TableGenerator<SweepRow, sweep>;

}  // namespace

namespace clock_sweep {
const AnimationGenerator& CLOCKWISE_FROM_9 =
    Sweep({360, [](int i, double c) { return std::vector<Slice>{{180, 180 + i * c}}; }});
const AnimationGenerator& ANTICLOCKWISE_FROM_9 =
    Sweep({360, [](int i, double c) { return std::vector<Slice>{{180 - i * c, 180}}; }});
const AnimationGenerator& CLOCKWISE_FROM_12 =
    Sweep({360, [](int i, double c) { return std::vector<Slice>{{270, 270 + i * c}}; }});
const AnimationGenerator& ANTICLOCKWISE_FROM_12 =
    Sweep({360, [](int i, double c) { return std::vector<Slice>{{270 - i * c, 270}}; }});
// Both ways from 12 o'clock; the first step already shows a sliver of a fifth of a step.
const AnimationGenerator& BOTH_WAYS_FROM_12 = Sweep({180, [](int i, double c) {
    double half = i == 0 ? 0.2 * c : i * c;
    return std::vector<Slice>{{270 - half, 270 + half}};
}});
// Four blades from 12, 3, 6 and 9 o'clock, their ends truncated to whole degrees.
const AnimationGenerator& WINDMILL = Sweep({90, [](int i, double c) {
    std::vector<Slice> blades;
    for (double b : {270.0, 0.0, 90.0, 180.0}) blades.push_back({b, std::trunc(b + i * c)});
    return blades;
}});
}  // namespace clock_sweep

}  // namespace corvane
