#pragma once
// Signals turned into bytes on a pipe, so that an event loop can act on them
// as on any other input: the handler only writes the signal's number into
// the pipe (async-signal-safe; nothing else happens inside it), and the loop
// reads it from read_fd() when it becomes readable.
#include <signal.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "support/result.h"
#include "support/unique_fd.h"

namespace corvane {

class SignalPipe {
public:
    // Catches `caught` for as long as the pipe lives; one SignalPipe at a
    // time per process. Fails when no pipe can be made.
    static Result<std::unique_ptr<SignalPipe>> catch_signals(std::initializer_list<int> caught);

    // The previous handlers come back.
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Non-blocking; readable when a caught signal is waiting.
    int read_fd() const { return read_.get(); }
    // The next caught signal, or none when no more are waiting.
    std::optional<int> next_signal();

private:
    SignalPipe() = default;

    UniqueFd read_;
    UniqueFd write_;
    std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace corvane
