#pragma once
// Finished keep-alive connections, kept per server ("host:port") so the next
// request to that server can reuse one. Safe to use from several threads; a
// connection belongs either to the pool or to the one request that took it.
#include "net/socket.h"

#include <string_view>

namespace corvane {

// The most recently returned connection for this server (not checked for
// health: a request that finds it closed retries on a new connection), else
// a new one from socket_connect.
Result<Socket> socket_pool_get(std::string_view host, int port, const SocketTimeouts& timeouts = {},
                               int cancel_fd = -1);

// Hands back a connection whose response was read completely.
void socket_pool_put(std::string_view host, int port, Socket connection);

// Closes every pooled connection.
void socket_pool_clear();

}  // namespace corvane
