#pragma once
// Selecting and running the generator of a picture's animation code.
#include "animations/composition.h"
#include "support/result.h"

namespace corvane {

// The generator that draws a code: `no_animation_generator` for codes
// without animation (93, 94, 99, any other); null for a code whose family
// this build cannot draw.
AnimationGenerator generator_of(int code);

// Runs the code's generator with the code's extra parameters. The value is
// the final frame (null in counting mode or when a sink refused a frame); an
// error when the code cannot be drawn. `prev` is consumed on every path.
Result<MagickWandPtr> animation_run(const AnimationRequest& request, MagickWandPtr prev, int* countOut);

}  // namespace corvane
