// Slides, drags, flights and doors: pictures move without scaling; every
// frame is made of crops and placements.
#include <utility>

#include "animations/families.h"

namespace corvane {

namespace {

// ---------------------------------------------------------------- drag out

// The new picture enters from one side and pushes the old frame out of the
// other: a crop of each at the value v of the growing sequence.
struct DragRow {
    int code;
    bool vertical;
    // Paints step v onto a black frame.
    void (*paint)(MagickWand* frame, MagickWand* old, const MagickWand* picture, int W, int H, int v);
};

const DragRow DRAG_ROWS[] = {
    {27, false,
     [](MagickWand* f, MagickWand* old, const MagickWand* pic, int W, int H, int x) {
         place_region(f, pic, W - x, 0, x, H, 0, 0);
         place_image(f, old, x, 0);
     }},
    {28, false,
     [](MagickWand* f, MagickWand* old, const MagickWand* pic, int W, int H, int x) {
         place_region(f, old, x, 0, W - x, H, 0, 0);
         place_region(f, pic, 0, 0, x, H, W - x, 0);
     }},
    {29, true,
     [](MagickWand* f, MagickWand* old, const MagickWand* pic, int W, int H, int y) {
         place_region(f, pic, 0, H - y, W, y, 0, 0);
         place_image(f, old, 0, y);
     }},
    {30, true,
     [](MagickWand* f, MagickWand* old, const MagickWand* pic, int W, int H, int y) {
         place_region(f, old, 0, y, W, H - y, 0, 0);
         place_region(f, pic, 0, 0, W, y, 0, H - y);
     }},
};

MagickWandPtr drag_out(const AnimationCall& call, MagickWandPtr prev, int* countOut, const DragRow& row) {
    const std::vector<int> values = growing_sequence(row.vertical ? call.H : call.W, call.params.step);
    return run_per_frame(call, std::move(prev), static_cast<int>(values.size()), countOut, FrameBase::Black,
                         [&](MagickWand* frame, MagickWand* old, int step) {
                             row.paint(frame, old, call.canvas, call.W, call.H, values[static_cast<size_t>(step)]);
                         });
}

// ------------------------------------------------------- slide out and in

// Where a moving picture stands after k steps of size d.
struct SlideRow {
    int code;
    bool vertical;
    bool slidesIn;  // the new picture slides in over the old frame; else the old frame slides off
    int (*x)(int W, int kd);
    int (*y)(int H, int kd);
};

int at_zero(int, int) { return 0; }

const SlideRow SLIDE_ROWS[] = {
    {69, false, false, [](int W, int kd) { return W - kd; }, at_zero},
    {70, false, false, [](int W, int kd) { return kd - W; }, at_zero},
    {71, true, false, at_zero, [](int H, int kd) { return H - kd; }},
    {72, true, false, at_zero, [](int H, int kd) { return kd - H; }},
    {85, false, true, [](int W, int kd) { return kd - W; }, at_zero},
    {86, false, true, [](int W, int kd) { return W - kd; }, at_zero},
    {87, true, true, at_zero, [](int H, int kd) { return kd - H; }},
    {88, true, true, at_zero, [](int H, int kd) { return H - kd; }},
};

MagickWandPtr slide(const AnimationCall& call, MagickWandPtr prev, int* countOut, const SlideRow& row) {
    const int extent = row.vertical ? call.H : call.W;
    const int d = even_step(extent / 17);
    if (d <= 0) return nullptr;
    const int count = steps_covering(extent, d);
    auto position = [&](int k) { return std::pair{row.x(call.W, k * d), row.y(call.H, k * d)}; };
    if (row.slidesIn) {
        // i = 1 .. count - 1 on the accumulating canvas; i = count is the new picture.
        return run_accumulating(call, std::move(prev), count, countOut, [&](MagickWand* frame, int step) {
            auto [x, y] = position(step + 1);
            place_image(frame, call.canvas, x, y);
        });
    }
    // k = n .. 1 over fresh copies; k = 0 is the new picture: n + 1 frames.
    const int n = count - 1;
    return run_fresh(call, std::move(prev), n + 1, countOut, [&](MagickWand* frame, MagickWand* old, int step) {
        auto [x, y] = position(n - step);
        place_image(frame, old, x, y);
    });
}

// ---------------------------------------------------------- flying quarters

// Places the four quarter pieces of `picture` for the width w: the pieces
// next to the centre lines, at the frame's corners.
void place_quarters(MagickWand* frame, const MagickWand* picture, const AnimationCall& call, int w) {
    const int W = call.W, H = call.H;
    const int hw = W / 2, cy = H / 2;
    const double v = frame_geometry(call).times_r(w);
    const int h = static_cast<int>(v);
    const int yTop = static_cast<int>(cy - v);
    const int yBottom = static_cast<int>(H - static_cast<double>(static_cast<float>(v)));
    place_region(frame, picture, hw - w, yTop, w, h, 0, 0);
    place_region(frame, picture, hw - w, cy, w, h, 0, yBottom);
    place_region(frame, picture, hw, yTop, w, h, W - w, 0);
    place_region(frame, picture, hw, cy, w, h, W - w, yBottom);
}

MagickWandPtr fly_quarters(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    int c = call.params.step;
    if (c % 2 != 0) c = (c < 3) ? c + 1 : c - 1;
    if (c <= 0) return nullptr;
    const int count = steps_covering(call.W, 2 * c);
    if (call.code == 39) {
        // The new picture's quarters fly in from the corners until they meet.
        return run_accumulating(call, std::move(prev), count, countOut, [&](MagickWand* frame, int step) {
            place_quarters(frame, call.canvas, call, (step + 1) * c);
        });
    }
    // The old frame's quarters fly out to the corners.
    return run_fresh(call, std::move(prev), count, countOut, [&](MagickWand* frame, MagickWand* old, int step) {
        place_quarters(frame, old, call, (count - 1 - step) * c);
    });
}

// -------------------------------------------------------------------- doors

// Places the two door panels of width w (the strips next to the seam).
void place_doors(MagickWand* frame, const MagickWand* picture, const AnimationCall& call, bool splitWidth, int w) {
    const int W = call.W, H = call.H;
    if (splitWidth) {
        const int hw = W / 2;
        place_region(frame, picture, hw - w, 0, w, H, 0, 0);
        place_region(frame, picture, hw, 0, w, H, W - w, 0);
    } else {
        const int hh = H / 2;
        place_region(frame, picture, 0, hh - w, W, w, 0, 0);
        place_region(frame, picture, 0, hh, W, w, 0, H - w);
    }
}

MagickWandPtr doors(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    const bool splitWidth = call.code == 95 || call.code == 97;
    const bool opening = call.code == 95 || call.code == 96;
    const int extent = splitWidth ? call.W : call.H;
    const int half = extent / 2;
    const int e = even_step(half / 15);
    if (e <= 0) return nullptr;
    const int count = steps_covering(extent, 2 * e);
    if (opening) {
        // k = n .. 1: the old picture's halves slide apart; n + 1 frames.
        const int n = count - 1;
        return run_fresh(call, std::move(prev), n + 1, countOut, [&](MagickWand* frame, MagickWand* old, int step) {
            place_doors(frame, old, call, splitWidth, (n - step) * e);
        });
    }
    // i = 1 .. count - 1: the new picture's halves close in from the sides.
    return run_accumulating(call, std::move(prev), count, countOut, [&](MagickWand* frame, int step) {
        place_doors(frame, call.canvas, call, splitWidth, (step + 1) * e);
    });
}

}  // namespace

MagickWandPtr slide_door_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    if (const DragRow* row = variant_of(DRAG_ROWS, call.code)) return drag_out(call, std::move(prev), countOut, *row);
    if (const SlideRow* row = variant_of(SLIDE_ROWS, call.code)) return slide(call, std::move(prev), countOut, *row);
    if (call.code == 39 || call.code == 40) return fly_quarters(call, std::move(prev), countOut);
    return doors(call, std::move(prev), countOut);
}

}  // namespace corvane
