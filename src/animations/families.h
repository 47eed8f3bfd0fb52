#pragma once
// The generators of the animation families; each draws the codes of its
// family, choosing the variant by `call.code`.
#include "animations/composition.h"

namespace corvane {
// Zooms, rotations, flips and the cross-fade: 0, 1, 31, 45 to 48, 60 to 63.
MagickWandPtr zoom_rotate_flip_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut);
// A W x H white frame with `image` enlarged by d pixels in width (and in
// proportion in height), centred and cut to the frame.
MagickWandPtr zoom_canvas(int W, int H, const MagickWand* image, int d);
// Slides, drags, flights and doors: 27 to 30, 39, 40, 69 to 72, 85 to 88, 95 to 98.
MagickWandPtr slide_door_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut);

}  // namespace corvane
