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
    bool vertical;
    // Paints step v onto a black frame.
    void (*paint)(Frame& frame, const Frame& old, const Frame& picture, int W, int H, int v);
};

AnimationOutcome drag_out(const DragRow& row, const AnimationCall& call, Frame prev, int* countOut) {
    const std::vector<int> values = growing_sequence(row.vertical ? call.H : call.W, call.params.step);
    return run_per_frame(call, std::move(prev), static_cast<int>(values.size()), countOut, FrameBase::Black,
                         [&](Frame& frame, Frame& old, int step) {
                             row.paint(frame, old, *call.canvas, call.W, call.H, values[static_cast<size_t>(step)]);
                             return Status();
                         });
}

// ------------------------------------------------------- slide out and in

// Where a moving picture stands after k steps of size d.
struct SlideRow {
    bool vertical;
    bool slidesIn;  // the new picture slides in over the old frame; else the old frame slides off
    int (*x)(int W, int kd);
    int (*y)(int H, int kd);
};

int at_zero(int, int) { return 0; }
int from_far_end(int extent, int kd) { return extent - kd; }
int from_near_end(int extent, int kd) { return kd - extent; }

AnimationOutcome slide(const SlideRow& row, const AnimationCall& call, Frame prev, int* countOut) {
    const int extent = row.vertical ? call.H : call.W;
    const int d = even_step(extent / 17);
    if (d <= 0) return refused_steps(call);
    const int count = steps_covering(extent, d);
    auto position = [&](int k) { return std::pair{row.x(call.W, k * d), row.y(call.H, k * d)}; };
    if (row.slidesIn) {
        // i = 1 .. count - 1 on the accumulating canvas; i = count is the new picture.
        return run_accumulating(call, std::move(prev), count, countOut, [&](Frame& frame, int step) {
            auto [x, y] = position(step + 1);
            frame_place(frame, x, y, *call.canvas);
            return Status();
        });
    }
    // k = n .. 1 over fresh copies; k = 0 is the new picture: n + 1 frames.
    const int n = count - 1;
    return run_fresh(call, std::move(prev), n + 1, countOut, [&](Frame& frame, Frame& old, int step) {
        auto [x, y] = position(n - step);
        frame_place(frame, x, y, old);
        return Status();
    });
}

// ---------------------------------------------------------- flying quarters

// Places the four quarter pieces of `picture` for the width w: the pieces
// next to the centre lines, at the frame's corners.
void place_quarters(Frame& frame, const Frame& picture, const AnimationCall& call, int w) {
    const int W = call.W, H = call.H;
    const int hw = W / 2, cy = H / 2;
    const double v = frame_geometry(call).times_r(w);
    const int h = static_cast<int>(v);
    const int yTop = static_cast<int>(cy - v);
    const int yBottom = static_cast<int>(H - static_cast<double>(static_cast<float>(v)));
    struct Piece {
        int sx, sy;  // where it is cut from
        int dx, dy;  // where it goes
    };
    const Piece pieces[] = {
        {hw - w, yTop, 0, 0}, {hw - w, cy, 0, yBottom}, {hw, yTop, W - w, 0}, {hw, cy, W - w, yBottom}};
    for (const Piece& piece : pieces) place_region(frame, picture, piece.sx, piece.sy, w, h, piece.dx, piece.dy);
}

enum class Flight { In, Out };

AnimationOutcome fly_quarters(const Flight& flight, const AnimationCall& call, Frame prev, int* countOut) {
    int c = call.params.step;
    if (c % 2 != 0) c = (c < 3) ? c + 1 : c - 1;
    if (c <= 0) return refused_steps(call);
    const int count = steps_covering(call.W, 2 * c);
    if (flight == Flight::In) {
        // The new picture's quarters fly in from the corners until they meet.
        return run_accumulating(call, std::move(prev), count, countOut, [&](Frame& frame, int step) {
            place_quarters(frame, *call.canvas, call, (step + 1) * c);
            return Status();
        });
    }
    // The old frame's quarters fly out to the corners.
    return run_fresh(call, std::move(prev), count, countOut, [&](Frame& frame, Frame& old, int step) {
        place_quarters(frame, old, call, (count - 1 - step) * c);
        return Status();
    });
}

// -------------------------------------------------------------------- doors

// Places the two door panels of width w (the strips next to the seam).
Status place_doors(Frame& frame, const Frame& picture, const AnimationCall& call, bool splitWidth, int w) {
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
    return {};
}

struct DoorRow {
    bool splitWidth;  // the seam runs down the middle; else across it
    bool opening;     // the old picture's halves slide apart; else the new picture's close in
};

AnimationOutcome doors(const DoorRow& row, const AnimationCall& call, Frame prev, int* countOut) {
    const int extent = row.splitWidth ? call.W : call.H;
    const int half = extent / 2;
    const int e = even_step(half / 15);
    if (e <= 0) return refused_steps(call);
    const int count = steps_covering(extent, 2 * e);
    if (row.opening) {
        // k = n .. 1: the old picture's halves slide apart; n + 1 frames.
        const int n = count - 1;
        return run_fresh(call, std::move(prev), n + 1, countOut, [&](Frame& frame, Frame& old, int step) {
            return place_doors(frame, old, call, row.splitWidth, (n - step) * e);
        });
    }
    // i = 1 .. count - 1: the new picture's halves close in from the sides.
    return run_accumulating(call, std::move(prev), count, countOut, [&](Frame& frame, int step) {
        return place_doors(frame, *call.canvas, call, row.splitWidth, (step + 1) * e);
    });
}

using Drag = TableGenerator<DragRow, drag_out>;
using Slide = TableGenerator<SlideRow, slide>;
using Quarters = TableGenerator<Flight, fly_quarters>;
using Doors = TableGenerator<DoorRow, doors>;

}  // namespace

namespace slide_door {
const AnimationGenerator& DRAG_FROM_LEFT =
    Drag({false, [](Frame& f, const Frame& old, const Frame& pic, int W, int H, int x) {
              place_region(f, pic, W - x, 0, x, H, 0, 0);
              frame_place(f, x, 0, old);
          }});
const AnimationGenerator& DRAG_FROM_RIGHT =
    Drag({false, [](Frame& f, const Frame& old, const Frame& pic, int W, int H, int x) {
              place_region(f, old, x, 0, W - x, H, 0, 0);
              place_region(f, pic, 0, 0, x, H, W - x, 0);
          }});
const AnimationGenerator& DRAG_FROM_TOP =
    Drag({true, [](Frame& f, const Frame& old, const Frame& pic, int W, int H, int y) {
              place_region(f, pic, 0, H - y, W, y, 0, 0);
              frame_place(f, 0, y, old);
          }});
const AnimationGenerator& DRAG_FROM_BOTTOM =
    Drag({true, [](Frame& f, const Frame& old, const Frame& pic, int W, int H, int y) {
              place_region(f, old, 0, y, W, H - y, 0, 0);
              place_region(f, pic, 0, 0, W, y, 0, H - y);
          }});
const AnimationGenerator& SLIDE_OUT_RIGHT = Slide({false, false, from_far_end, at_zero});
const AnimationGenerator& SLIDE_OUT_LEFT = Slide({false, false, from_near_end, at_zero});
const AnimationGenerator& SLIDE_OUT_DOWN = Slide({true, false, at_zero, from_far_end});
const AnimationGenerator& SLIDE_OUT_UP = Slide({true, false, at_zero, from_near_end});
const AnimationGenerator& SLIDE_IN_FROM_LEFT = Slide({false, true, from_near_end, at_zero});
const AnimationGenerator& SLIDE_IN_FROM_RIGHT = Slide({false, true, from_far_end, at_zero});
const AnimationGenerator& SLIDE_IN_FROM_TOP = Slide({true, true, at_zero, from_near_end});
const AnimationGenerator& SLIDE_IN_FROM_BOTTOM = Slide({true, true, at_zero, from_far_end});
const AnimationGenerator& QUARTERS_FLY_IN = Quarters(Flight::In);
const AnimationGenerator& QUARTERS_FLY_OUT = Quarters(Flight::Out);
const AnimationGenerator& DOORS_OPEN_SIDEWAYS = Doors({true, true});
const AnimationGenerator& DOORS_OPEN_UP_AND_DOWN = Doors({false, true});
const AnimationGenerator& DOORS_CLOSE_SIDEWAYS = Doors({true, false});
const AnimationGenerator& DOORS_CLOSE_UP_AND_DOWN = Doors({false, false});
}  // namespace slide_door

}  // namespace corvane
