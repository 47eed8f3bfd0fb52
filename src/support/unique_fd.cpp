/*
 * Owned descriptors are closed through close_fd, and the read and write helpers loop over the
 * system calls until all bytes have moved. Interrupted calls are retried. Other failures become an
 * Io error carrying strerror's text and errno, or a plain false for the positioned read.
 */
#include "support/unique_fd.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace corvane {

// The release function UniqueFd calls once per owned descriptor; the result of close is not looked
// at.
void close_fd(int fd) { ::close(fd); }

Status write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return Error{ErrorKind::Io, std::strerror(errno), errno};
        }
        // A short write only trims what went out; the loop sends the rest from there.
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// Bytes read before a failure stay in `out` even when the call returns false.
bool read_exactly_at(int fd, std::uint64_t offset, void* out, std::size_t count) {
    auto* into = static_cast<char*>(out);
    while (count > 0) {
        const ssize_t got = ::pread(fd, into, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // A zero return means end of file came before `count` bytes, so the read reports false.
        if (got <= 0) return false;
        into += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

Result<std::string> read_all(int fd, std::size_t keep) {
    std::string kept;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return kept;
        if (got < 0) {
            if (errno == EINTR) continue;
            return Error{ErrorKind::Io, std::strerror(errno), errno};
        }
        // Room is never negative, because kept never grows past keep. With keep 10 and a full
        // 4096-byte read, 10 bytes are kept, and later reads keep 0 but still drain the
        // descriptor.
        std::size_t room = keep - kept.size();
        kept.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    }
}

}  // namespace corvane
