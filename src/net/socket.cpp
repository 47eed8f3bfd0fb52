/*
 * Opens TCP connections and sends on them. socket_connect resolves the name, then tries each
 * address with connect_address, which starts a non-blocking connect and lets finish_connect wait
 * for it with poll while also watching the cancel descriptor. The socket is switched back to
 * blocking before it is returned, and the send and receive time-outs are set only on the socket
 * that connected.
 */
#include "net/socket.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include "support/language.h"

namespace corvane {

namespace {

// Formats translated text with at most one integer, such as an error code, into a 1024-byte
// buffer; snprintf cuts longer text there.
Error connect_error(const char* format, int value = 0) {
    char text[1024];
    std::snprintf(text, sizeof text, translated(format), value);
    return Error{ErrorKind::Network, text};
}

void free_addresses(addrinfo* list) { freeaddrinfo(list); }
using AddressList = UniqueHandle<addrinfo*, free_addresses, nullptr>;

bool set_non_blocking(int fd, bool on) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(fd, F_SETFL, flags) == 0;
}

void set_timeout(int fd, int option, std::chrono::milliseconds timeout) {
    timeval value{};
    // Splits milliseconds into a timeval: 1500 ms gives 1 s and 500000 µs, 10000 ms gives 10 s and
    // 0 µs.
    value.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    value.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    setsockopt(fd, SOL_SOCKET, option, &value, sizeof value);
}

// Waits for the non-blocking connect to finish and checks that it succeeded.
Status finish_connect(int fd, std::chrono::milliseconds timeout, int cancel_fd) {
    // A negative cancel_fd (the default -1) is ignored by poll, so only the connect is watched; a
    // wait interrupted by a signal starts again with the full time-out.
    pollfd entries[2] = {{fd, POLLOUT, 0}, {cancel_fd, POLLIN, 0}};
    int ready;
    do {
        ready = poll(entries, 2, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) return connect_error(N_("使用非阻塞方式连接超时。"));
    if (ready < 0) return connect_error(N_("使用非阻塞方式连接发生错误，错误码:%d"), ready);
    // Cancellation is checked before the socket's result, so a stop request wins even when the
    // connect finished in the same wait.
    if (entries[1].revents != 0) return Error{ErrorKind::Stopped, "stopped"};
    // A refused or unreachable peer also makes the socket writable; its error says which.
    int failure = 0;
    socklen_t length = sizeof failure;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) failure = errno;
    if (failure != 0) return connect_error(N_("使用非阻塞方式连接发生错误，错误码:%d"), failure);
    // Made blocking again so later sends and reads wait, bounded by the SO_SNDTIMEO and
    // SO_RCVTIMEO time-outs that socket_connect sets.
    if (!set_non_blocking(fd, false)) return connect_error(N_("将socket重置为阻塞模式出错, 错误码:%d\n"), errno);
    return {};
}

Result<Socket> connect_address(const addrinfo& address, std::chrono::milliseconds timeout, int cancel_fd) {
    Socket socket(::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol));
    if (!socket) return connect_error("INVALID_SOCKET");

    // When non-blocking mode cannot be set, the connect blocks with neither the connect time-out
    // nor cancellation.
    if (!set_non_blocking(socket.get(), true)) {
        if (::connect(socket.get(), address.ai_addr, address.ai_addrlen) != 0)
            return connect_error("socket bio connect() failed");
        return socket;
    }
    if (::connect(socket.get(), address.ai_addr, address.ai_addrlen) != 0 && errno != EINPROGRESS)
        return connect_error(N_("使用非阻塞方式连接发生错误，错误码:%d"), errno);
    Status finished = finish_connect(socket.get(), timeout, cancel_fd);
    if (!finished) return finished.error();
    return socket;
}

}  // namespace

Result<Socket> socket_connect(std::string_view host, int port, const SocketTimeouts& timeouts, int cancel_fd) {
    if (host.empty()) return Error{ErrorKind::Usage, translated("域名 = null")};

    std::string name(host);
    std::string service = std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port string is always digits, so AI_NUMERICSERV skips any service lookup; AF_UNSPEC lets
    // both IPv4 and IPv6 addresses come back.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
        return Error{ErrorKind::Network, translated("无法解析域名: ") + name};
    AddressList addresses(found);

    Result<Socket> connected = Error{ErrorKind::Network, "INVALID_SOCKET"};
    for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
        connected = connect_address(*address, timeouts.connect, cancel_fd);
        // A cancelled attempt ends the loop; any other failure moves on to the next address, and
        // when all fail the last attempt's error is returned.
        if (connected || connected.kind() == ErrorKind::Stopped) break;
    }
    if (!connected) return connected;
    set_timeout(connected->get(), SO_SNDTIMEO, timeouts.send);
    set_timeout(connected->get(), SO_RCVTIMEO, timeouts.receive);
    return connected;
}

Status socket_send_all(int fd, std::string_view data) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a broken connection into an error instead of SIGPIPE; after a partial
        // send the sent bytes are dropped and the rest is sent next, while a zero return counts as
        // failure with code 0.
        ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return Error{ErrorKind::Network, "socket send() failed", sent < 0 ? errno : 0};
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return Status::success();
}

}  // namespace corvane
