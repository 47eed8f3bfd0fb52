#pragma once
// A slow pan and zoom through a picture's hold: every still frame shows the
// fitted picture through a view that moves, eased in and out, from a start
// rectangle to an end one. The view never leaves the picture's frame, so no
// edge ever shows, and it moves by fractions of a pixel. Which way it moves
// depends only on the picture's place in the album, so every stream of the
// album (the video, the preview, the frame files) moves it alike.
#include "image/frame.h"
#include "image/frame_sample.h"

namespace corvane {

// The largest zoom of a hold: the view's side is at least the frame's divided by this.
inline constexpr double HOLD_MOTION_MAX_ZOOM = 1.1;

struct HoldMotion {
    SampleRect from;
    SampleRect to;
};

// The motion of the picture at `index` (0-based) of the album's list on a
// width x height frame; neighbouring pictures move differently.
HoldMotion hold_motion_of(int index, int width, int height);

// The view at step `k` of `steps` (0: `from`, `steps`: `to`), eased in and
// out; `from` when there are no steps.
SampleRect hold_view_at(const HoldMotion& motion, int k, int steps);

// A picture and its motion: what a moving hold is drawn from.
struct MovingHold {
    const Frame* picture = nullptr;  // the fitted picture, the frame's size
    HoldMotion motion;

    // The picture seen through the view at step k of `steps`.
    Frame frame_at(int k, int steps) const;
    // The same drawn over every pixel of `frame` (the picture's size).
    void draw_at(Frame& frame, int k, int steps) const;
};

}  // namespace corvane
