// Reveals through a shape centred on the frame or anchored at its corners: a
// circle, a diamond, an X of four triangles and four corner rectangles. Each
// variant either grows shapes filled with the new picture on the accumulating
// canvas, or keeps the old frame in shrinking shapes drawn on a fresh copy of
// the new picture.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "animations/families.h"

namespace corvane {

namespace {

// A sum whose two terms are each held in single precision before they are added.
double single_sum(double a, double b) { return static_cast<float>(a) + static_cast<float>(b); }

// unit x 1 .. n (ascending) or unit x (n - 1) .. 0 (descending): one value per
// frame, the last being the final frame. Empty (refused) when n <= 0.
std::vector<int> multiples(int unit, int n, bool descending) {
    std::vector<int> values;
    for (int i = 1; i <= n; ++i) values.push_back(unit * (descending ? n - i : i));
    return values;
}

// Per frame: the diamond's half width along the longer side.
std::vector<int> diamond_sizes(const FrameGeometry& g, bool descending) {
    int M = std::max(g.W, g.H);
    int d = M / 16;
    if (d <= 0) return {};
    return multiples(d, steps_covering(M, d), descending);
}

// Per frame: how far the X's triangles have moved from the edge midpoints.
std::vector<int> x_offsets(const AnimationCall& call) {
    int s = call.params.step;
    int cx = call.W / 2;
    if (s <= 0) return {};
    return multiples(s, steps_covering(cx, s), false);
}

// Per frame: the corner rectangles' width.
std::vector<int> corner_widths(const AnimationCall& call, bool descending) {
    int c = call.params.step;
    if (c <= 0) return {};
    return multiples(c, steps_covering(call.W, 2 * c), descending);
}

// A circle of the frame's aspect through (x / 2 + cx, cy + x r / 2): it reaches the corners at x = W.
void circle(cairo_t* d, const FrameGeometry& g, int x) {
    int cx = g.W / 2, cy = g.H / 2;
    path_circle(d, cx, cy, x / 2 + cx, cy + g.times_r(x) * 0.5);
}

// A diamond whose half width along the longer side is s.
void diamond(cairo_t* d, const FrameGeometry& g, int s) {
    int cx = g.W / 2, cy = g.H / 2;
    if (g.W >= g.H) {
        PathPoint top{double(cx), std::trunc(cy - g.times_r(s))};
        path_of_polygons(d, {{top, {double(cx - s), double(cy)}, {double(cx), std::trunc(single_sum(g.times_r(s), cy))},
                              {double(cx + s), double(cy)}}});
    } else {
        PathPoint top{double(cx), double(cy - s)};
        path_of_polygons(d, {{top, {std::trunc(cx - g.over_r(s)), double(cy)}, {double(cx), double(cy + s)},
                              {std::trunc(single_sum(g.over_r(s), cx)), double(cy)}}});
    }
}

// The old frame inside four triangles based on the edges, narrowing toward the
// edge midpoints as a grows: the new picture opens as an X from the centre.
void x_narrowing_triangles(cairo_t* d, const FrameGeometry& g, int a) {
    int cx = g.W / 2, cy = g.H / 2;
    double W = g.W, H = g.H;
    double v = static_cast<float>(g.times_r(a));
    path_of_polygons(d, {
                            {{double(cx), std::trunc(cy - g.times_r(a))}, {double(a), 0}, {W - a, 0}},
                            {{double(cx - a), double(cy)}, {0, std::trunc(v)}, {0, std::trunc(H - v)}},
                            {{double(cx), std::trunc(cy + v)}, {double(a), H}, {W - a, H}},
                            {{double(cx + a), double(cy)}, {W, std::trunc(v)}, {W, std::trunc(H - v)}},
                        });
}

// The new picture inside four triangles growing from the edge midpoints toward the centre.
void x_widening_triangles(cairo_t* d, const FrameGeometry& g, int a) {
    int cx = g.W / 2, cy = g.H / 2;
    double W = g.W, H = g.H;
    double v = static_cast<float>(g.times_r(a));
    path_of_polygons(d, {
                            {{double(cx), std::trunc(v)}, {double(cx - a), 0}, {double(cx + a), 0}},
                            {{double(a), double(cy)}, {0, std::trunc(cy - v)}, {0, std::trunc(cy + v)}},
                            {{double(cx), std::trunc(H - v)}, {double(cx - a), H}, {double(cx + a), H}},
                            {{W - a, double(cy)}, {W, std::trunc(cy - v)}, {W, std::trunc(cy + v)}},
                        });
}

// Four rectangles s wide and s r high in the corners.
void corners(cairo_t* d, const FrameGeometry& g, int s) {
    double W = g.W, H = g.H;
    double v = g.times_r(s);
    double vs = static_cast<float>(v);
    path_rectangle(d, 0, 0, s, v);
    path_rectangle(d, 0, H, s, H - vs);
    path_rectangle(d, W, 0, W - s, vs);
    path_rectangle(d, W, H, W - s, H - vs);
}

struct RevealRow {
    ShapeFill fill;
    std::vector<int> (*sizes)(const AnimationCall& call, const FrameGeometry& g);  // per frame
    void (*shape)(cairo_t* d, const FrameGeometry& g, int size);
};

AnimationOutcome reveal(const RevealRow& row, const AnimationCall& call, Frame prev, int* countOut) {
    FrameGeometry g = frame_geometry(call);
    std::vector<int> sizes = row.sizes(call, g);
    return run_shaped(call, std::move(prev), static_cast<int>(sizes.size()), countOut, row.fill,
                      [&](cairo_t* d, int step) { row.shape(d, g, sizes[static_cast<std::size_t>(step)]); });
}

using Reveal = TableGenerator<RevealRow, reveal>;

std::vector<int> circle_opening(const AnimationCall& call, const FrameGeometry& g) {
    return growing_sequence(g.W, call.params.step);
}
std::vector<int> circle_closing(const AnimationCall& call, const FrameGeometry& g) {
    return shrinking_sequence(g.W, call.params.step);
}
std::vector<int> diamond_opening(const AnimationCall&, const FrameGeometry& g) { return diamond_sizes(g, false); }
std::vector<int> diamond_closing(const AnimationCall&, const FrameGeometry& g) { return diamond_sizes(g, true); }
std::vector<int> x_steps(const AnimationCall& call, const FrameGeometry&) { return x_offsets(call); }
std::vector<int> corners_growing(const AnimationCall& call, const FrameGeometry&) { return corner_widths(call, false); }
std::vector<int> corners_shrinking(const AnimationCall& call, const FrameGeometry&) {
    return corner_widths(call, true);
}

}  // namespace

namespace shaped_reveal {
const AnimationGenerator& CIRCLE_OPENING = Reveal({ShapeFill::NewPicture, circle_opening, circle});
const AnimationGenerator& CIRCLE_CLOSING = Reveal({ShapeFill::OldFrame, circle_closing, circle});
const AnimationGenerator& DIAMOND_OPENING = Reveal({ShapeFill::NewPicture, diamond_opening, diamond});
const AnimationGenerator& DIAMOND_CLOSING = Reveal({ShapeFill::OldFrame, diamond_closing, diamond});
const AnimationGenerator& X_OPENING = Reveal({ShapeFill::OldFrame, x_steps, x_narrowing_triangles});
const AnimationGenerator& X_CLOSING = Reveal({ShapeFill::NewPicture, x_steps, x_widening_triangles});
const AnimationGenerator& CORNERS_TO_CENTRE = Reveal({ShapeFill::NewPicture, corners_growing, corners});
const AnimationGenerator& CENTRE_TO_CORNERS = Reveal({ShapeFill::OldFrame, corners_shrinking, corners});
}  // namespace shaped_reveal

}  // namespace corvane
