/*
 * Builds the chooser rows once: the no-animation row, then for each group a separator and the
 * group's codes named from the catalogue, making 1 + 24 + 97 = 122 rows. The other functions map
 * row texts back to codes and codes to texts.
 */
#include "engine/animation_choice.h"

#include "animations/catalogue.h"

namespace corvane {
namespace {

// Groups of the chooser list, each in display order.
const std::vector<std::vector<int>> CHOOSER_GROUPS = {
    {31, 0, 1},
    {34, 35, 32, 36, 33, 57},
    {18, 25, 55, 58, 19, 20},
    {2, 26, 56, 59, 3, 4},
    {6, 8, 10, 12},
    {21, 24, 22, 23},
    {41, 42, 43, 44},
    {49, 50},
    {73, 74, 75, 76},
    {51, 52, 53, 54},
    {64, 65},
    {77, 78, 79, 80},
    {5, 7, 9, 11},
    {17, 13, 14, 15, 16},
    {89, 90, 91, 92},
    {81, 82, 83, 84},
    {66, 67, 68},
    {27, 28, 29, 30},
    {85, 86, 87, 88},
    {69, 70, 71, 72},
    {45, 46, 47, 48},
    {37, 38, 39, 40},
    {60, 61, 62, 63},
    {95, 96, 97, 98},
};

}  // namespace

const std::vector<ChooserRow>& animation_chooser_rows() {
    // Built on first call; a function-local static is initialised once, even when first reached
    // from several threads.
    static const std::vector<ChooserRow> rows = [] {
        std::vector<ChooserRow> built;
        built.push_back({NO_ANIMATION_NAME, ANIM_NONE});
        for (const std::vector<int>& group : CHOOSER_GROUPS) {
            built.push_back({CHOOSER_SEPARATOR, std::nullopt});
            // catalogue_entry is dereferenced directly, so every code listed in the groups needs a
            // catalogue entry.
            for (int code : group) built.push_back({catalogue_entry(code)->name, code});
        }
        return built;
    }();
    return rows;
}

// Any text containing "---" counts as a separator, not only CHOOSER_SEPARATOR itself.
bool is_chooser_separator(std::string_view text) { return text.find("---") != std::string_view::npos; }

int animation_code_of_choice(std::string_view text) {
    // A separator stands for no animation rather than being looked up by name.
    if (is_chooser_separator(text)) return ANIM_NONE;
    return animation_code_of(text);
}

std::string animation_choice_text(int code) { return animation_name_of(code); }

}  // namespace corvane
