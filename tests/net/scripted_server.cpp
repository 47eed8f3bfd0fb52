/*
 * Provides a small HTTP test server that records request heads and answers each with whatever its
 * script returns. The constructor binds and listens on the given address and starts one acceptor
 * thread. That thread polls for connections and starts one thread per connection running serve.
 * serve reads request heads, records them under lock_, asks the script for a Reply and sends it.
 * accepts_ counts connections for await_accepts. Every wait polls in 20 ms steps and rechecks
 * stopping(), so the destructor's stop_ flag or the lifetime deadline ends all threads, and the
 * destructor then joins them.
 */
#include "scripted_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "net/socket.h"

namespace corvane::testing {

namespace {

// No wait lasts longer than this, so a stop is noticed within about 20 ms.
constexpr int POLL_MS = 20;
constexpr std::size_t REQUEST_HEAD_MAX = 65536;

}  // namespace

// The request line is everything before the first CRLF, such as "GET /m/a HTTP/1.1". Routes cuts
// out the path between "GET " and the last space.
std::string request_line(const SeenRequest& request) { return request.head.substr(0, request.head.find("\r\n")); }

// Only one blank line is added after extra_headers, so each extra header must end in its own CRLF.
// A body "12345" gives "Content-Length: 5".
std::string ok_answer(std::string_view body, std::string_view extra_headers) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + std::string(extra_headers) +
           "\r\n" + std::string(body);
}

ScriptedServer::ScriptedServer(Script script, const std::string& address, int port)
    : script_(std::move(script)), address_(address), stop_at_(std::chrono::steady_clock::now() + SCRIPTED_SERVER_LIFETIME) {
    // An address containing ':' is taken as IPv6.
    bool v6 = address.find(':') != std::string::npos;
    UniqueFd fd(socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return;
    int on = 1;
    setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_storage storage{};
    socklen_t length;
    if (v6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET6, address.c_str(), &in6->sin6_addr);
        length = sizeof *in6;
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, address.c_str(), &in4->sin_addr);
        length = sizeof *in4;
    }
    // If socket, bind or listen fails, listener_ stays empty and no acceptor thread starts, so no
    // request is ever answered.
    if (bind(fd.get(), reinterpret_cast<sockaddr*>(&storage), length) != 0 || listen(fd.get(), 16) != 0) return;
    // getsockname reads back the port actually bound, which matters when the system picked it
    // because port 0 was asked.
    getsockname(fd.get(), reinterpret_cast<sockaddr*>(&storage), &length);
    port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    listener_ = std::move(fd);
    // The thread starts only after listener_ is set, since accept_loop polls that descriptor.
    acceptor_ = std::thread([this] { accept_loop(); });
}

ScriptedServer::~ScriptedServer() {
    // Setting stop_ first makes every loop exit at its next poll.
    stop_ = true;
    // The acceptor is joined before connections_ is taken, so no new connection thread can be
    // added after the swap.
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard guard(lock_);
        connections.swap(connections_);
    }
    // The joins run outside lock_, because serve takes lock_ to record requests and would
    // otherwise block forever.
    for (std::thread& connection : connections) connection.join();
}

std::string ScriptedServer::url(std::string_view path) const {
    std::string host = address_.find(':') == std::string::npos ? address_ : "[" + address_ + "]";
    return "http://" + host + ":" + std::to_string(port_) + std::string(path);
}

std::vector<SeenRequest> ScriptedServer::requests() const {
    std::lock_guard guard(lock_);
    // A copy is returned under the lock, so the caller reads it while connection threads keep
    // appending.
    return requests_;
}

bool ScriptedServer::await_accepts(int count, std::chrono::milliseconds timeout) const {
    auto until = std::chrono::steady_clock::now() + timeout;
    // accepts_ is polled every 20 ms until the count is reached or time runs out.
    while (accepts_ < count && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
    return accepts_ >= count;
}

// stop_at_ is set at construction, so a server nobody stops still winds down after
// SCRIPTED_SERVER_LIFETIME.
bool ScriptedServer::stopping() const { return stop_ || std::chrono::steady_clock::now() >= stop_at_; }

void ScriptedServer::accept_loop() {
    while (!stopping()) {
        pollfd entry{listener_.get(), POLLIN, 0};
        // A timeout or a poll error just loops back and rechecks stopping().
        if (poll(&entry, 1, POLL_MS) <= 0) continue;
        UniqueFd fd(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!fd) continue;
        // Connections are numbered from 1 in accept order, and each SeenRequest carries its
        // number.
        int connection = ++accepts_;
        std::lock_guard guard(lock_);
        // connections_ is changed under lock_ because the destructor swaps it under the same lock.
        // The lambda is mutable so the descriptor can be moved out into serve.
        connections_.emplace_back([this, fd = std::move(fd), connection]() mutable { serve(std::move(fd), connection); });
    }
}

void ScriptedServer::serve(UniqueFd fd, int connection) {
    std::string buffer;
    while (!stopping()) {
        std::size_t head_end;
        // Only the head is gathered. Bytes after the blank line stay in the buffer as the start of
        // the next request on this connection.
        while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos && !stopping()) {
            pollfd entry{fd.get(), POLLIN, 0};
            if (poll(&entry, 1, POLL_MS) <= 0) continue;
            char chunk[4096];
            ssize_t count = recv(fd.get(), chunk, sizeof chunk, 0);
            // A closed or failed peer, or a head past 64 KiB, ends the connection without a reply.
            if (count <= 0 || buffer.size() > REQUEST_HEAD_MAX) return;
            buffer.append(chunk, static_cast<std::size_t>(count));
        }
        if (head_end == std::string::npos) break;
        SeenRequest request{connection, buffer.substr(0, head_end)};
        // The head and its four terminator bytes are removed, so a pipelined request already
        // received is parsed on the next pass.
        buffer.erase(0, head_end + 4);
        {
            std::lock_guard guard(lock_);
            requests_.push_back(request);
        }
        Reply reply = script_(request);
        // A silent reply holds the connection open without answering until the server stops.
        if (reply.silent) {
            while (!stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
            break;
        }
        bool sent = true;
        // Pieces go out in order, with reply.pause between them, so a test can split an answer
        // across time. Sending stops at the first failure.
        for (std::size_t i = 0; i < reply.pieces.size() && sent && !stopping(); ++i) {
            if (i > 0) std::this_thread::sleep_for(reply.pause);
            sent = socket_send_all(fd.get(), reply.pieces[i]).ok();
        }
        // The loop closes the connection on a failed send or when close is set. Otherwise it waits
        // for the next request on the same connection.
        if (!sent || reply.close) break;
    }
}

}  // namespace corvane::testing
