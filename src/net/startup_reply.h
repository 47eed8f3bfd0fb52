#pragma once
// The start-up service's reply: one line of fields separated by '^'. Fields
// past the tenth are ignored; a missing field leaves its setting unchanged.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::string_view STARTUP_STATUS_NEWER = "true";  // a newer version exists
inline constexpr std::string_view STARTUP_STATUS_MUST = "must";   // the user must update
inline constexpr std::size_t SHOP_DATA_URL_MAX = 127;

struct StartupReply {
    std::string status;                 // field 0, compared exactly
    std::optional<int> importMode;      // field 2 (a text that is no number gives 0)
    std::optional<std::string> shopDataUrl;  // field 3, cut to SHOP_DATA_URL_MAX bytes
    std::optional<int> dialogMode;      // field 4
    // Fields 5 to 9 (bottom-centre, left, right, top, bottom), present only
    // when field 9 arrived. Ordered here as the album's caption margins:
    // bottom, top, right, left, bottom-centre.
    std::optional<std::array<float, 5>> margins;
};

// Reads the reply's body; the line ending (CR, LF) of every field is dropped.
StartupReply read_startup_reply(std::string_view body);

// The leading decimal integer of `text` after blanks ("12ab" -> 12); 0 when there is none.
int leading_integer(std::string_view text);
// The leading decimal fraction of `text` after blanks, read the same in every locale; 0 when there is none.
double leading_fraction(std::string_view text);

}  // namespace corvane
