/*
 * Runs the built program as a child in a process group of its own with both outputs piped, then
 * reads stdout and stderr together with poll until both close. An optional watcher sees stderr as
 * it grows and gets the child's pid. The exit status is collected afterwards. SetUp points the
 * home and XDG folders at the test's scratch folder.
 */
#include "program_run.h"

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/process.h"

namespace corvane::testing {

ProgramRun run_program(std::vector<std::string> args, const ErrorTextWatch& onErrorText) {
    // The program path given by CORVANE_RENDER becomes argv[0], ahead of the caller's arguments.
    args.insert(args.begin(), CORVANE_RENDER);
    SpawnRequest request;
    request.argv = args;
    request.stdout_mode = StreamMode::pipe;
    request.stderr_mode = StreamMode::pipe;
    request.own_process_group = true;
    ProgramRun run;
    Result<ChildProcess> child = spawn_process(request);
    EXPECT_TRUE(child.ok()) << child.message();
    if (!child) return run;

    // Both pipes are read until both are closed, so that neither can fill up.
    pollfd fds[2] = {{child->stdout_pipe.get(), POLLIN, 0}, {child->stderr_pipe.get(), POLLIN, 0}};
    std::string* into[2] = {&run.out, &run.err};
    bool watching = static_cast<bool>(onErrorText);
    int open = 2;
    char buffer[4096];
    // A timeout of -1 makes poll wait with no limit. The loop ends once both pipes are closed, or
    // when poll fails.
    while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            // End of file (0) or a read error marks the pipe as closed. Its fd becomes -1, which
            // poll then ignores.
            if (got <= 0) {
                fds[i].fd = -1;
                --open;
                continue;
            }
            into[i]->append(buffer, static_cast<std::size_t>(got));
            // The watcher runs only after new stderr bytes arrive. Once it returns true, it is not
            // called again.
            if (i == 1 && watching) watching = !onErrorText(run.err, child->pid());
        }
    }
    Result<ExitStatus> status = wait_process(*child);
    EXPECT_TRUE(status.ok());
    // The status is -1 when waiting for the child failed.
    run.status = status ? status->exit_code : -1;
    return run;
}

void ProgramTest::SetUp() {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        ::setenv(name, home.path().c_str(), 1);
}

}  // namespace corvane::testing
