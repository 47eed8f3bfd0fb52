// Wipes whose uncovered area has a pattern: staggered stripes, venetian
// blinds, an arrow head, a triangle that rises and then fans out to both
// sides, a corner triangle along the diagonal, and two triangles scanning in
// from opposite sides. All but one uncover the new picture on the
// accumulating canvas; code 65 keeps the old frame in shrinking triangles on
// a fresh copy of the new picture.
#include <algorithm>
#include <cmath>
#include <utility>

#include "animations/families.h"

namespace corvane {

namespace {

// The edge a wipe starts from. Shapes are laid out in edge coordinates:
// `across` runs along the edge, `depth` into the frame from it.
enum class Edge { Left, Right, Top, Bottom };

bool travels_along_x(Edge edge) { return edge == Edge::Left || edge == Edge::Right; }

int depth_extent(const FrameGeometry& g, Edge edge) { return travels_along_x(edge) ? g.W : g.H; }
int across_extent(const FrameGeometry& g, Edge edge) { return travels_along_x(edge) ? g.H : g.W; }

PathPoint at(const FrameGeometry& g, Edge edge, double across, double depth) {
    switch (edge) {
        case Edge::Left: return {depth, across};
        case Edge::Right: return {g.W - depth, across};
        case Edge::Top: return {across, depth};
        case Edge::Bottom: break;
    }
    return {across, g.H - depth};
}

// One drawn step: i counts from 1.
struct Step {
    cairo_t* drawing;
    const FrameGeometry& g;
    int c;  // stripes or slats
    int i;
};

// A band across the whole frame, `length` deep, starting `start` from the edge.
void band(const Step& s, Edge edge, double start, double length) {
    PathPoint a = at(s.g, edge, 0, start);
    PathPoint b = at(s.g, edge, across_extent(s.g, edge), start + length);
    path_rectangle(s.drawing, a.x, a.y, b.x, b.y);
}

// Stripes across the height are sized from the larger side.
int raster_length(const FrameGeometry& g, Edge edge) { return travels_along_x(edge) ? g.W : std::max(g.W, g.H); }

// c stripes e wide, each starting one step after its predecessor and growing
// by s = 3e/c a step, so that it covers its own width in c/3 steps.
int raster_frames(const AnimationCall& call, Edge edge) {
    int c = call.params.step;
    double e = c > 0 ? static_cast<double>(raster_length(frame_geometry(call), edge)) / c : 0.0;
    if (!(e > 0)) return 0;
    double s = e / c * 3;
    return static_cast<int>(c + e / s);
}

void raster(const Step& s, Edge edge) {
    double e = static_cast<double>(raster_length(s.g, edge)) / s.c;
    double grow = e / s.c * 3;
    for (int j = 0; j < s.i; ++j) band(s, edge, j * e, (s.i - j) * grow);
}

// Every slat opens by 1/18 of its width a step; the final frame opens them fully.
int blinds_frames(const AnimationCall& call, Edge) { return call.params.step > 0 ? 18 : 0; }

void blinds(const Step& s, Edge edge) {
    double a = static_cast<double>(depth_extent(s.g, edge)) / s.c;
    double grow = a / 18;
    for (int j = 0; j < s.c; ++j) band(s, edge, j * a, s.i * grow);
}

// 19 drawn steps, each a tenth (or twentieth) of the frame further.
int nineteen_steps(const AnimationCall&, Edge) { return 20; }

// A triangle based on the edge, its tip advancing a tenth of the frame a step
// and its sides widening with the frame's aspect.
void arrow(const Step& s, Edge edge) {
    int tip = s.i * ((2 * depth_extent(s.g, edge)) / 20);
    double half = (travels_along_x(edge) ? s.g.times_r(tip) : s.g.over_r(tip)) * 0.5;
    double mid = across_extent(s.g, edge) / 2;
    path_of_polygons(s.drawing,
                     {{at(s.g, edge, mid - half, 0), at(s.g, edge, mid + half, 0), at(s.g, edge, mid, tip)}});
}

// Based on the edge (its far end one pixel short of the corner): a triangle
// rising a tenth of the frame a step, then a pentagon whose top spreads
// sideways a twentieth of the frame a step.
void fan(const Step& s, Edge edge) {
    int depth = depth_extent(s.g, edge), across = across_extent(s.g, edge);
    int mid = across / 2;
    Polygon polygon{at(s.g, edge, 0, 0), at(s.g, edge, across - 1, 0)};
    if (s.i <= 10) {
        polygon.push_back(at(s.g, edge, mid, s.i * ((2 * depth) / 20)));
    } else {
        int spread = (s.i - 10) * (across / 20);
        polygon.push_back(at(s.g, edge, mid + spread, depth));
        polygon.push_back(at(s.g, edge, mid - spread, depth));
    }
    path_of_polygons(s.drawing, {polygon});
}

// The legs of the corner triangle: a tenth of the larger side a step.
double diagonal_leg(const Step& s) { return s.i * ((2 * std::max(s.g.W, s.g.H)) / 20); }

// The right triangle with legs t at `corner`: its hypotenuse from `from` to
// `to`, then an arc of radius t bulging outside the frame back to the corner.
void corner_triangle(cairo_t* d, double t, PathPoint from, PathPoint to, PathPoint corner, bool sweep) {
    cairo_move_to(d, from.x, from.y);
    cairo_line_to(d, to.x, to.y);
    path_arc_to(d, t, false, sweep, corner.x, corner.y);
    cairo_close_path(d);
}

// The scanning triangles advance by a twentieth of the width a step.
double scan_offset(const Step& s) { return s.i * (s.g.W / 20); }

struct PatternRow {
    ShapeFill fill;
    Edge edge;  // where the edge-based patterns start; the corner and scan rows place their own shapes
    int (*frames)(const AnimationCall& call, Edge edge);
    void (*shape)(const Step& step, Edge edge);
};

AnimationOutcome patterned_wipe(const PatternRow& row, const AnimationCall& call, Frame prev,
                                int* countOut) {
    FrameGeometry g = frame_geometry(call);
    return run_shaped(call, std::move(prev), row.frames(call, row.edge), countOut, row.fill,
                      [&](cairo_t* d, int step) { row.shape(Step{d, g, call.params.step, step + 1}, row.edge); });
}

using Pattern = TableGenerator<PatternRow, patterned_wipe>;
constexpr ShapeFill NEW = ShapeFill::NewPicture;

}  // namespace

namespace patterned_wipe {
const AnimationGenerator& RASTER_FROM_LEFT = Pattern({NEW, Edge::Left, raster_frames, raster});
const AnimationGenerator& RASTER_FROM_RIGHT = Pattern({NEW, Edge::Right, raster_frames, raster});
const AnimationGenerator& RASTER_FROM_TOP = Pattern({NEW, Edge::Top, raster_frames, raster});
const AnimationGenerator& RASTER_FROM_BOTTOM = Pattern({NEW, Edge::Bottom, raster_frames, raster});
const AnimationGenerator& BLINDS_FROM_LEFT = Pattern({NEW, Edge::Left, blinds_frames, blinds});
const AnimationGenerator& BLINDS_FROM_TOP = Pattern({NEW, Edge::Top, blinds_frames, blinds});
const AnimationGenerator& ARROW_FROM_LEFT = Pattern({NEW, Edge::Left, nineteen_steps, arrow});
const AnimationGenerator& ARROW_FROM_RIGHT = Pattern({NEW, Edge::Right, nineteen_steps, arrow});
const AnimationGenerator& ARROW_FROM_TOP = Pattern({NEW, Edge::Top, nineteen_steps, arrow});
const AnimationGenerator& ARROW_FROM_BOTTOM = Pattern({NEW, Edge::Bottom, nineteen_steps, arrow});
const AnimationGenerator& FAN_FROM_BOTTOM = Pattern({NEW, Edge::Bottom, nineteen_steps, fan});
const AnimationGenerator& FAN_FROM_TOP = Pattern({NEW, Edge::Top, nineteen_steps, fan});
const AnimationGenerator& FAN_FROM_LEFT = Pattern({NEW, Edge::Left, nineteen_steps, fan});
const AnimationGenerator& FAN_FROM_RIGHT = Pattern({NEW, Edge::Right, nineteen_steps, fan});
const AnimationGenerator& DIAGONAL_FROM_TOP_LEFT = Pattern({NEW, Edge::Left, nineteen_steps, [](const Step& s, Edge) {
    double t = diagonal_leg(s);
    corner_triangle(s.drawing, t, {t, 0}, {0, t}, {0, 0}, true);
}});
const AnimationGenerator& DIAGONAL_FROM_BOTTOM_LEFT =
    Pattern({NEW, Edge::Left, nineteen_steps, [](const Step& s, Edge) {
                 double t = diagonal_leg(s), H = s.g.H;
                 corner_triangle(s.drawing, t, {0, H - t}, {t, H}, {0, H}, true);
             }});
const AnimationGenerator& DIAGONAL_FROM_TOP_RIGHT =
    Pattern({NEW, Edge::Right, nineteen_steps, [](const Step& s, Edge) {
                 double t = diagonal_leg(s), W = s.g.W;
                 corner_triangle(s.drawing, t, {W - t, 0}, {W, t}, {W, 0}, false);
             }});
const AnimationGenerator& DIAGONAL_FROM_BOTTOM_RIGHT =
    Pattern({NEW, Edge::Right, nineteen_steps, [](const Step& s, Edge) {
                 double t = diagonal_leg(s), W = s.g.W, H = s.g.H;
                 corner_triangle(s.drawing, t, {W - t, H}, {W, H - t}, {W, H}, true);
             }});
// Their long edges sweep in from the left and from the right.
const AnimationGenerator& SCAN_IN = Pattern({NEW, Edge::Left, nineteen_steps, [](const Step& s, Edge) {
    double t = scan_offset(s), W = s.g.W, H = s.g.H;
    path_of_polygons(s.drawing, {{{0, 0}, {t, 0}, {0, H}}, {{W, 0}, {W, H}, {W - t, H}}});
}});
// The old frame in two triangles shrinking toward the left and right edges.
const AnimationGenerator& SCAN_OUT = Pattern({ShapeFill::OldFrame, Edge::Left, nineteen_steps, [](const Step& s, Edge) {
    double t = scan_offset(s), W = s.g.W, H = s.g.H;
    path_of_polygons(s.drawing, {{{0, 0}, {W - t, 0}, {0, H}}, {{W, 0}, {W, H}, {t, H}}});
}});
}  // namespace patterned_wipe

}  // namespace corvane
