/*
 * Routes caught signals into a pipe: catch_signals makes it, publishes its write end and installs
 * the handler, which writes one byte per signal; next_signal reads them back and the destructor
 * restores the recorded handlers.
 */
#include "support/signal_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>

namespace corvane {
namespace {

// The handler's only way to the pipe; -1 makes it write nothing.
std::atomic<int> writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

void note_signal(int signal) {
    const int saved = errno;
    const int fd = writeEnd.load();
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds signals enough to act on; this one may go.
    if (fd >= 0) (void)!::write(fd, &number, 1);
    errno = saved;
}

}  // namespace

Result<std::unique_ptr<SignalPipe>> SignalPipe::catch_signals(std::initializer_list<int> caught) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return Error{ErrorKind::Io, "cannot create the signal pipe", errno};
    std::unique_ptr<SignalPipe> pipe(new SignalPipe);
    pipe->read_ = UniqueFd(ends[0]);
    pipe->write_ = UniqueFd(ends[1]);
    // Published before installing the handler, so the first signal finds the pipe.
    writeEnd.store(pipe->write_.get());
    struct sigaction action{};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : caught) {
        struct sigaction previous{};
        // Only installed handlers are recorded, so the destructor restores just those.
        if (::sigaction(signal, &action, &previous) == 0) pipe->previous_.emplace_back(signal, previous);
    }
    return pipe;
}

SignalPipe::~SignalPipe() {
    for (const auto& [signal, previous] : previous_) ::sigaction(signal, &previous, nullptr);
    writeEnd.store(-1);
}

std::optional<int> SignalPipe::next_signal() {
    unsigned char number = 0;
    // The non-blocking read fails at once on an empty pipe.
    if (::read(read_.get(), &number, 1) != 1) return std::nullopt;
    return number;
}

}  // namespace corvane
