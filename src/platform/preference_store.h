#pragma once
// The preferences file: named text and integer values in an INI-style file,
// one "name=value" line each. Every write replaces the file atomically and
// keeps the lines it does not touch; unreadable lines are ignored on reading.
// A failed write says why and leaves the file as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/result.h"

namespace corvane {

inline constexpr const char* PREFERENCES_FILE_NAME = "preferences.ini";

// config_dir()/preferences.ini.
std::string preferences_file();

// The text of `name`, or nothing when the file or the value is missing.
std::optional<std::string> preference_read_string(const std::string& file, std::string_view name);
Status preference_write_string(const std::string& file, std::string_view name, std::string_view text);

// The number of `name`, or nothing when it is missing or not a 32-bit integer
// (negative values are taken as their two's complement).
std::optional<std::uint32_t> preference_read_number(const std::string& file, std::string_view name);
Status preference_write_number(const std::string& file, std::string_view name, std::uint32_t value);

}  // namespace corvane
