#pragma once
// An HTTP server on loopback for the client's tests: it answers each request
// head it reads with what the test's script returns. Every connection has a
// thread of its own; the server stops when destroyed, or by itself after
// SCRIPTED_SERVER_LIFETIME.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/unique_fd.h"

namespace corvane::testing {

inline constexpr std::chrono::seconds SCRIPTED_SERVER_LIFETIME{60};

struct Reply {
    std::vector<std::string> pieces;  // sent one after the other
    std::chrono::milliseconds pause{0};  // wait before every piece but the first
    bool close = false;   // close the connection after the reply
    bool silent = false;  // send nothing and hold the connection open until the server stops
};

struct SeenRequest {
    int connection = 0;  // 1 for the first accepted connection
    std::string head;    // the request head without its blank line
};

// The head's request line, e.g. "GET /a HTTP/1.1".
std::string request_line(const SeenRequest& request);

// "HTTP/1.1 200 OK" with Content-Length and `body`, plus `extra_headers` lines ("Name: value\r\n" each).
std::string ok_answer(std::string_view body, std::string_view extra_headers = "");

class ScriptedServer {
public:
    using Script = std::function<Reply(const SeenRequest&)>;

    // Listens on `address` ("127.0.0.1" or "::1") at `port`, 0 for any free port.
    explicit ScriptedServer(Script script, const std::string& address = "127.0.0.1", int port = 0);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    bool listening() const { return static_cast<bool>(listener_); }
    int port() const { return port_; }
    std::string url(std::string_view path) const;  // "http://host:port" + path
    int accepts() const { return accepts_; }
    // Waits until `count` connections were accepted (a client's connect can finish before the accept).
    bool await_accepts(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    std::vector<SeenRequest> requests() const;

private:
    void accept_loop();
    void serve(UniqueFd fd, int connection);
    bool stopping() const;

    Script script_;
    std::string address_;
    UniqueFd listener_;
    int port_ = 0;
    std::chrono::steady_clock::time_point stop_at_;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepts_{0};
    mutable std::mutex lock_;
    std::vector<SeenRequest> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace corvane::testing
