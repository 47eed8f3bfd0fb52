/*
 * Keeps idle connections in one process-wide map from "host:port" to a stack of sockets, guarded
 * by one mutex; socket_pool_get pops the newest or connects anew, and socket_pool_put pushes one
 * back.
 */
#include "net/socket_pool.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvane {

namespace {

struct SocketPool {
    std::mutex lock;
    std::unordered_map<std::string, std::vector<Socket>> idle;  // used last in, first out
};

SocketPool& pool() {
    static SocketPool instance;
    return instance;
}

// Example: host "example.org" and port 443 give "example.org:443".
std::string pool_key(std::string_view host, int port) { return std::string(host) + ':' + std::to_string(port); }

}  // namespace

Result<Socket> socket_pool_get(std::string_view host, int port, const SocketTimeouts& timeouts, int cancel_fd) {
    {
        SocketPool& shared = pool();
        std::lock_guard guard(shared.lock);
        std::vector<Socket>& idle = shared.idle[pool_key(host, port)];
        if (!idle.empty()) {
            Socket connection = std::move(idle.back());
            idle.pop_back();
            return connection;
        }
    }
    // The connect happens after the lock is released, so a slow connect does not hold up other
    // threads.
    return socket_connect(host, port, timeouts, cancel_fd);
}

void socket_pool_put(std::string_view host, int port, Socket connection) {
    if (!connection) return;
    SocketPool& shared = pool();
    std::lock_guard guard(shared.lock);
    shared.idle[pool_key(host, port)].push_back(std::move(connection));
}

void socket_pool_clear() {
    std::unordered_map<std::string, std::vector<Socket>> closing;
    {
        SocketPool& shared = pool();
        std::lock_guard guard(shared.lock);
        // The sockets are swapped out under the lock and close when `closing` is destroyed at the
        // end of the function, outside the lock.
        closing.swap(shared.idle);
    }
}

}  // namespace corvane
