#include "model/gbk_json.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "support/encoding.h"

namespace corvane {
namespace {

bool is_ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Calls `visit` for every string value of the tree (object keys are left alone).
void for_each_string(cJSON* item, const std::function<void(cJSON&)>& visit) {
    for (; item; item = item->next) {
        if (cJSON_IsString(item) && item->valuestring) visit(*item);
        if (item->child) for_each_string(item->child, visit);
    }
}

Error out_of_memory() { return Error{ErrorKind::Limit, JSON_OUT_OF_MEMORY}; }

// False when memory ran out (the item keeps its old text).
bool replace_string(cJSON& item, const std::string& text) {
    // cJSON_SetValuestring keeps the old buffer when the new text fits in it.
    return cJSON_SetValuestring(&item, text.c_str()) != nullptr;
}

// The GBK form of `utf8`, or none when a character has no GBK form.
std::optional<std::string> lossless_gbk(std::string_view utf8) {
    if (is_ascii(utf8)) return std::string(utf8);
    std::string gbk = utf8_to_gbk(utf8);
    if (gbk_to_utf8(gbk) != utf8) return std::nullopt;
    return gbk;
}

using JsonText = UniqueHandle<char*, &cJSON_free>;

Result<std::string> print(cJSON& tree) {
    JsonText text(cJSON_Print(&tree));
    if (!text) return out_of_memory();
    return std::string(text.get());
}

std::size_t utf8_sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;  // a stray byte: taken on its own
}

}  // namespace

Result<JsonTree> parse_gbk_json(std::string_view bytes) {
    JsonTree tree(cJSON_ParseWithLength(bytes.data(), bytes.size()));
    if (!tree) return Error{ErrorKind::Format, "not JSON"};
    if (is_valid_utf8(bytes)) return tree;
    bool converted = true;
    for_each_string(tree.get(), [&](cJSON& item) {
        std::string_view gbk = item.valuestring;
        if (converted && !is_ascii(gbk)) converted = replace_string(item, gbk_to_utf8(gbk));
    });
    if (!converted) return out_of_memory();
    return tree;
}

Result<std::string> print_gbk_json(JsonTree tree) {
    Result<std::string> utf8_text = print(*tree.get());
    if (!utf8_text) return utf8_text;
    bool lossless = true;
    bool converted = true;
    for_each_string(tree.get(), [&](cJSON& item) {
        if (!lossless || !converted) return;
        std::optional<std::string> gbk = lossless_gbk(item.valuestring);
        if (gbk)
            converted = replace_string(item, *gbk);
        else
            lossless = false;
    });
    if (!converted) return out_of_memory();
    if (!lossless) return utf8_text;
    Result<std::string> gbk_text = print(*tree.get());
    if (!gbk_text) return gbk_text;
    // A GBK text that happens to be valid UTF-8 would be read back as UTF-8.
    if (*gbk_text != *utf8_text && is_valid_utf8(*gbk_text)) return utf8_text;
    return gbk_text;
}

std::string cut_to_gbk_width(std::string_view utf8, std::size_t width) {
    std::size_t room = width > 0 ? width - 1 : 0;
    // Every character takes at least as many UTF-8 bytes as GBK bytes.
    if (utf8.size() <= room) return std::string(utf8);
    std::size_t used = 0, end = 0;
    while (end < utf8.size()) {
        std::size_t length = std::min(utf8_sequence_length(static_cast<unsigned char>(utf8[end])),
                                      utf8.size() - end);
        std::string_view character = utf8.substr(end, length);
        std::optional<std::string> gbk = length > 1 ? lossless_gbk(character) : std::nullopt;
        std::size_t stored = gbk ? gbk->size() : length;
        if (used + stored > room) break;
        used += stored;
        end += length;
    }
    return std::string(utf8.substr(0, end));
}

}  // namespace corvane
