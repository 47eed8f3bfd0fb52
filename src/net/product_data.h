#pragma once
// The direct way of the product import: the item number of a product page's
// address, the address of the shop's product data, and the picture addresses
// in that data. Two layouts of the data exist; `shopDataUrl` (from the
// start-up reply) says where it lives.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/service_records.h"

namespace corvane {

// Picture types offered by the import dialog (the index is the type).
inline constexpr int PICTURES_MAIN = 0;
inline constexpr int PICTURES_COLOUR = 1;
inline constexpr int PICTURES_MAIN_AND_COLOUR = 2;

// The shop's property number of the colour variants.
inline constexpr std::string_view COLOUR_PROPERTY_ID = "1627207";

// The host of the shop's mobile data service; a `shopDataUrl` naming it uses layout A.
inline constexpr std::string_view SHOP_MOBILE_DATA_HOST = "hws.m.taobao.com";
ProductLayout choose_product_layout(std::string_view shop_data_url);

// The item number behind the first of "?id=", "&id=", "?item_num_id=",
// "&item_num_id=" that occurs at all (in that order of preference), up to the
// next '&' and at most 63 characters; nothing unless it is a number.
std::optional<std::string> extract_item_id(std::string_view address);

// Removes a trailing "_.webp" (any letter case).
void strip_webp_suffix(std::string& address);

// The product data's address. A layout-B template must hold exactly one "%s"
// and no other '%' than "%%" (a literal '%'); anything else is refused, so a
// template from the network never acts as more than a text with one blank.
std::optional<std::string> product_data_address(ProductLayout layout, std::string_view shop_data_url,
                                                std::string_view item_id);

// What the product data says. A refusal is the text to show instead of
// pictures: the shop's own refusal, the product-gone text, or the "not JSON"
// text when `not_json`. A success without data ends the import silently.
struct ProductDataAnswer {
    std::vector<std::string> addresses;  // main pictures first, "_.webp" stripped
    std::optional<std::string> refusal;
    bool not_json = false;
    bool no_data = false;
};

// Reads the shop's answer (UTF-8 JSON) in `layout` for `picture_type`.
ProductDataAnswer read_product_data(std::string_view body, ProductLayout layout, int picture_type);

}  // namespace corvane
