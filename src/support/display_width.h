#pragma once
// How wide text is on screen in a CJK interface, counted in columns.
#include <string_view>

namespace corvane {

// Columns UTF-8 `text` takes: two for each wide (East Asian) character, one
// for any other character; a broken byte counts as one.
int display_width(std::string_view text);

}  // namespace corvane
