#pragma once
// The generators of the animation families; each draws the codes of its
// family, choosing the variant by `call.code`.
#include "animations/composition.h"

namespace corvane {

// Edge and centre wipes: 2, 3, 4, 6, 8, 10, 12, 18 to 24.
MagickWandPtr edge_wipe_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut);
// Growing and shrinking pictures: 5, 7, 9, 11, 13 to 17, 66 to 68, 81 to 84, 89 to 92.
MagickWandPtr grow_shrink_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut);
// Shaped reveals: circle 25, 26; diamond 55, 56; X 58, 59; corners 37, 38.
MagickWandPtr shaped_reveal_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut);
// Clock sweeps and windmill: 32 to 36, 57.
MagickWandPtr clock_sweep_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut);
// Patterned wipes: raster 41 to 44, blinds 49, 50, diagonals 51 to 54, scans 64, 65, arrows 73 to 76, fans 77 to 80.
MagickWandPtr patterned_wipe_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut);
// Zooms, rotations, flips and the cross-fade: 0, 1, 31, 45 to 48, 60 to 63.
MagickWandPtr zoom_rotate_flip_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut);
// A W x H white frame with `image` enlarged by d pixels in width (and in
// proportion in height), centred and cut to the frame.
MagickWandPtr zoom_canvas(int W, int H, const MagickWand* image, int d);
// Slides, drags, flights and doors: 27 to 30, 39, 40, 69 to 72, 85 to 88, 95 to 98.
MagickWandPtr slide_door_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut);

}  // namespace corvane
