#pragma once
// What the animation chooser lists offer and what a chosen row means.
#include <string>
#include <string_view>
#include <vector>

#include "animations/catalogue.h"

namespace corvane {

// A separator row of a chooser list, or a text shown while one is chosen.
bool is_chooser_separator(std::string_view text);

// The code a chooser row's text stands for: the catalogue name's code, and
// ANIM_NONE for "无动画", a separator or a text that names no animation.
int animation_code_of_choice(std::string_view text);

}  // namespace corvane
