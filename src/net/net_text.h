#pragma once
// printf into a std::string, for the client's failure texts.
#include <string>

namespace corvane {

std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace corvane
