#include "support/display_width.h"

#include <cstddef>

namespace corvane {

namespace {

// The next code point of UTF-8 text; a broken byte counts as one character.
char32_t next_code_point(std::string_view text, std::size_t& i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xe ? 3 : (byte >> 3) == 0x1e ? 4 : 1;
    if (i + static_cast<std::size_t>(length) > text.size()) length = 1;
    char32_t cp = length == 1 ? byte : byte & (0x7f >> length);
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    i += static_cast<std::size_t>(length);
    return cp;
}

// East Asian wide and full-width characters: the scripts and symbol blocks a
// list in a CJK interface shows two columns wide.
bool is_wide(char32_t cp) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range WIDE[] = {
        {0x1100, 0x115f},   {0x2e80, 0x303e},   {0x3041, 0x33ff},   {0x3400, 0x4dbf}, {0x4e00, 0x9fff},
        {0xa000, 0xa4cf},   {0xac00, 0xd7a3},   {0xf900, 0xfaff},   {0xfe30, 0xfe4f}, {0xff00, 0xff60},
        {0xffe0, 0xffe6},   {0x1f300, 0x1f64f}, {0x20000, 0x3fffd},
    };
    for (const Range& r : WIDE)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

}  // namespace

int display_width(std::string_view text) {
    int columns = 0;
    for (std::size_t i = 0; i < text.size();) columns += is_wide(next_code_point(text, i)) ? 2 : 1;
    return columns;
}

}  // namespace corvane
