#include "support/unique_fd.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace corvane {

void close_fd(int fd) { ::close(fd); }

Status write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return Error{ErrorKind::Io, std::strerror(errno), errno};
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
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
        std::size_t room = keep - kept.size();
        kept.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    }
}

}  // namespace corvane
