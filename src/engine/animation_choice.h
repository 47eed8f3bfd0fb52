#pragma once
// What the animation chooser lists offer and what a chosen row means.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/album.h"  // ANIM_NONE
#include "support/language.h"

namespace corvane {

inline constexpr const char* CHOOSER_SEPARATOR = "--------------------";

// One row of the chooser lists: an animation's name with its code, or a separator (code none).
struct ChooserRow {
    std::string text;
    std::optional<int> code;
};

// The 122 rows: "无动画", a separator, then 24 groups separated by separator rows.
const std::vector<ChooserRow>& animation_chooser_rows();

// A separator row of a chooser list, or a text shown while one is chosen.
bool is_chooser_separator(std::string_view text);

// The code a chooser row's text stands for: the catalogue name's code, and
// ANIM_NONE for "无动画", a separator or a text that names no animation.
int animation_code_of_choice(std::string_view text);

// The row's text that stands for a code: the animation's name, or "无动画".
std::string animation_choice_text(int code);

}  // namespace corvane
