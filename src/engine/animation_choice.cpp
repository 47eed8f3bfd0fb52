#include "engine/animation_choice.h"

namespace corvane {

bool is_chooser_separator(std::string_view text) { return text.find("---") != std::string_view::npos; }

int animation_code_of_choice(std::string_view text) {
    if (is_chooser_separator(text)) return ANIM_NONE;
    return animation_code_of(text);
}

}  // namespace corvane
