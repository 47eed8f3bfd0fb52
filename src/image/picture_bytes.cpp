/*
 * Reads picture files without ImageMagick, opening only regular files. A file is either read whole
 * into a vector, with a size limit, or read by offset through PictureBytes. PictureBytes works
 * over either a caller-owned span or a descriptor it owns. Open failures are rewritten into a
 * message that names the path and the reason.
 */
#include "image/picture_bytes.h"

#include <cstring>

#include "support/files.h"

namespace corvane {
namespace {

// Opens a regular file for reading; a folder, a FIFO or a device is not a
// picture, and is refused before it is opened.
Result<UniqueFd> open_picture_file(const std::string& path, std::uint64_t& size) {
    Result<UniqueFd> fd = open_regular_file(path, &size);
    if (fd) return fd;
    const Error& error = fd.error();
    // A zero errno means the path opened but is not a regular file, so there is no system error
    // text to use.
    const std::string reason = error.sysErrno ? std::strerror(error.sysErrno) : "not a regular file";
    return Error{error.kind, "unable to open image '" + path + "': " + reason, error.sysErrno};
}

}  // namespace

PictureBytes::PictureBytes(std::span<const std::uint8_t> bytes) : memory_(bytes), size_(bytes.size()) {}

PictureBytes::PictureBytes(UniqueFd fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {}

Result<PictureBytes> PictureBytes::open(const std::string& path) {
    std::uint64_t size = 0;
    auto fd = open_picture_file(path, size);
    if (!fd) return fd.error();
    return PictureBytes(std::move(fd).value(), size);
}

bool PictureBytes::read_at(std::uint64_t offset, std::uint8_t* out, std::size_t count) const {
    // Written as count > size_ - offset so that offset + count cannot overflow. For example, with
    // size 100, offset 90 and count 20, the test is 20 > 10 and the read fails. Offset equal to
    // size with count 0 succeeds.
    if (offset > size_ || count > size_ - offset) return false;
    // No descriptor means the object reads from the span. The memcpy is skipped for zero bytes,
    // where the span's data may be null.
    if (!fd_) {
        if (count > 0) std::memcpy(out, memory_.data() + offset, count);
        return true;
    }
    return read_exactly_at(fd_.get(), offset, out, count);
}

Result<std::vector<std::uint8_t>> read_picture_file(const std::string& path, std::uint64_t limit) {
    std::uint64_t size = 0;
    auto fd = open_picture_file(path, size);
    if (!fd) return fd.error();
    // The size from the open is checked before anything is allocated. The message shows whole
    // megabytes rounded down, for example 256 MB for the default limit.
    if (size > limit)
        return Error{ErrorKind::Limit, "picture file '" + path + "' is larger than " + std::to_string(limit >> 20) + " MB"};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short, as when the file shrank after the open, gives an Io error.
    if (!read_exactly_at(fd->get(), 0, bytes.data(), bytes.size()))
        return Error{ErrorKind::Io, "unable to read image '" + path + "'"};
    return bytes;
}

}  // namespace corvane
