#pragma once
// Text-encoding conversion. Inside the program all text is UTF-8; GBK appears
// only where bytes cross a boundary that needs it (project files, web queries).
#include <cstddef>
#include <string>
#include <string_view>

#include "support/result.h"

namespace corvane {

inline constexpr int ICONV_NO_CONVERTER = -1;   // no converter exists for the pair
inline constexpr int ICONV_OUTPUT_FULL = -2;    // the output did not fit; what fit is kept

// Converts `in_len` bytes from `from` to `to`; characters the target cannot
// hold, and malformed input, are dropped. `out` is zero-filled first and always
// keeps a terminating zero, so at most `out_size` - 1 bytes are produced;
// `*out_len` gets their number. Returns the number of irreversible conversions
// (0 or more), ICONV_NO_CONVERTER or ICONV_OUTPUT_FULL.
int iconvStr(const char* from, const char* to, const char* in, std::size_t in_len, char* out,
             std::size_t out_size, std::size_t* out_len);

// The whole of `text` converted; fails only when no converter exists.
Result<std::string> convert_encoding(const char* from, const char* to, std::string_view text);

// Both converters ship with the C library; a system without them cannot run
// the program, so their absence ends it with a message on standard error.
std::string gbk_to_utf8(std::string_view gbk);
std::string utf8_to_gbk(std::string_view utf8);

bool is_valid_utf8(std::string_view text);
// `text` with its malformed UTF-8 sequences dropped.
std::string valid_utf8(std::string_view text);

}  // namespace corvane
