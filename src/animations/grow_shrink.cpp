// Pictures that scale: the new picture grows from a corner, a side or the
// centre; the old frame shrinks toward the centre, a pair of edges or a
// corner; or a small copy of the new picture moves in from an edge and grows.
// Every scaled image is a Lanczos resize.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "animations/families.h"

namespace corvane {

namespace {

// A value rounded to single precision, where the geometry asks for it.
double single(double v) { return static_cast<float>(v); }

Status place_scaled(Frame& frame, PictureScaler& image, const FrameRect& r) {
    return place_resized(frame, image, r.x, r.y, r.w, r.h);
}

// Where the scaled picture goes for the value v (a width or, for the
// height-driven variants, a height).
using PlacementOf = FrameRect (*)(int v, const FrameGeometry& g);

FrameRect top_left(int x, const FrameGeometry& g) { return {0, 0, x, trunc_int(g.times_r(x))}; }
FrameRect bottom_left(int x, const FrameGeometry& g) {
    return {0, trunc_int(g.H - single(g.times_r(x))), x, trunc_int(g.times_r(x))};
}
FrameRect top_right(int x, const FrameGeometry& g) { return {g.W - x, 0, x, trunc_int(g.times_r(x))}; }
FrameRect bottom_right(int x, const FrameGeometry& g) {
    return {g.W - x, trunc_int(g.H - single(g.times_r(x))), x, trunc_int(g.times_r(x))};
}
FrameRect left_middle(int x, const FrameGeometry& g) {
    return {0, trunc_int((g.H - single(g.times_r(x))) * 0.5), x, trunc_int(g.times_r(x))};
}
FrameRect right_middle(int x, const FrameGeometry& g) {
    return {g.W - x, trunc_int((g.H - single(g.times_r(x))) * 0.5), x, trunc_int(g.times_r(x))};
}
FrameRect top_middle(int y, const FrameGeometry& g) {
    return {trunc_int((g.W - single(g.over_r(y))) * 0.5), 0, trunc_int(g.over_r(y)), y};
}
FrameRect bottom_middle(int y, const FrameGeometry& g) {
    return {trunc_int((g.W - single(g.over_r(y))) * 0.5), g.H - y, trunc_int(g.over_r(y)), y};
}
FrameRect centre(int x, const FrameGeometry& g) {
    return {(g.W - x) / 2, trunc_int((g.H - single(g.times_r(x))) * 0.5), x, trunc_int(g.times_r(x))};
}
FrameRect vertical_band(int x, const FrameGeometry& g) { return {(g.W - x) / 2, 0, x, g.H}; }
FrameRect horizontal_band(int y, const FrameGeometry& g) { return {0, (g.H - y) / 2, g.W, y}; }
FrameRect top_right_by_height(int h, const FrameGeometry& g) {
    return {trunc_int(g.W - single(g.over_r(h))), 0, trunc_int(g.over_r(h)), h};
}
FrameRect bottom_right_by_height(int h, const FrameGeometry& g) {
    return {trunc_int(g.W - single(g.over_r(h))), g.H - h, trunc_int(g.over_r(h)), h};
}

// e starts at L - s; the last movements slow down (at 400 with s = 25 the
// values end ..., 50, 25, 18, 6, 0).
std::vector<int> eased_shrinking_sequence(int L, int s) {
    std::vector<int> values;
    if (s <= 0 || s > L) return values;
    int d = s;
    for (int e = L - s;;) {
        values.push_back(e);
        if (e == 0) break;
        if (d == s && e == s) {
            d = e / 2;
            e = d + d / 2;
        } else if (d == s && e < s) {
            d = e / 2;
            e = e / 2;
        } else {
            d = std::min(d, e);
            e -= d;
        }
    }
    return values;
}

// 15 a, 14 a, ..., a, 0 with a = L / 16: sixteen frames at every size.
std::vector<int> sixteenths_shrinking(int L, int /*step*/) {
    std::vector<int> values;
    for (int k = 15; k >= 0; --k) values.push_back(k * (L / 16));
    return values;
}

using SequenceOf = std::vector<int> (*)(int L, int s);

enum class Pattern {
    Growing,    // accumulating: a resized copy of the new picture is placed on the old frame
    Shrinking,  // fresh frame: the old frame, resized in place, is placed on the new picture
};

struct ScaleRow {
    Pattern pattern;
    Extent extent;
    SequenceOf sequence;
    PlacementOf placement;
};

AnimationOutcome scale_picture(const ScaleRow& row, const AnimationCall& call, Frame prev, int* countOut) {
    const FrameGeometry g = frame_geometry(call);
    const std::vector<int> values = row.sequence(g.extent(row.extent), call.params.step);
    const int frames = static_cast<int>(values.size());
    auto placement = [&](int step) { return row.placement(values[static_cast<size_t>(step)], g); };
    if (row.pattern == Pattern::Growing) {
        // Each step scales the full picture, so quality never degrades.
        std::optional<PictureScaler> picture;
        return run_accumulating(call, std::move(prev), frames, countOut, [&](Frame& frame, int step) {
            if (!picture) picture.emplace(*call.canvas);
            return place_scaled(frame, *picture, placement(step));
        });
    }
    // The old frame shrinks in place: each step reduces the previous reduction.
    return run_fresh(call, std::move(prev), frames, countOut, [&](Frame& frame, Frame& old, int step) {
        const FrameRect r = placement(step);
        if (r.w <= 0 || r.h <= 0) return Status();
        Result<Frame> smaller = frame_resize(old, r.w, r.h);
        if (!smaller) return smaller.status();
        old = std::move(*smaller);
        frame_place(frame, r.x, r.y, old);
        return Status();
    });
}

using Scale = TableGenerator<ScaleRow, scale_picture>;

// A small copy of the new picture moves from an edge five sixths of the way to
// the centre over six frames on copies of the old frame, then grows, centred,
// on the old frame itself until it fills the frame.
struct MoveGeometry {
    int e = 0;        // growth per frame: W / 12, made even
    int f = 0;        // the small picture's width
    double fh = 0.0;  // its height before truncation
    float dx = 0.0f;  // movement per frame of the horizontal variants
    float dy = 0.0f;  // and of the vertical ones
    int count = 0;    // growth steps up to the full width
};

MoveGeometry move_geometry(const FrameGeometry& g) {
    MoveGeometry m;
    m.e = even_step(g.W / 12);
    if (m.e <= 0) return m;
    m.f = 2 * m.e;
    m.fh = g.times_r(m.f);
    m.dx = static_cast<float>((g.W - m.f) * 0.5 / 6);
    m.dy = static_cast<float>((g.H - m.fh) * 0.5 / 6);
    m.count = steps_covering(g.W, m.e);
    return m;
}

constexpr int MOVE_FRAMES = 6;

struct Point {
    int x, y;
};

using MovePositionOf = Point (*)(int q, const FrameGeometry& g, const MoveGeometry& m);

int vertical_middle(const FrameGeometry& g, const MoveGeometry& m) { return trunc_int((g.H - single(m.fh)) * 0.5); }

AnimationOutcome move_and_grow(const MovePositionOf& position, const AnimationCall& call, Frame prev,
                               int* countOut) {
    const FrameGeometry g = frame_geometry(call);
    const MoveGeometry m = move_geometry(g);
    if (m.count <= 1) return refused_steps(call);
    if (count_only(call, MOVE_FRAMES + m.count - 1, countOut)) return AnimationOutcome::counted();

    Frame old = old_frame(std::move(prev), call.W, call.H);
    PictureScaler picture(*call.canvas);
    {
        Frame small;
        if (m.f > 0 && trunc_int(m.fh) > 0) {
            Result<Frame> scaled = picture.resize(m.f, trunc_int(m.fh));
            if (!scaled) return scaled.error();
            small = std::move(*scaled);
        }
        Frame frame;
        for (int q = 0; q < MOVE_FRAMES; ++q) {
            frame.copy_from(old);
            const Point at = position(q, g, m);
            if (!small.empty()) frame_place(frame, at.x, at.y, small);
            if (Delivery written = emit_frame(frame, *call.output); !written) return written;
        }
    }
    // Growth starts at the small picture's own size (i = 2), centred.
    return run_accumulating(call, std::move(old), m.count - 1, nullptr, [&](Frame& frame, int step) {
        return place_scaled(frame, picture, centre((step + 2) * m.e, g));
    });
}

using Move = TableGenerator<MovePositionOf, move_and_grow>;

}  // namespace

namespace grow_shrink {
const AnimationGenerator& FROM_TOP_LEFT = Scale({Pattern::Growing, Extent::Width, growing_sequence, top_left});
const AnimationGenerator& FROM_BOTTOM_LEFT = Scale({Pattern::Growing, Extent::Width, growing_sequence, bottom_left});
const AnimationGenerator& FROM_TOP_RIGHT = Scale({Pattern::Growing, Extent::Width, growing_sequence, top_right});
const AnimationGenerator& FROM_BOTTOM_RIGHT = Scale({Pattern::Growing, Extent::Width, growing_sequence, bottom_right});
const AnimationGenerator& FROM_LEFT = Scale({Pattern::Growing, Extent::Width, growing_sequence, left_middle});
const AnimationGenerator& FROM_RIGHT = Scale({Pattern::Growing, Extent::Width, growing_sequence, right_middle});
const AnimationGenerator& FROM_TOP = Scale({Pattern::Growing, Extent::Height, growing_sequence, top_middle});
const AnimationGenerator& FROM_BOTTOM = Scale({Pattern::Growing, Extent::Height, growing_sequence, bottom_middle});
const AnimationGenerator& FROM_CENTRE = Scale({Pattern::Growing, Extent::Width, growing_sequence, centre});
const AnimationGenerator& TO_CENTRE = Scale({Pattern::Shrinking, Extent::Width, shrinking_sequence, centre});
const AnimationGenerator& TO_VERTICAL_MIDDLE =
    Scale({Pattern::Shrinking, Extent::Width, eased_shrinking_sequence, vertical_band});
const AnimationGenerator& TO_HORIZONTAL_MIDDLE =
    Scale({Pattern::Shrinking, Extent::Height, eased_shrinking_sequence, horizontal_band});
// The left corners step the width, the right corners the height.
const AnimationGenerator& TO_TOP_LEFT = Scale({Pattern::Shrinking, Extent::Width, sixteenths_shrinking, top_left});
const AnimationGenerator& TO_BOTTOM_LEFT =
    Scale({Pattern::Shrinking, Extent::Width, sixteenths_shrinking, bottom_left});
const AnimationGenerator& TO_TOP_RIGHT =
    Scale({Pattern::Shrinking, Extent::Height, sixteenths_shrinking, top_right_by_height});
const AnimationGenerator& TO_BOTTOM_RIGHT =
    Scale({Pattern::Shrinking, Extent::Height, sixteenths_shrinking, bottom_right_by_height});
const AnimationGenerator& MOVE_DOWN_AND_GROW = Move([](int q, const FrameGeometry& g, const MoveGeometry& m) {
    return Point{(g.W - m.f) / 2, trunc_int(q * double(m.dy))};
});
const AnimationGenerator& MOVE_UP_AND_GROW = Move([](int q, const FrameGeometry& g, const MoveGeometry& m) {
    return Point{(g.W - m.f) / 2, trunc_int(g.H - m.fh - q * double(m.dy))};
});
const AnimationGenerator& MOVE_RIGHT_AND_GROW = Move([](int q, const FrameGeometry& g, const MoveGeometry& m) {
    return Point{trunc_int(q * double(m.dx)), vertical_middle(g, m)};
});
const AnimationGenerator& MOVE_LEFT_AND_GROW = Move([](int q, const FrameGeometry& g, const MoveGeometry& m) {
    return Point{trunc_int((g.W - m.f) - q * double(m.dx)), vertical_middle(g, m)};
});
}  // namespace grow_shrink

}  // namespace corvane
