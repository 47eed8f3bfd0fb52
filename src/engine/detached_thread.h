#pragma once
// Background tasks that end by themselves and are never waited for.
#include <system_error>
#include <thread>
#include <utility>

namespace corvane {

// Runs `body` on a detached thread; false when no thread could be started.
template <typename Body>
bool start_detached(Body body) {
    try {
        std::thread(std::move(body)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace corvane
