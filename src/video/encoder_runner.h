#pragma once
// One encoder process and the thread that watches it: the thread drains the
// encoder's error output while it runs (keeping the start of it for the
// report) and then collects its exit status.
#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/exit_cleanup.h"
#include "platform/process.h"
#include "support/result.h"
#include "support/thread.h"
#include "support/unique_fd.h"

namespace corvane {

// Bytes of the encoder's error output kept for the failure message.
inline constexpr std::size_t ENCODER_ERROR_KEEP = 4096;

struct EncoderOutcome {
    ExitStatus status;
    std::string errorText;  // the first ENCODER_ERROR_KEEP bytes of its error output
};

class EncoderRunner {
public:
    // Starts `argv` (the program first) in `workingDir`, in a process group of
    // its own, its error output drained by the watching thread. With
    // `framesOnStdin` its standard input is a pipe whose write end
    // take_frame_pipe() hands out; otherwise it reads /dev/null. Fails with
    // THREAD_START_FAILED_MESSAGE when the watching thread cannot start.
    static Result<std::unique_ptr<EncoderRunner>> start(std::vector<std::string> argv, const std::string& workingDir,
                                                        bool framesOnStdin);

    // Kills an encoder that is still running and waits for its thread: no
    // process is left behind, not even as a zombie.
    ~EncoderRunner();
    EncoderRunner(const EncoderRunner&) = delete;
    EncoderRunner& operator=(const EncoderRunner&) = delete;

    pid_t pid() const { return pid_; }
    UniqueFd take_frame_pipe() { return std::move(framePipe_); }

    // True once the encoder has exited and been reaped.
    bool ended() const;

    // Blocks until the encoder has exited.
    const EncoderOutcome& wait();

    // Ends a running encoder at once (SIGKILL); nothing once it has exited.
    void kill();

private:
    EncoderRunner() = default;
    void watch(UniqueFd errorOutput);

    ChildProcess child_;
    pid_t pid_ = -1;
    ExitCleanupEntry killOnExit_;  // killed should the program end abruptly
    UniqueFd framePipe_;
    mutable std::mutex mutex_;  // guards child_ (reaping vs. killing) and the fields below
    std::condition_variable endedChanged_;
    bool ended_ = false;
    EncoderOutcome outcome_;
    std::thread watcher_;
};

}  // namespace corvane
