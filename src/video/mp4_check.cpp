#include "video/mp4_check.h"

#include <cstdint>
#include <cstring>

#include "support/files.h"
#include "support/unique_fd.h"

namespace corvane {
namespace {

constexpr std::uint64_t BOX_HEADER = 8;         // 32-bit size, 4-character type
constexpr std::uint64_t LARGE_BOX_HEADER = 16;  // size 1: a 64-bit size follows the type

std::uint64_t big_endian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

Error incomplete(const std::string& path, const char* what) {
    return Error{ErrorKind::Format, path + ": the video file is incomplete (" + what + ")"};
}

}  // namespace

Status check_mp4_complete(const std::string& path) {
    std::uint64_t size = 0;
    Result<UniqueFd> fd = open_regular_file(path, &size);
    if (!fd) return fd.error();
    bool sawIndex = false;
    for (std::uint64_t offset = 0; offset < size;) {
        unsigned char header[LARGE_BOX_HEADER];
        if (size - offset < BOX_HEADER || !read_exactly_at(fd->get(), offset, header, BOX_HEADER))
            return incomplete(path, "a box is cut short");
        std::uint64_t boxSize = big_endian(header, 4);
        std::uint64_t headerSize = BOX_HEADER;
        if (boxSize == 1) {
            if (size - offset < LARGE_BOX_HEADER || !read_exactly_at(fd->get(), offset + BOX_HEADER, header + BOX_HEADER, 8))
                return incomplete(path, "a box is cut short");
            boxSize = big_endian(header + BOX_HEADER, 8);
            headerSize = LARGE_BOX_HEADER;
        } else if (boxSize == 0) {
            boxSize = size - offset;  // the last box runs to the end of the file
        }
        if (boxSize < headerSize || boxSize > size - offset) return incomplete(path, "a box is cut short");
        if (offset == 0 && std::memcmp(header + 4, "ftyp", 4) != 0) return incomplete(path, "no file type box");
        if (std::memcmp(header + 4, "moov", 4) == 0) sawIndex = true;
        offset += boxSize;
    }
    if (size == 0) return incomplete(path, "it is empty");
    if (!sawIndex) return incomplete(path, "no index");
    return {};
}

}  // namespace corvane
