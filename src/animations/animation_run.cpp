/*
 * Looks up the code's catalogue entry to derive its extra parameters from the video size, then
 * runs that code's generator. Codes without an entry run the no-animation generator with all-zero
 * parameters.
 */
#include "animations/animation_run.h"

#include <utility>

namespace corvane {

const AnimationGenerator* generator_of(int code) {
    const CatalogueEntry* entry = catalogue_entry(code);
    return entry ? entry->generator : &no_animation_generator();
}

AnimationOutcome animation_run(const AnimationRequest& request, Frame prev, int* countOut) {
    AnimationCall call{request, {}};
    const CatalogueEntry* entry = catalogue_entry(request.code);
    if (entry) call.params = extra_params_of(*entry, request.W, request.H);
    return generator_of(request.code)->run(call, std::move(prev), countOut);
}

}  // namespace corvane
