#pragma once
// What must not outlive the program even when it ends abruptly: scratch files
// and folders to remove and child processes to kill. A registration lasts as
// long as its ExitCleanupEntry; run_exit_cleanup() acts on every live one and
// is safe to call from a signal handler (then the handler ends the program).
#include <sys/types.h>

#include <string>

namespace corvane {

class ExitCleanupEntry {
public:
    ExitCleanupEntry() = default;
    // Removes `path` (a file, link or FIFO; with `folder`, an empty folder).
    // Registration can fail when too many entries are live: the entry then
    // owns nothing and the path is only removed by its usual owner.
    static ExitCleanupEntry remove_path(const std::string& path, bool folder = false);
    // Kills the process with SIGKILL. Drop the entry before the process is
    // reaped, so that a reused process id is never hit.
    static ExitCleanupEntry kill_process(pid_t pid);

    ~ExitCleanupEntry() { reset(); }
    ExitCleanupEntry(ExitCleanupEntry&& other) noexcept;
    ExitCleanupEntry& operator=(ExitCleanupEntry&& other) noexcept;
    ExitCleanupEntry(const ExitCleanupEntry&) = delete;
    ExitCleanupEntry& operator=(const ExitCleanupEntry&) = delete;

    // Forgets the registration (the thing it names is dealt with otherwise).
    void reset() noexcept;
    explicit operator bool() const { return slot_ >= 0; }

private:
    explicit ExitCleanupEntry(int slot) : slot_(slot) {}
    int slot_ = -1;
};

// Kills the registered processes, then removes the registered files, then the
// folders. Async-signal-safe; each registration is acted on at most once.
void run_exit_cleanup() noexcept;

}  // namespace corvane
