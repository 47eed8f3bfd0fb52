#include "image/picture_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvane {
namespace {

Error open_error(const std::string& path) {
    return Error{errno == ENOENT ? ErrorKind::NotFound : ErrorKind::Io, "unable to open image '" + path + "': " + std::strerror(errno), errno};
}

// Opens a regular file for reading; a folder or a device is not a picture.
Result<UniqueFd> open_regular_file(const std::string& path, std::uint64_t& size) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return open_error(path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return open_error(path);
    if (!S_ISREG(info.st_mode)) return Error{ErrorKind::Unsupported, "unable to open image '" + path + "': not a regular file"};
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

bool read_fully(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    while (count > 0) {
        ssize_t got = ::pread(fd, out, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

PictureBytes::PictureBytes(std::span<const std::uint8_t> bytes) : memory_(bytes), size_(bytes.size()) {}

PictureBytes::PictureBytes(UniqueFd fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {}

Result<PictureBytes> PictureBytes::open(const std::string& path) {
    std::uint64_t size = 0;
    auto fd = open_regular_file(path, size);
    if (!fd) return fd.error();
    return PictureBytes(std::move(fd).value(), size);
}

bool PictureBytes::read_at(std::uint64_t offset, std::uint8_t* out, std::size_t count) const {
    if (offset > size_ || count > size_ - offset) return false;
    if (!fd_) {
        if (count > 0) std::memcpy(out, memory_.data() + offset, count);
        return true;
    }
    return read_fully(fd_.get(), offset, out, count);
}

Result<std::vector<std::uint8_t>> read_picture_file(const std::string& path, std::uint64_t limit) {
    std::uint64_t size = 0;
    auto fd = open_regular_file(path, size);
    if (!fd) return fd.error();
    if (size > limit)
        return Error{ErrorKind::Limit, "picture file '" + path + "' is larger than " + std::to_string(limit >> 20) + " MB"};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!read_fully(fd->get(), 0, bytes.data(), bytes.size()))
        return Error{ErrorKind::Io, "unable to read image '" + path + "'"};
    return bytes;
}

}  // namespace corvane
