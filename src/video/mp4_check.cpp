/*
 * Checks that an MP4's top-level box structure is whole, either from a file through positional
 * reads or from bytes in memory. Both routes share check_boxes, which needs only a read-at
 * callback. It reads each box header, follows the box size to the next box, and fails at the first
 * box that is cut short or overlong, at a first box that is not `ftyp`, or at a walk that ends
 * without a `moov`.
 */
#include "video/mp4_check.h"

#include <cstdint>
#include <cstring>

#include "support/files.h"
#include "support/unique_fd.h"

namespace corvane {
namespace {

constexpr std::uint64_t BOX_HEADER = 8;         // 32-bit size, 4-character type
constexpr std::uint64_t LARGE_BOX_HEADER = 16;  // size 1: a 64-bit size follows the type

// Reads `count` bytes as one big-endian number. For example, 00 00 00 18 gives 24.
std::uint64_t big_endian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

Error incomplete(const std::string& path, const char* what) {
    return Error{ErrorKind::Format, path + ": the video file is incomplete (" + what + ")"};
}

// Walks the top-level boxes of a file of `size` bytes; `read(offset, out, count)`
// reads exactly `count` bytes or fails.
template <typename ReadAt>
Status check_boxes(std::uint64_t size, ReadAt read, const std::string& path) {
    bool sawIndex = false;
    for (std::uint64_t offset = 0; offset < size;) {
        unsigned char header[LARGE_BOX_HEADER];
        // Every box needs its 8-byte header inside the bytes that remain.
        if (size - offset < BOX_HEADER || !read(offset, header, BOX_HEADER)) return incomplete(path, "a box is cut short");
        std::uint64_t boxSize = big_endian(header, 4);
        std::uint64_t headerSize = BOX_HEADER;
        // A size of 1 means that the real size is the 64-bit number in bytes 8 to 15 of the box.
        if (boxSize == 1) {
            if (size - offset < LARGE_BOX_HEADER || !read(offset + BOX_HEADER, header + BOX_HEADER, 8))
                return incomplete(path, "a box is cut short");
            boxSize = big_endian(header + BOX_HEADER, 8);
            headerSize = LARGE_BOX_HEADER;
        } else if (boxSize == 0) {
            boxSize = size - offset;  // the last box runs to the end of the file
        }
        // A size smaller than its header, such as 2 to 7, could not move past the header. A size
        // past the end is cut short. For example, with a size of 1000 and an offset of 992, a box
        // of 16 bytes fails.
        if (boxSize < headerSize || boxSize > size - offset) return incomplete(path, "a box is cut short");
        if (offset == 0 && std::memcmp(header + 4, "ftyp", 4) != 0) return incomplete(path, "no file type box");
        if (std::memcmp(header + 4, "moov", 4) == 0) sawIndex = true;
        offset += boxSize;
    }
    // An empty file never enters the loop, so it is reported here.
    if (size == 0) return incomplete(path, "it is empty");
    if (!sawIndex) return incomplete(path, "no index");
    return {};
}

}  // namespace

Status check_mp4_complete(const std::string& path) {
    std::uint64_t size = 0;
    Result<UniqueFd> fd = open_regular_file(path, &size);
    if (!fd) return fd.error();
    const int descriptor = fd->get();
    return check_boxes(
        size,
        [descriptor](std::uint64_t offset, unsigned char* out, std::size_t count) {
            return read_exactly_at(descriptor, offset, out, count);
        },
        path);
}

Status check_mp4_bytes(std::string_view bytes, const std::string& name) {
    return check_boxes(
        bytes.size(),
        [bytes](std::uint64_t offset, unsigned char* out, std::size_t count) {
            // The bounds are compared by subtraction, so offset plus count cannot overflow.
            if (offset > bytes.size() || count > bytes.size() - offset) return false;
            std::memcpy(out, bytes.data() + offset, count);
            return true;
        },
        name);
}

}  // namespace corvane
