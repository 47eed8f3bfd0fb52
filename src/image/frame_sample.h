#pragma once
// Sampling a rectangle of a picture at sub-pixel positions onto a whole
// frame: what a slow pan and zoom draws every frame, so that the view moves
// by fractions of a pixel instead of jumping from pixel to pixel.
#include "image/frame.h"

namespace corvane {

// A rectangle in source pixels with fractional corners.
struct SampleRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// Fills all of `target` with the part `rect` of `source`, scaled to the
// target's size with bilinear weights (in 1/128 steps). Positions outside
// the source take its nearest edge pixel. Target and source must not be empty.
void frame_sample(Frame& target, const Frame& source, const SampleRect& rect);

}  // namespace corvane
