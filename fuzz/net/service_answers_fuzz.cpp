// Feeds one answer of the maker's services or of a shop to the reader it
// belongs to. Input: one selector byte, then the answer's bytes. Every reader
// must keep its promises on any input: addresses it hands on are downloadable
// ones or text the client refuses, music names stay plain file names, a
// layout-B template gives an address with the item number in place of its
// one blank.
#include "net/music_library.h"
#include "net/product_data.h"
#include "net/product_import.h"
#include "net/startup_reply.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace corvane;

void check_product_data(std::string_view answer, uint8_t selector) {
    ProductLayout layout = (selector & 1) ? ProductLayout::A : ProductLayout::B;
    int type = (selector >> 1) % 3;
    ProductDataAnswer data = read_product_data(answer, layout, type);
    if (data.refusal && (!data.addresses.empty() || data.no_data)) __builtin_trap();
    for (const std::string& address : data.addresses) {
        if (address.size() >= 6 && address.substr(address.size() - 6) == "_.webp") __builtin_trap();
    }
}

void check_music_list(std::string_view answer) {
    for (const MusicLibraryEntry& entry : read_music_list(answer)) {
        if (!is_plain_music_file_name(entry.name) || entry.size < 0) __builtin_trap();
        if (entry.name.find('/') != std::string::npos || entry.name == "..") __builtin_trap();
    }
}

void check_startup_reply(std::string_view answer) {
    StartupReply reply = read_startup_reply(answer);
    if (reply.shopDataUrl && reply.shopDataUrl->size() > SHOP_DATA_URL_MAX) __builtin_trap();
    if (reply.status.find('^') != std::string::npos) __builtin_trap();
}

void check_product_list(std::string_view answer) {
    ProductListAnswer list = read_product_list_answer(answer);
    if (list.message && !list.addresses.empty()) __builtin_trap();
    for (const std::string& address : list.addresses) {
        if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) __builtin_trap();
        if (address.find('\n') != std::string::npos) __builtin_trap();
    }
}

void check_addresses(std::string_view answer) {
    std::optional<std::string> id = extract_item_id(answer);
    if (id && (id->empty() || id->size() > 63 || id->find('&') != std::string::npos)) __builtin_trap();
    std::optional<std::string> address = product_data_address(ProductLayout::B, answer, "12345");
    if (address && address->find("12345") == std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    uint8_t selector = data[0];
    std::string_view answer(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (selector % 5) {
        case 0: check_startup_reply(answer); break;
        case 1: check_music_list(answer); break;
        case 2: check_product_data(answer, selector / 5); break;
        case 3: check_product_list(answer); break;
        default: check_addresses(answer); break;
    }
    return 0;
}
