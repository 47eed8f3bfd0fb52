/*
 * Turns a shop product address into picture addresses without the service. extract_item_id finds
 * the item number, product_data_address builds the data request from `shopDataUrl`, and
 * read_product_data parses the JSON answer with cJSON, checks its `ret` status texts and walks the
 * layout's paths for main and colour pictures. choose_product_layout picks the layout, and both
 * the address building and the JSON paths depend on it. The parsed tree is owned by JsonTree and
 * freed when read_product_data returns, after the addresses have been copied out as strings.
 */
#include "net/product_data.h"

#include "net/http_header.h"
#include "support/encoding.h"
#include "support/language.h"
#include "support/text.h"
#include "support/unique_handle.h"

#include <array>
#include <cjson/cJSON.h>

namespace corvane {

namespace {

using JsonTree = UniqueHandle<cJSON*, cJSON_Delete>;

inline constexpr std::size_t ITEM_ID_MAX = 63;
inline constexpr std::size_t RET_TEXT_MAX = 1023;

inline constexpr std::array<std::string_view, 3> PRODUCT_GONE_MARKS = {"宝贝不存在", "已被删除", "没有找到宝贝"};
inline constexpr std::string_view PRODUCT_GONE_MESSAGE = N_("宝贝不存在或已被删除！");
inline constexpr std::string_view PRODUCT_DATA_NOT_JSON =
    N_("无法解析宝贝的JSON数据，请检查宝贝地址输入是否正确。");

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A member of an object (names compared without regard to ASCII case), or null.
const cJSON* member(const cJSON* object, const char* name) {
    // A non-object, including null, gives null, so lookups can be chained without checks.
    return cJSON_IsObject(object) ? cJSON_GetObjectItem(object, name) : nullptr;
}

const cJSON* member_path(const cJSON* object, std::initializer_list<const char*> names) {
    // A missing step makes every later step null, so the result is null unless the whole path
    // exists.
    for (const char* name : names) object = member(object, name);
    return object;
}

void append_strings(const cJSON* array, std::vector<std::string>& out) {
    if (!cJSON_IsArray(array)) return;
    const cJSON* element = nullptr;
    cJSON_ArrayForEach(element, array) {
        if (cJSON_IsString(element)) out.emplace_back(element->valuestring);
    }
}

// Each element's `field` of the `values` of the first property whose `id_field` is the colour property.
void append_colour_pictures(const cJSON* properties, const char* id_field, const char* field,
                            std::vector<std::string>& out) {
    if (!cJSON_IsArray(properties)) return;
    const cJSON* property = nullptr;
    cJSON_ArrayForEach(property, properties) {
        const cJSON* id = member(property, id_field);
        // The comparison is of text, through string_view, not of pointers.
        if (!cJSON_IsString(id) || id->valuestring != COLOUR_PROPERTY_ID) continue;
        const cJSON* values = member(property, "values");
        // Only the first colour property counts: once it is found the scan ends, whether or not
        // its `values` held anything.
        if (!cJSON_IsArray(values)) return;
        const cJSON* value = nullptr;
        cJSON_ArrayForEach(value, values) {
            const cJSON* address = member(value, field);
            if (cJSON_IsString(address)) out.emplace_back(address->valuestring);
        }
        return;
    }
}

std::vector<std::string> picture_addresses(const cJSON* data, ProductLayout layout, int picture_type) {
    std::vector<std::string> addresses;
    // A picture type outside the three known ones selects neither kind, giving an empty list.
    bool main = picture_type == PICTURES_MAIN || picture_type == PICTURES_MAIN_AND_COLOUR;
    bool colour = picture_type == PICTURES_COLOUR || picture_type == PICTURES_MAIN_AND_COLOUR;
    if (layout == ProductLayout::A) {
        if (main) append_strings(member_path(data, {"itemInfoModel", "picsPath"}), addresses);
        if (colour) append_colour_pictures(member_path(data, {"skuModel", "skuProps"}), "propId", "imgUrl", addresses);
    } else {
        if (main) append_strings(member_path(data, {"item", "images"}), addresses);
        if (colour) append_colour_pictures(member_path(data, {"skuBase", "props"}), "pid", "image", addresses);
    }
    for (std::string& address : addresses) strip_webp_suffix(address);
    return addresses;
}

}  // namespace

ProductLayout choose_product_layout(std::string_view shop_data_url) {
    // The host is searched for anywhere in the text, not only in its host part.
    return contains(shop_data_url, SHOP_MOBILE_DATA_HOST) ? ProductLayout::A : ProductLayout::B;
}

std::optional<std::string> extract_item_id(std::string_view address) {
    static constexpr std::array<std::string_view, 4> MARKS = {"?id=", "&id=", "?item_num_id=", "&item_num_id="};
    // Marks are tried in this array's order, not by position in the address: for
    // "p?item_num_id=5&id=7" the "&id=" mark wins and gives "7". Only the first mark found is
    // used; a bad number there gives nothing, even if a later mark would fit.
    for (std::string_view mark : MARKS) {
        std::size_t at = address.find(mark);
        if (at == std::string_view::npos) continue;
        std::string_view rest = address.substr(at + mark.size());
        // With no '&', find gives npos and the cut is 63 characters, so a 70-digit number yields
        // its first 63 digits.
        std::string_view id = rest.substr(0, std::min(rest.find('&'), ITEM_ID_MAX));
        if (id.empty() || !is_number(id)) return std::nullopt;
        return std::string(id);
    }
    return std::nullopt;
}

void strip_webp_suffix(std::string& address) {
    static constexpr std::string_view SUFFIX = "_.webp";
    if (ends_with_ignore_case(address, SUFFIX)) address.resize(address.size() - SUFFIX.size());
}

std::optional<std::string> product_data_address(ProductLayout layout, std::string_view shop_data_url,
                                                std::string_view item_id) {
    // Layout A simply appends the number and a closing '&' to the prefix.
    if (layout == ProductLayout::A) return std::string(shop_data_url) + std::string(item_id) + "&";
    std::string address;
    int blanks = 0;
    for (std::size_t i = 0; i < shop_data_url.size(); ++i) {
        char c = shop_data_url[i];
        if (c != '%') {
            address += c;
            continue;
        }
        char next = i + 1 < shop_data_url.size() ? shop_data_url[i + 1] : '\0';
        if (next == '%') {
            address += '%';
        } else if (next == 's' && ++blanks == 1) {
            address += item_id;
        } else {
            // A lone '%' at the end (next is '\0') or before any other character is refused.
            return std::nullopt;
        }
        // Skips the character after '%', which has already been handled.
        ++i;
    }
    if (blanks != 1) return std::nullopt;
    return address;
}

ProductDataAnswer read_product_data(std::string_view body, ProductLayout layout, int picture_type) {
    ProductDataAnswer answer;
    // The body is passed through valid_utf8 before parsing, and this same text is what a refusal
    // shows when `ret` has no string.
    std::string text = valid_utf8(body);
    JsonTree root(cJSON_ParseWithLength(text.data(), text.size()));
    if (!root) {
        answer.not_json = true;
        answer.refusal = translated(PRODUCT_DATA_NOT_JSON);
        return answer;
    }
    std::optional<std::string> last_ret;
    const cJSON* ret = member(root.get(), "ret");
    const cJSON* element = nullptr;
    if (cJSON_IsArray(ret)) {
        cJSON_ArrayForEach(element, ret) {
            if (!cJSON_IsString(element)) continue;
            // The last string seen is kept, capped at RET_TEXT_MAX bytes, so a failure reports the
            // final status text.
            last_ret = cut_text(element->valuestring, RET_TEXT_MAX);
            if (contains(*last_ret, "SUCCESS") || contains(*last_ret, "调用成功")) {
                const cJSON* data = member(root.get(), "data");
                // With `data` missing, member_path yields null and the addresses stay empty;
                // no_data lets the caller end quietly.
                answer.no_data = data == nullptr;
                answer.addresses = picture_addresses(data, layout, picture_type);
                return answer;
            }
        }
    }
    if (!last_ret) {
        // No string in `ret`, or no `ret` array at all: the whole answer text becomes the refusal.
        answer.refusal = text;
    } else {
        bool gone = false;
        // Any of the gone marks in the last status text replaces it with the translated
        // product-gone text.
        for (std::string_view mark : PRODUCT_GONE_MARKS) gone = gone || contains(*last_ret, mark);
        answer.refusal = gone ? translated(PRODUCT_GONE_MESSAGE) : *last_ret;
    }
    return answer;
}

}  // namespace corvane
