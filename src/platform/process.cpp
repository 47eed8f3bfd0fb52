/*
 * Starts child programs with posix_spawn and tracks them through ChildProcess. spawn_process plans
 * each standard stream (null device, a new pipe, or left as inherited), the working folder and the
 * signal state, then launches the program; the returned object owns the process id and the
 * parent's pipe ends. wait_process and poll_process reap the child and release its id, after which
 * kill_process refuses it; run_and_capture chains spawn, read and wait. process_start_time reads
 * /proc so that a live process can be told from an older holder of a reused id.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>

extern char** environ;

namespace corvane {
namespace {

// A posix_spawn object, initialised and destroyed with its pair of calls.
template <typename T, int (*Init)(T*), int (*Destroy)(T*)>
struct SpawnObject {
    T value;
    SpawnObject() { Init(&value); }
    ~SpawnObject() { Destroy(&value); }
    SpawnObject(const SpawnObject&) = delete;
    SpawnObject& operator=(const SpawnObject&) = delete;
};
using FileActions = SpawnObject<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
                                posix_spawn_file_actions_destroy>;
using SpawnAttributes = SpawnObject<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

Error spawn_error(const std::string& what, int code) { return Error{ErrorKind::Io, what + ": " + std::strerror(code), code}; }

ExitStatus decode_status(int status) {
    // A normal exit gives {code, 0} and death by SIGKILL gives {-1, 9}; any other status gives
    // {-1, 0}.
    if (WIFEXITED(status)) return {WEXITSTATUS(status), 0};
    if (WIFSIGNALED(status)) return {-1, WTERMSIG(status)};
    return {-1, 0};
}

// The child's standard stream `target` as `mode` asks. For a pipe, our end is
// stored in `ours`; the child's end is kept in `theirs` until the spawn is done.
Status plan_stream(FileActions& plan, int target, StreamMode mode, UniqueFd& ours, UniqueFd& theirs) {
    if (mode == StreamMode::null) {
        int flags = target == STDIN_FILENO ? O_RDONLY : O_WRONLY;
        if (int rc = posix_spawn_file_actions_addopen(&plan.value, target, "/dev/null", flags, 0); rc != 0) {
            return spawn_error("posix_spawn_file_actions_addopen", rc);
        }
    } else if (mode == StreamMode::pipe) {
        auto pipe = make_pipe();
        if (!pipe) return pipe.error();
        bool child_reads = target == STDIN_FILENO;
        // For standard input the parent keeps the write end and the child reads; for the output
        // streams it is the other way round.
        ours = std::move(child_reads ? pipe->write_end : pipe->read_end);
        theirs = std::move(child_reads ? pipe->read_end : pipe->write_end);
        // The pipe was made with O_CLOEXEC, so only the copy placed on the target descriptor
        // survives exec in the child, while the original child end closes there.
        if (int rc = posix_spawn_file_actions_adddup2(&plan.value, theirs.get(), target); rc != 0) {
            return spawn_error("posix_spawn_file_actions_adddup2", rc);
        }
    }
    return {};
}

}  // namespace

void kill_and_reap(pid_t pid) {
    ::kill(pid, SIGKILL);
    // Retries only on EINTR, so the killed child is reaped and leaves no zombie.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

Result<Pipe> make_pipe() {
    int fds[2];
    // O_CLOEXEC keeps these ends from leaking into other children started later.
    if (::pipe2(fds, O_CLOEXEC) != 0) return spawn_error("pipe2", errno);
    return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

void ignore_broken_pipe_signal() {
    static std::once_flag once;
    // Ignored once per process, so a write to a pipe whose reader has gone fails with EPIPE
    // instead of ending the program.
    std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

Result<ChildProcess> spawn_process(const SpawnRequest& request) {
    if (request.argv.empty() || request.argv[0].empty()) return Error{ErrorKind::Usage, "no program to start", EINVAL};
    ignore_broken_pipe_signal();

    FileActions plan;
    ChildProcess child;
    // The child's ends must stay open until the spawn has copied them; they close when this
    // function returns.
    UniqueFd child_ends[3];
    const StreamMode modes[3] = {request.stdin_mode, request.stdout_mode, request.stderr_mode};
    UniqueFd* ours[3] = {&child.stdin_pipe, &child.stdout_pipe, &child.stderr_pipe};
    for (int target = 0; target < 3; ++target) {
        if (Status planned = plan_stream(plan, target, modes[target], *ours[target], child_ends[target]); !planned) {
            return planned.error();
        }
    }
    if (!request.working_dir.empty()) {
        if (int rc = posix_spawn_file_actions_addchdir_np(&plan.value, request.working_dir.c_str()); rc != 0) {
            return spawn_error("posix_spawn_file_actions_addchdir_np", rc);
        }
    }

    // The child starts with no blocked signals and the default SIGPIPE action.
    SpawnAttributes attributes;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // An ignored SIGPIPE would carry over across exec, so the child is given the default action
    // back.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes.value, &none);
    posix_spawnattr_setsigdefault(&attributes.value, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (request.own_process_group) {
        // Group 0 makes the child the leader of a new group whose id is its own process id.
        posix_spawnattr_setpgroup(&attributes.value, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes.value, flags);

    std::vector<char*> argv;
    for (const std::string& argument : request.argv) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const std::string& program = request.argv[0];
    // A name without a slash is searched in PATH by posix_spawnp; a path is used as given.
    auto spawn = program.find('/') != std::string::npos ? posix_spawn : posix_spawnp;
    pid_t pid = -1;
    if (int rc = spawn(&pid, program.c_str(), &plan.value, &attributes.value, argv.data(), environ); rc != 0) {
        return spawn_error("cannot start " + program, rc);
    }
    child.process.reset(pid);
    return child;  // the child's pipe ends close here, so end of file reaches both sides
}

Result<ExitStatus> wait_process(ChildProcess& child) {
    if (!child.process) return Error{ErrorKind::Failed, "no process to wait for", ECHILD};
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(child.pid(), &status, 0)) < 0 && errno == EINTR) {
    }
    // The id is released even when waitpid failed, so it is never signalled again afterwards.
    pid_t pid = child.process.release();
    if (reaped != pid) return spawn_error("waitpid", errno);
    return decode_status(status);
}

std::optional<ExitStatus> poll_process(ChildProcess& child) {
    if (!child.process) return std::nullopt;
    int status = 0;
    pid_t reaped = ::waitpid(child.pid(), &status, WNOHANG);
    // No change yet or an interrupted call leaves the child owned; any other result gives up the
    // id, with a default ExitStatus when waitpid failed.
    if (reaped == 0 || (reaped < 0 && errno == EINTR)) return std::nullopt;
    (void)child.process.release();  // reaped: the id is no longer ours to kill
    return reaped > 0 ? decode_status(status) : ExitStatus{};
}

Status kill_process(const ChildProcess& child, int signal) {
    if (!child.process) return Error{ErrorKind::Failed, "the process has already ended", ESRCH};
    if (::kill(child.pid(), signal) != 0) return spawn_error("kill", errno);
    return {};
}

// EPERM means a process with that id exists but belongs to another user.
bool process_alive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

namespace {

// One line of a /proc text file that starts with `key`, without the key.
std::optional<std::string> proc_line(const char* file, std::string_view key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(key)) return line.substr(key.size());
    return std::nullopt;
}

}  // namespace

std::optional<std::time_t> process_start_time(pid_t pid) {
    if (pid <= 0) return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return std::nullopt;
    // Fields after the command name, which may itself hold spaces and ')'.
    const std::size_t nameEnd = stat.rfind(')');
    // Searching from the end: a name such as "a) b" still ends at the last ')' of the line.
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    unsigned long long ticksAfterBoot = 0;
    // The start time is field 22; the state after the name is field 3.
    for (int number = 3; number <= 22 && (fields >> field); ++number)
        if (number == 22) ticksAfterBoot = std::strtoull(field.c_str(), nullptr, 10);
    const std::optional<std::string> boot = proc_line("/proc/stat", "btime ");
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!boot || ticksAfterBoot == 0 || ticksPerSecond <= 0) return std::nullopt;
    // The start time counts ticks since boot: with btime 1000, 500 ticks and 100 ticks a second,
    // the result is 1005.
    return static_cast<std::time_t>(std::strtoll(boot->c_str(), nullptr, 10) +
                                    static_cast<long long>(ticksAfterBoot / static_cast<unsigned long long>(ticksPerSecond)));
}

Result<std::string> run_and_capture(const std::vector<std::string>& argv, std::size_t keep) {
    SpawnRequest request;
    request.argv = argv;
    request.stdout_mode = StreamMode::pipe;
    auto child = spawn_process(request);
    if (!child) return child.error();
    // Reading comes before waiting; waiting first could leave a child blocked on a full pipe
    // nobody empties.
    auto output = read_all(child->stdout_pipe.get(), keep);
    auto status = wait_process(*child);
    // The child is reaped before any error returns, and a read error is reported ahead of the exit
    // status.
    if (!output) return output;
    if (!status) return status.error();
    if (!status->success()) return Error{ErrorKind::Failed, argv[0] + " failed"};
    return output;
}

}  // namespace corvane
