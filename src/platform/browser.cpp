#include "platform/browser.h"

#include "platform/process.h"
#include "support/thread.h"

namespace corvane {

namespace {

Result<ChildProcess> start_opener(const std::string& address) {
    SpawnRequest request;
    request.argv = {"xdg-open", address};
    return spawn_process(request);
}

// xdg-open may stay until the program it started ends: it is reaped in the
// background, where how it ended has no one left to tell.
Status reap_in_background(ChildProcess opener) {
    return start_detached([opener = std::move(opener)]() mutable { (void)wait_process(opener); });
}

}  // namespace

Status open_in_browser(const std::string& address) {
    Result<ChildProcess> child = start_opener(address);
    if (!child) return child.status();
    return reap_in_background(std::move(child).value());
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
    // Still running: it accepted the address, whether or not its reaper starts.
    (void)reap_in_background(std::move(child).value());
    return true;
}

}  // namespace corvane
