// Feeds arbitrary bytes to the sniffer and the header reader, which must
// answer without reading outside the bytes or looping forever.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "image/sniff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::PictureBytes bytes(std::span<const std::uint8_t>(data, size));
    const corvane::PictureType type = corvane::image_sniff_bytes(bytes);
    if (type == corvane::PictureType::Unreadable || type < corvane::PictureType::Unknown) std::abort();
    auto header = corvane::image_parse_header(bytes);
    if (header) {
        if (header->width <= 0 || header->height == 0 || header->file_size <= 0) std::abort();
        (void)corvane::picture_info_text(header->width, header->height, header->type, header->file_size);
    }
    return 0;
}
