#include "platform/browser.h"

#include <thread>

#include "platform/process.h"

namespace corvane {

namespace {

Result<ChildProcess> start_opener(const std::string& address) {
    SpawnRequest request;
    request.argv = {"xdg-open", address};
    return spawn_process(request);
}

// xdg-open may stay until the program it started ends: it is reaped in the background.
void reap_in_background(ChildProcess opener) {
    std::thread([opener = std::move(opener)]() mutable { (void)wait_process(opener); }).detach();
}

}  // namespace

bool open_in_browser(const std::string& address) {
    auto child = start_opener(address);
    if (!child) return false;
    reap_in_background(std::move(child).value());
    return true;
}

bool open_and_confirm(const std::string& address, std::chrono::milliseconds grace) {
    auto child = start_opener(address);
    if (!child) return false;
    constexpr auto POLL = std::chrono::milliseconds(20);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::optional<ExitStatus> ended = poll_process(*child)) return ended->exit_code == 0;
        std::this_thread::sleep_for(POLL);
    }
    reap_in_background(std::move(child).value());
    return true;
}

}  // namespace corvane
