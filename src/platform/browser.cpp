#include "platform/browser.h"

#include <thread>

#include "platform/process.h"

namespace corvane {

bool open_in_browser(const std::string& address) {
    SpawnRequest request;
    request.argv = {"xdg-open", address};
    auto child = spawn_process(request);
    if (!child) return false;
    // xdg-open may stay until the browser closes; it is reaped in the background.
    std::thread([opener = std::move(child.value())]() mutable { (void)wait_process(opener); }).detach();
    return true;
}

}  // namespace corvane
