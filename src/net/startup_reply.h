#pragma once
// The start-up service's reply: one line of fields separated by '^'. Fields
// past the tenth are ignored; a missing field leaves its setting unchanged.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/service_records.h"

namespace corvane {

inline constexpr std::string_view STARTUP_STATUS_NEWER = "true";  // a newer version exists
inline constexpr std::string_view STARTUP_STATUS_MUST = "must";   // the user must update
inline constexpr std::size_t SHOP_DATA_URL_MAX = 127;

// Reads the reply's body; the line ending (CR, LF) of every field is dropped.
StartupReply read_startup_reply(std::string_view body);

// The leading decimal integer of `text` after blanks ("12ab" -> 12); 0 when there is none.
int leading_integer(std::string_view text);
// The leading decimal fraction of `text` after blanks, read the same in every locale; 0 when there is none.
double leading_fraction(std::string_view text);

}  // namespace corvane
