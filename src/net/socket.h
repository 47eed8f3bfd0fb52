#pragma once
// TCP connections to web servers: name lookup, a connect bounded in time,
// and sends that never raise SIGPIPE.
#include "support/result.h"
#include "support/unique_fd.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

using Socket = UniqueFd;

struct SocketTimeouts {
    std::chrono::milliseconds connect{10000};
    std::chrono::milliseconds send{10000};     // SO_SNDTIMEO
    std::chrono::milliseconds receive{10000};  // SO_RCVTIMEO, and the longest silence a reader waits for
};

// A connected, blocking socket with both time-outs set, or an error with the
// text to show. Every address of the name is tried in turn. The wait for a
// connection ends at once when `cancel_fd` (if not -1) becomes readable.
Result<Socket> socket_connect(std::string_view host, int port, const SocketTimeouts& timeouts = {},
                              int cancel_fd = -1);

// Sends all of `data`; fails ("socket send() failed") when the connection
// fails or the send time-out ends it.
Status socket_send_all(int fd, std::string_view data);

}  // namespace corvane
