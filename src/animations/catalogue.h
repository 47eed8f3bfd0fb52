#pragma once
// The animation catalogue: code <-> name, the family that draws each code,
// and its extra parameters.
#include <string>
#include <string_view>
#include <vector>

#include "model/album.h"

namespace corvane {

// Codes drawn when an animation is picked at random (93, 94 and the doors
// 95..98 are never drawn).
inline constexpr int RANDOM_ANIMATION_FIRST = 0;
inline constexpr int RANDOM_ANIMATION_LAST = 92;

// Codes 0..98 may have an entry; every other code means no animation.
inline constexpr int LAST_ANIMATION_CODE = 98;
constexpr bool within_catalogue_codes(int code) { return code >= 0 && code <= LAST_ANIMATION_CODE; }

class AnimationGenerator;

// How the extra parameters of a code follow from the video size.
enum class ParamRule {
    None,
    WidthOver16,   // W/16
    HeightOver16,  // H/16
    WidthOver17,   // W/17
    WidthOver32,   // W/32
    Constant,      // the entry's constant
    ZoomSteps,     // the entry's constant (20) and trunc(W x 0.02)
    Angle,         // the entry's angle, in degrees per step
};

struct CatalogueEntry {
    int code;
    const char* name;
    const AnimationGenerator* generator;  // the family's animation that draws the code
    ParamRule rule;
    int constant = 0;
    double angle = 0.0;
};

// The extra parameters handed to a generator.
struct ExtraParams {
    int step = 0;        // W/16, H/16, W/17, W/32 or the constant
    int second = 0;      // trunc(W x 0.02) of the zooms
    double angle = 0.0;  // degrees per step of the sweeps and the windmill
};

// The 97 entries in increasing code order.
const std::vector<CatalogueEntry>& animation_catalogue();

// The entry of a code, or none for codes without animation (93, 94, 99, any other).
const CatalogueEntry* catalogue_entry(int code);

// The catalogue name of a code, or "无动画".
std::string animation_name_of(int code);

// The code of a catalogue name; 99 when the name is not found ("无动画" included).
int animation_code_of(std::string_view name);

ExtraParams extra_params_of(const CatalogueEntry& entry, int W, int H);

}  // namespace corvane
