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
struct RevealVariant {
    int code;
    Extent extent;
    RectOf revealed;
};

const RevealVariant REVEALS[] = {
    {21, Extent::Width, left_band},
    {24, Extent::Width, right_band},
    {22, Extent::Height, top_band},
    {23, Extent::Height, bottom_band},
    {19, Extent::Width, vertical_middle_band},
    {20, Extent::Height, horizontal_middle_band},
    {18, Extent::Width, centred_box},
    {6, Extent::Width, top_left_box},
    {10, Extent::Width, top_right_box},
    {8, Extent::Width, bottom_left_box},
    {12, Extent::Width, bottom_right_box},
};

// Fresh frame: the old frame stays visible inside the window K(e), e shrinking to 0.
struct ClosingVariant {
    int code;
    Extent extent;
    bool pixelTail;  // the window narrows to one pixel before it closes
    RectOf window;
};

const ClosingVariant CLOSINGS[] = {
    {2, Extent::Width, false, centred_box},
    {3, Extent::Width, true, vertical_middle_band},
    {4, Extent::Height, true, horizontal_middle_band},
};

MagickWandPtr wipe_reveal(const RevealVariant& variant, const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    const FrameGeometry g = frame_geometry(call);
    const std::vector<int> values = growing_sequence(g.extent(variant.extent), call.params.step);
    return run_accumulating(call, std::move(prev), static_cast<int>(values.size()), countOut,
                            [&](MagickWand* frame, int step) {
                                const FrameRect r = variant.revealed(values[static_cast<size_t>(step)], g);
                                compose_region(frame, call.canvas, r.x, r.y, r.w, r.h);
                            });
}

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

MagickWandPtr wipe_to_centre(const ClosingVariant& variant, const AnimationCall& call, MagickWandPtr prev,
                             int* countOut) {
    const FrameGeometry g = frame_geometry(call);
    const int L = g.extent(variant.extent);
    const int s = call.params.step;
    const std::vector<int> values = variant.pixelTail ? shrinking_sequence_with_tail(L, s) : shrinking_sequence(L, s);
    // Cropping a region of the whole old frame gives the same pixels as
    // cropping the old frame smaller in place, frame after frame.
    return run_fresh(call, std::move(prev), static_cast<int>(values.size()), countOut,
                     [&](MagickWand* frame, MagickWand* old, int step) {
                         const FrameRect k = variant.window(values[static_cast<size_t>(step)], g);
                         compose_region(frame, old, k.x, k.y, k.w, k.h);
                     });
}

}  // namespace

MagickWandPtr edge_wipe_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    if (const RevealVariant* variant = variant_of(REVEALS, call.code))
        return wipe_reveal(*variant, call, std::move(prev), countOut);
    if (const ClosingVariant* variant = variant_of(CLOSINGS, call.code))
        return wipe_to_centre(*variant, call, std::move(prev), countOut);
    return nullptr;
}

}  // namespace corvane
