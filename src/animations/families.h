#pragma once
// The generators of the animation families; each draws the codes of its
// family, choosing the variant by `call.code`.
#include "animations/composition.h"

namespace corvane {

}  // namespace corvane
