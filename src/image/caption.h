#pragma once
// Captions rendered for the video: the overlay handed to the animations.
#include "image/wand.h"

namespace corvane {

// A rendered caption: its image and the top-left corner on the canvas.
struct CaptionOverlay {
    MagickWandPtr image;
    double x = 0.0;
    double y = 0.0;
    int outlined = 0;  // 1: outlined text on transparency; 0: a solid box
};

}  // namespace corvane
