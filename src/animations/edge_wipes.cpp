// Rectangular wipes: the new picture is uncovered through a rectangle growing
// from an edge, a corner or the centre, or the old frame stays visible in a
// window closing toward the centre. Every frame is a crop composed in place.
#include <utility>
#include <vector>

#include "animations/families.h"

namespace corvane {

namespace {

using RectOf = FrameRect (*)(int v, const FrameGeometry& g);

// Accumulating: the new picture inside R(v) is composed onto the old frame, v growing over the extent.
struct RevealVariant {
    int code;
    Extent extent;
    RectOf revealed;
};

const RevealVariant REVEALS[] = {
    {21, Extent::Width, [](int x, const FrameGeometry& g) { return FrameRect{0, 0, x, g.H}; }},
    {24, Extent::Width, [](int x, const FrameGeometry& g) { return FrameRect{g.W - x, 0, x, g.H}; }},
    {22, Extent::Height, [](int y, const FrameGeometry& g) { return FrameRect{0, 0, g.W, y}; }},
    {23, Extent::Height, [](int y, const FrameGeometry& g) { return FrameRect{0, g.H - y, g.W, y}; }},
    {19, Extent::Width, [](int x, const FrameGeometry& g) { return FrameRect{(g.W - x) / 2, 0, x, g.H}; }},
    {20, Extent::Height, [](int y, const FrameGeometry& g) { return FrameRect{0, (g.H - y) / 2, g.W, y}; }},
    {18, Extent::Width,
     [](int x, const FrameGeometry& g) {
         return FrameRect{(g.W - x) / 2, trunc_int((g.H - g.times_r(x)) * 0.5), x, trunc_int(g.times_r(x))};
     }},
    {6, Extent::Width, [](int x, const FrameGeometry& g) { return FrameRect{0, 0, x, trunc_int(g.times_r(x))}; }},
    {10, Extent::Width,
     [](int x, const FrameGeometry& g) { return FrameRect{g.W - x, 0, x, trunc_int(g.times_r(x))}; }},
    // The bottom corners add 0.1 before truncating, to the height and to the top alike.
    {8, Extent::Width,
     [](int x, const FrameGeometry& g) {
         return FrameRect{0, trunc_int(g.H - g.times_r(x) + 0.1), x, trunc_int(g.times_r(x) + 0.1)};
     }},
    {12, Extent::Width,
     [](int x, const FrameGeometry& g) {
         return FrameRect{g.W - x, trunc_int(g.H - g.times_r(x) + 0.1), x, trunc_int(g.times_r(x) + 0.1)};
     }},
};

// Fresh frame: the old frame stays visible inside the window K(e), e shrinking to 0.
struct ClosingVariant {
    int code;
    Extent extent;
    bool pixelTail;  // the window narrows to one pixel before it closes
    RectOf window;
};

const ClosingVariant CLOSINGS[] = {
    {2, Extent::Width, false,
     [](int e, const FrameGeometry& g) {
         return FrameRect{(g.W - e) / 2, trunc_int((g.H - g.times_r(e)) * 0.5), e, trunc_int(g.times_r(e))};
     }},
    {3, Extent::Width, true, [](int e, const FrameGeometry& g) { return FrameRect{(g.W - e) / 2, 0, e, g.H}; }},
    {4, Extent::Height, true, [](int e, const FrameGeometry& g) { return FrameRect{0, (g.H - e) / 2, g.W, e}; }},
};

MagickWandPtr wipe_reveal(const RevealVariant& variant, const AnimationCall& call, MagickWandPtr prev,
                          int* countOut) {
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
    const std::vector<int> values =
        variant.pixelTail ? shrinking_sequence_with_tail(L, s) : shrinking_sequence(L, s);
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
    for (const RevealVariant& variant : REVEALS) {
        if (variant.code == call.code) return wipe_reveal(variant, call, std::move(prev), countOut);
    }
    for (const ClosingVariant& variant : CLOSINGS) {
        if (variant.code == call.code) return wipe_to_centre(variant, call, std::move(prev), countOut);
    }
    return nullptr;
}

}  // namespace corvane
