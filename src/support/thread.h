#pragma once
// Starting threads without exceptions: a thread that cannot be started is an
// Error of kind ThreadStart carrying the one text the program shows for it
// (THREAD_START_FAILED_MESSAGE).
#include <system_error>
#include <thread>
#include <utility>

#include "support/result.h"

namespace corvane {

// A new thread running `function(arguments...)`, or ThreadStart.
template <typename Function, typename... Arguments>
Result<std::thread> start_thread(Function&& function, Arguments&&... arguments) {
    try {
        return std::thread(std::forward<Function>(function), std::forward<Arguments>(arguments)...);
    } catch (const std::system_error& failure) {
        return Error{ErrorKind::ThreadStart, translated(THREAD_START_FAILED_MESSAGE), failure.code().value()};
    }
}

// Runs `body` on a thread that ends by itself and is never waited for.
template <typename Body>
Status start_detached(Body body) {
    Result<std::thread> thread = start_thread(std::move(body));
    if (!thread) return thread.status();
    thread->detach();
    return Status::success();
}

}  // namespace corvane
