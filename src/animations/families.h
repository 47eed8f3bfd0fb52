#pragma once
// The animations of every family, as the catalogue refers to them: each is a
// row of its family's table drawn by the family's shared machinery.
#include "animations/composition.h"

namespace corvane {

// Edge and centre wipes: a rectangle uncovering the new picture, or a window
// on the old frame closing toward the centre.
namespace edge_wipe {
extern const AnimationGenerator &FROM_LEFT, &FROM_RIGHT, &FROM_TOP, &FROM_BOTTOM, &MIDDLE_TO_SIDES,
    &MIDDLE_TO_TOP_AND_BOTTOM, &CENTRE_TO_EDGES, &FROM_TOP_LEFT, &FROM_TOP_RIGHT, &FROM_BOTTOM_LEFT,
    &FROM_BOTTOM_RIGHT, &EDGES_TO_CENTRE, &SIDES_TO_MIDDLE, &TOP_AND_BOTTOM_TO_MIDDLE;
}

// Shaped reveals: circle, diamond, X and corner rectangles.
namespace shaped_reveal {
extern const AnimationGenerator &CIRCLE_OPENING, &CIRCLE_CLOSING, &DIAMOND_OPENING, &DIAMOND_CLOSING, &X_OPENING,
    &X_CLOSING, &CORNERS_TO_CENTRE, &CENTRE_TO_CORNERS;
}

// Clock sweeps and the windmill.
namespace clock_sweep {
extern const AnimationGenerator &CLOCKWISE_FROM_9, &ANTICLOCKWISE_FROM_9, &CLOCKWISE_FROM_12, &ANTICLOCKWISE_FROM_12,
    &BOTH_WAYS_FROM_12, &WINDMILL;
}

// Patterned wipes: raster steps, blinds, arrows, fans, diagonals and scans.
namespace patterned_wipe {
extern const AnimationGenerator &RASTER_FROM_LEFT, &RASTER_FROM_RIGHT, &RASTER_FROM_TOP, &RASTER_FROM_BOTTOM,
    &BLINDS_FROM_LEFT, &BLINDS_FROM_TOP, &ARROW_FROM_LEFT, &ARROW_FROM_RIGHT, &ARROW_FROM_TOP, &ARROW_FROM_BOTTOM,
    &FAN_FROM_BOTTOM, &FAN_FROM_TOP, &FAN_FROM_LEFT, &FAN_FROM_RIGHT, &DIAGONAL_FROM_TOP_LEFT,
    &DIAGONAL_FROM_BOTTOM_LEFT, &DIAGONAL_FROM_TOP_RIGHT, &DIAGONAL_FROM_BOTTOM_RIGHT, &SCAN_IN, &SCAN_OUT;
}

// Growing and shrinking pictures.
namespace grow_shrink {
extern const AnimationGenerator &FROM_TOP_LEFT, &FROM_BOTTOM_LEFT, &FROM_TOP_RIGHT, &FROM_BOTTOM_RIGHT, &FROM_LEFT,
    &FROM_RIGHT, &FROM_TOP, &FROM_BOTTOM, &FROM_CENTRE, &TO_CENTRE, &TO_VERTICAL_MIDDLE, &TO_HORIZONTAL_MIDDLE,
    &TO_TOP_LEFT, &TO_BOTTOM_LEFT, &TO_TOP_RIGHT, &TO_BOTTOM_RIGHT, &MOVE_DOWN_AND_GROW, &MOVE_UP_AND_GROW,
    &MOVE_RIGHT_AND_GROW, &MOVE_LEFT_AND_GROW;
}

// Zooms, rotations, flips and the cross-fade.
namespace zoom_rotate_flip {
extern const AnimationGenerator &ZOOM_OUT, &ZOOM_IN, &CROSS_FADE, &SPIN_IN_CLOCKWISE, &SPIN_IN_ANTICLOCKWISE,
    &SPIN_OUT_CLOCKWISE, &SPIN_OUT_ANTICLOCKWISE, &FLIP_ABOUT_LEFT, &FLIP_ABOUT_RIGHT, &FLIP_ABOUT_TOP,
    &FLIP_ABOUT_BOTTOM;
}
// A W x H white frame with `image` enlarged by d pixels in width (and in
// proportion in height), centred and cut to the frame.
Result<Frame> zoom_canvas(int W, int H, const Frame& image, int d);

// Slides, drags, flights and doors.
namespace slide_door {
extern const AnimationGenerator &DRAG_FROM_LEFT, &DRAG_FROM_RIGHT, &DRAG_FROM_TOP, &DRAG_FROM_BOTTOM,
    &SLIDE_OUT_RIGHT, &SLIDE_OUT_LEFT, &SLIDE_OUT_DOWN, &SLIDE_OUT_UP, &SLIDE_IN_FROM_LEFT, &SLIDE_IN_FROM_RIGHT,
    &SLIDE_IN_FROM_TOP, &SLIDE_IN_FROM_BOTTOM, &QUARTERS_FLY_IN, &QUARTERS_FLY_OUT, &DOORS_OPEN_SIDEWAYS,
    &DOORS_OPEN_UP_AND_DOWN, &DOORS_CLOSE_SIDEWAYS, &DOORS_CLOSE_UP_AND_DOWN;
}

}  // namespace corvane
