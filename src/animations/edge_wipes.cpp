// Rectangular wipes: the new picture is uncovered through a rectangle growing
// from an edge, a corner or the centre, or the old frame stays visible in a
// window closing toward the centre. Every frame is a crop composed in place.
#include <utility>
#include <vector>

#include "animations/families.h"

namespace corvane {

namespace {

// The rectangle of the value v (a width or a height) in frame coordinates.
using RectOf = FrameRect (*)(int v, const FrameGeometry& g);

FrameRect left_band(int x, const FrameGeometry& g) { return {0, 0, x, g.H}; }
FrameRect right_band(int x, const FrameGeometry& g) { return {g.W - x, 0, x, g.H}; }
FrameRect top_band(int y, const FrameGeometry& g) { return {0, 0, g.W, y}; }
FrameRect bottom_band(int y, const FrameGeometry& g) { return {0, g.H - y, g.W, y}; }
FrameRect vertical_middle_band(int x, const FrameGeometry& g) { return {(g.W - x) / 2, 0, x, g.H}; }
FrameRect horizontal_middle_band(int y, const FrameGeometry& g) { return {0, (g.H - y) / 2, g.W, y}; }
FrameRect centred_box(int x, const FrameGeometry& g) {
    return {(g.W - x) / 2, trunc_int((g.H - g.times_r(x)) * 0.5), x, trunc_int(g.times_r(x))};
}
FrameRect top_left_box(int x, const FrameGeometry& g) { return {0, 0, x, trunc_int(g.times_r(x))}; }
FrameRect top_right_box(int x, const FrameGeometry& g) { return {g.W - x, 0, x, trunc_int(g.times_r(x))}; }
// The bottom corners add 0.1 before truncating, to the height and to the top alike.
FrameRect bottom_left_box(int x, const FrameGeometry& g) {
    return {0, trunc_int(g.H - g.times_r(x) + 0.1), x, trunc_int(g.times_r(x) + 0.1)};
}
FrameRect bottom_right_box(int x, const FrameGeometry& g) {
    return {g.W - x, trunc_int(g.H - g.times_r(x) + 0.1), x, trunc_int(g.times_r(x) + 0.1)};
}

// Accumulating: the new picture inside R(v) is composed onto the old frame, v growing over the extent.
struct RevealRow {
    Extent extent;
    RectOf revealed;
};

AnimationOutcome wipe_reveal(const RevealRow& row, const AnimationCall& call, Frame prev, int* countOut) {
    const FrameGeometry g = frame_geometry(call);
    const std::vector<int> values = growing_sequence(g.extent(row.extent), call.params.step);
    return run_accumulating(call, std::move(prev), static_cast<int>(values.size()), countOut,
                            [&](Frame& frame, int step) {
                                const FrameRect r = row.revealed(values[static_cast<size_t>(step)], g);
                                compose_region(frame, *call.canvas, r.x, r.y, r.w, r.h);
                                return Status();
                            });
}

// Fresh frame: the old frame stays visible inside the window K(e), e shrinking to 0.
struct ClosingRow {
    Extent extent;
    bool pixelTail;  // the window narrows to one pixel before it closes
    RectOf window;
};

// e = L - s, L - 2s, ... while positive, then 1 and 0: the last two frames show
// a one-pixel strip of the old frame and then the new picture alone.
std::vector<int> shrinking_sequence_with_tail(int L, int s) {
    std::vector<int> values;
    if (s <= 0 || s > L) return values;
    int e = L - s;
    while (e > 1) {
        values.push_back(e);
        e = e - s > 0 ? e - s : 1;
    }
    if (e == 1) values.push_back(1);
    values.push_back(0);
    return values;
}

AnimationOutcome wipe_to_centre(const ClosingRow& row, const AnimationCall& call, Frame prev, int* countOut) {
    const FrameGeometry g = frame_geometry(call);
    const int L = g.extent(row.extent);
    const int s = call.params.step;
    const std::vector<int> values = row.pixelTail ? shrinking_sequence_with_tail(L, s) : shrinking_sequence(L, s);
    // Cropping a region of the whole old frame gives the same pixels as
    // cropping the old frame smaller in place, frame after frame.
    return run_fresh(call, std::move(prev), static_cast<int>(values.size()), countOut,
                     [&](Frame& frame, Frame& old, int step) {
                         const FrameRect k = row.window(values[static_cast<size_t>(step)], g);
                         compose_region(frame, old, k.x, k.y, k.w, k.h);
                         return Status();
                     });
}

using Reveal = TableGenerator<RevealRow, wipe_reveal>;
using Closing = TableGenerator<ClosingRow, wipe_to_centre>;

}  // namespace

namespace edge_wipe {
const AnimationGenerator& FROM_LEFT = Reveal({Extent::Width, left_band});
const AnimationGenerator& FROM_RIGHT = Reveal({Extent::Width, right_band});
const AnimationGenerator& FROM_TOP = Reveal({Extent::Height, top_band});
const AnimationGenerator& FROM_BOTTOM = Reveal({Extent::Height, bottom_band});
const AnimationGenerator& MIDDLE_TO_SIDES = Reveal({Extent::Width, vertical_middle_band});
const AnimationGenerator& MIDDLE_TO_TOP_AND_BOTTOM = Reveal({Extent::Height, horizontal_middle_band});
const AnimationGenerator& CENTRE_TO_EDGES = Reveal({Extent::Width, centred_box});
const AnimationGenerator& FROM_TOP_LEFT = Reveal({Extent::Width, top_left_box});
const AnimationGenerator& FROM_TOP_RIGHT = Reveal({Extent::Width, top_right_box});
const AnimationGenerator& FROM_BOTTOM_LEFT = Reveal({Extent::Width, bottom_left_box});
const AnimationGenerator& FROM_BOTTOM_RIGHT = Reveal({Extent::Width, bottom_right_box});
const AnimationGenerator& EDGES_TO_CENTRE = Closing({Extent::Width, false, centred_box});
const AnimationGenerator& SIDES_TO_MIDDLE = Closing({Extent::Width, true, vertical_middle_band});
const AnimationGenerator& TOP_AND_BOTTOM_TO_MIDDLE = Closing({Extent::Height, true, horizontal_middle_band});
}  // namespace edge_wipe

}  // namespace corvane
