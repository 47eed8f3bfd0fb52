#include "animations/animation_run.h"

#include <cstdio>

#include "animations/families.h"

namespace corvane {

namespace {

AnimationGenerator family_generator(Family family) {
    switch (family) {
        case Family::EdgeWipe: return edge_wipe_generator;
        case Family::GrowShrink: return grow_shrink_generator;
        case Family::ShapedReveal: return shaped_reveal_generator;
        case Family::ClockSweep: return clock_sweep_generator;
        case Family::PatternedWipe: return patterned_wipe_generator;
        case Family::SlideDragDoor: return slide_door_generator;
        case Family::ZoomRotateFlipFade: return zoom_rotate_flip_generator;
    }
    return nullptr;
}

}  // namespace

AnimationGenerator generator_of(int code) {
    const CatalogueEntry* entry = catalogue_entry(code);
    if (!entry) return no_animation_generator;
    return family_generator(entry->family);
}

Result<MagickWandPtr> animation_run(const AnimationRequest& request, MagickWandPtr prev, int* countOut) {
    AnimationGenerator generator = generator_of(request.code);
    if (!generator) {
        char message[160];
        std::snprintf(message, sizeof message, "动画“%s”（%d）在此版本中不可用", animation_name_of(request.code).c_str(),
                      request.code);
        return Error{-1, message};
    }
    AnimationCall call{request, {}};
    if (const CatalogueEntry* entry = catalogue_entry(request.code)) {
        call.params = extra_params_of(*entry, request.W, request.H);
    }
    return generator(call, std::move(prev), countOut);
}

}  // namespace corvane
