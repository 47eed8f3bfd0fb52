#include "video/encoder_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace corvane {

Result<std::unique_ptr<EncoderRunner>> EncoderRunner::start(std::vector<std::string> argv,
                                                            const std::string& workingDir, bool framesOnStdin) {
    SpawnRequest request;
    request.argv = std::move(argv);
    request.working_dir = workingDir;
    request.stdin_mode = framesOnStdin ? StreamMode::pipe : StreamMode::null;
    request.stderr_mode = StreamMode::pipe;
    request.own_process_group = true;
    Result<ChildProcess> child = spawn_process(request);
    if (!child) return child.error();

    std::unique_ptr<EncoderRunner> runner(new EncoderRunner);
    runner->pid_ = child->pid();
    runner->killOnExit_ = ExitCleanupEntry::kill_process(runner->pid_);
    runner->framePipe_ = std::move(child->stdin_pipe);
    UniqueFd errorOutput = std::move(child->stderr_pipe);
    runner->child_ = std::move(child).value();
    Result<std::thread> watcher = start_thread(&EncoderRunner::watch, runner.get(), std::move(errorOutput));
    if (!watcher) return watcher.error();  // the runner's destructor kills the encoder
    runner->watcher_ = std::move(watcher).value();
    return runner;
}

EncoderRunner::~EncoderRunner() {
    kill();
    if (watcher_.joinable()) watcher_.join();
}

void EncoderRunner::watch(UniqueFd errorOutput) {
    Result<std::string> text = read_all(errorOutput.get(), ENCODER_ERROR_KEEP);
    errorOutput.reset();
    // Wait without reaping, so that kill() never meets a reused process id:
    // the process is reaped below under the lock kill() takes.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(mutex_);
    killOnExit_.reset();  // before the id can be reused
    Result<ExitStatus> status = wait_process(child_);
    // An exit status that cannot be read counts as a normal end.
    outcome_.status = status ? *status : ExitStatus{0, 0};
    if (text) outcome_.errorText = std::move(text).value();
    ended_ = true;
    endedChanged_.notify_all();
}

bool EncoderRunner::ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

const EncoderOutcome& EncoderRunner::wait() {
    std::unique_lock lock(mutex_);
    endedChanged_.wait(lock, [this] { return ended_; });
    return outcome_;
}

void EncoderRunner::kill() {
    std::lock_guard lock(mutex_);
    // A process that ended meanwhile needs no killing; one that cannot be killed is not ours.
    if (!ended_ && child_.process) (void)kill_process(child_, SIGKILL);
}

}  // namespace corvane
