#pragma once
// JSON texts whose strings are GBK on disk and UTF-8 in memory, as the project
// file keeps them. The bytes are parsed as they are and each string value is
// converted on its own: converting the whole text first would break on a GBK
// trail byte 0x5C, which the printer escapes as "\\".
#include <cjson/cJSON.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "support/result.h"
#include "support/unique_handle.h"

namespace corvane {

using JsonTree = UniqueHandle<cJSON*, cJSON_Delete>;

// What a tree that could not be made or printed for want of memory says.
inline constexpr const char* JSON_OUT_OF_MEMORY = "内存不足";

// The tree of `bytes` with every string value in UTF-8: taken as UTF-8 when
// the whole text is valid UTF-8, else converted from GBK. Format when the
// text is not JSON; Limit (JSON_OUT_OF_MEMORY) when memory ran out.
Result<JsonTree> parse_gbk_json(std::string_view bytes);

// `tree` (string values in UTF-8) printed by the formatted printer with its
// string values in GBK. The text stays UTF-8 when some value has no GBK form,
// or when its GBK bytes would read back as UTF-8. Limit (JSON_OUT_OF_MEMORY)
// when memory ran out.
Result<std::string> print_gbk_json(JsonTree tree);

// The longest leading part of `utf8`, on a character boundary, that fits a
// field of `width` bytes (terminating zero included) when stored as GBK. A
// character without a GBK form counts with its UTF-8 length.
std::string cut_to_gbk_width(std::string_view utf8, std::size_t width);

}  // namespace corvane
