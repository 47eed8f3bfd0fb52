#pragma once
// Child processes started from an argument vector (never through a shell),
// with their standard streams inherited, sent to /dev/null or connected to
// pipes. A ChildProcess that is dropped before it was waited for kills and
// reaps its process, so no zombie is ever left behind.
#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "support/result.h"
#include "support/unique_fd.h"
#include "support/unique_handle.h"

namespace corvane {

void kill_and_reap(pid_t pid);
using ProcessHandle = UniqueHandle<pid_t, kill_and_reap, -1>;

// Both ends close on exec.
struct Pipe {
    UniqueFd read_end;
    UniqueFd write_end;
};
Result<Pipe> make_pipe();

enum class StreamMode { inherit, null, pipe };

struct SpawnRequest {
    // argv[0] is the program: a path with '/', else looked up on PATH.
    std::vector<std::string> argv;
    std::string working_dir;  // empty: the current folder
    StreamMode stdin_mode = StreamMode::null;
    StreamMode stdout_mode = StreamMode::null;
    StreamMode stderr_mode = StreamMode::null;
    // The child leads a process group of its own, so a terminal's Ctrl-C reaches only us.
    bool own_process_group = false;
};

struct ChildProcess {
    ProcessHandle process;
    // Our ends of the pipes asked for: we write stdin_pipe, read the others.
    UniqueFd stdin_pipe;
    UniqueFd stdout_pipe;
    UniqueFd stderr_pipe;

    pid_t pid() const { return process.get(); }
};

struct ExitStatus {
    int exit_code = -1;  // the code passed to exit, or -1 when a signal ended it
    int signal = 0;      // the signal that ended it, or 0

    bool success() const { return exit_code == 0; }
};

// Starts the program. Fails when it cannot be found or executed.
Result<ChildProcess> spawn_process(const SpawnRequest& request);

// Waits for the process to end and reaps it; the handle then owns nothing.
Result<ExitStatus> wait_process(ChildProcess& child);

// The exit status when the process has ended (it is then reaped), else nothing.
std::optional<ExitStatus> poll_process(ChildProcess& child);

// Sends `signal` to a process that has not been reaped yet.
Status kill_process(const ChildProcess& child, int signal);

// Runs a program to its end and returns its standard output (at most
// `keep` bytes); standard input and error are /dev/null.
Result<std::string> run_and_capture(const std::vector<std::string>& argv, std::size_t keep = 65536);

// Whether a process of that id exists (ours to signal or not).
bool process_alive(pid_t pid);

// When the process of that id started, in whole seconds since the epoch
// (rounded down), or nothing when there is no such process.
std::optional<std::time_t> process_start_time(pid_t pid);

// Writing to a pipe whose reader has gone then fails with EPIPE instead of
// ending the program. Called by spawn_process; children get the default back.
void ignore_broken_pipe_signal();

}  // namespace corvane
