#pragma once
// Selecting and running the generator of a picture's animation code.
#include "animations/composition.h"

namespace corvane {

// The generator that draws a code: the no-animation generator for codes
// without animation (93, 94, 99, any other). Never null.
const AnimationGenerator* generator_of(int code);

// Runs the code's generator with the code's extra parameters. `prev` is
// consumed on every path.
AnimationOutcome animation_run(const AnimationRequest& request, Frame prev, int* countOut);

}  // namespace corvane
