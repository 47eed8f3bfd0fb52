/*
 * Tests the process layer by spawning /bin/sh scripts and small standard programs, then checking
 * exit codes, signals, pipe streams, working folders, program lookup on PATH, process groups,
 * reaping on drop and fd inheritance. Each test spawns with spawn_process, then reads or writes
 * the child's pipe ends, then waits on, polls or drops the child. A child still running when its
 * handle leaves scope is killed and reaped, as one test checks. The browser test puts a fake
 * xdg-open first on PATH and checks that open_in_browser hands over the address as one untouched
 * argument.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "../support/temp_folder.h"
#include "env_override.h"
#include "platform/browser.h"
#include "platform/process.h"

namespace corvane {
namespace {

using testing::TempFolder;

// The whole script is one argument to sh -c, so its shell syntax is interpreted by the child
// shell.
SpawnRequest shell(const std::string& script) {
    SpawnRequest request;
    request.argv = {"/bin/sh", "-c", script};
    return request;
}

// Spawns, waits and returns the status; a failure in either step is recorded without stopping the
// test.
ExitStatus run(SpawnRequest request) {
    auto child = spawn_process(request);
    EXPECT_TRUE(child) << child.message();
    auto status = wait_process(*child);
    EXPECT_TRUE(status) << status.message();
    return *status;
}

// Signal 0 only probes the pid. Success, or any failure other than ESRCH such as EPERM, means the
// pid is still taken, and an unreaped zombie also counts.
bool process_exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

TEST(Process, ExitCodesAndSignals) {
    EXPECT_EQ(run(shell("exit 0")).exit_code, 0);
    EXPECT_EQ(run(shell("exit 3")).exit_code, 3);
    // $$ is the shell's own pid, so the shell kills itself and the status carries the signal with
    // exit_code -1.
    ExitStatus killed = run(shell("kill -TERM $$"));
    EXPECT_EQ(killed.exit_code, -1);
    EXPECT_EQ(killed.signal, SIGTERM);
    EXPECT_FALSE(killed.success());
}

TEST(Process, PipesCarryAllThreeStreams) {
    SpawnRequest request = shell("cat; echo problem >&2");
    request.stdin_mode = request.stdout_mode = request.stderr_mode = StreamMode::pipe;
    auto child = spawn_process(request);
    ASSERT_TRUE(child) << child.message();

    std::string frame(200000, 'f');  // more than a pipe holds, so reading and writing must overlap
    // The writer runs on its own thread while this thread drains stdout. cat echoes as it reads,
    // so writing all 200000 bytes before reading would block once both pipe buffers filled.
    std::thread writer([&] {
        EXPECT_TRUE(write_all(child->stdin_pipe.get(), frame));
        child->stdin_pipe.reset();  // end of input
    });
    auto output = read_all(child->stdout_pipe.get(), 1 << 20);
    writer.join();
    // Read after the writer is done: the 8 bytes of "problem\n" fit in the pipe, so the shell
    // never blocks on stderr.
    auto errors = read_all(child->stderr_pipe.get(), 4);  // only the first bytes are kept
    ASSERT_TRUE(output && errors);
    EXPECT_EQ(*output, frame);
    EXPECT_EQ(*errors, "prob");
    EXPECT_TRUE(wait_process(*child)->success());
}

TEST(Process, NullStreamsWorkingFolderAndProgramLookup) {
    TempFolder folder;
    SpawnRequest request;
    request.argv = {"sh", "-c", "cat; pwd > where"};  // found on PATH; stdin is /dev/null, so cat ends
    request.working_dir = folder.path();
    EXPECT_TRUE(run(request).success());
    EXPECT_EQ(testing::slurp(folder / "where"), folder.path() + "\n");

    // Each element is one argv entry with no shell in between. printf repeats its format once for
    // each of the three arguments.
    auto output = run_and_capture({"printf", "%s|", "a b", "$(rm -rf /)", "'q'"});
    ASSERT_TRUE(output);
    EXPECT_EQ(*output, "a b|$(rm -rf /)|'q'|");  // arguments reach the program untouched
    // A program that exits nonzero makes run_and_capture fail rather than return empty output.
    EXPECT_FALSE(run_and_capture({"false"}));
}

TEST(Process, StartFailuresAreErrors) {
    SpawnRequest request;
    request.argv = {"/nonexistent/program"};
    // A missing program, a name not found on PATH, a missing working folder and an empty argv all
    // fail at spawn time instead of giving an exit status.
    EXPECT_FALSE(spawn_process(request));
    request.argv = {"no-such-program-anywhere"};
    EXPECT_FALSE(spawn_process(request));
    request.argv = {"/bin/true"};
    request.working_dir = "/nonexistent/folder";
    EXPECT_FALSE(spawn_process(request));
    EXPECT_FALSE(spawn_process(SpawnRequest{}));
}

TEST(Process, AChildCanLeadItsOwnProcessGroup) {
    for (bool own : {false, true}) {
        SpawnRequest request = shell("exec sleep 60");
        request.own_process_group = own;
        auto child = spawn_process(request);
        ASSERT_TRUE(child);
        // With its own group the child's pgid equals its pid; otherwise it shares the test's
        // group. Each child is dropped at the end of its iteration, which kills its sleep.
        EXPECT_EQ(::getpgid(child->pid()) == child->pid(), own);
        EXPECT_EQ(::getpgid(child->pid()) == ::getpgrp(), !own);
    }
}

TEST(Process, DroppingARunningChildKillsAndReapsIt) {
    pid_t pid = -1;
    {
        auto child = spawn_process(shell("exec sleep 60"));
        ASSERT_TRUE(child);
        pid = child->pid();
        // poll_process gives no status while the child runs; leaving the scope then drops the
        // still-running handle.
        EXPECT_FALSE(poll_process(*child));  // still running
    }
    EXPECT_FALSE(process_exists(pid));  // neither running nor a zombie
}

TEST(Process, KillAndPoll) {
    auto child = spawn_process(shell("exec sleep 60"));
    ASSERT_TRUE(child);
    ASSERT_TRUE(kill_process(*child, SIGKILL));
    std::optional<ExitStatus> status;
    // SIGKILL is delivered asynchronously, so polling repeats up to 500 times at 10 ms, about five
    // seconds.
    for (int i = 0; i < 500 && !status; ++i) {
        status = poll_process(*child);
        if (!status) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(status);
    EXPECT_EQ(status->signal, SIGKILL);
    // Once poll_process has reaped the child, the handle holds no process, so a second kill has no
    // target.
    EXPECT_FALSE(child->process);
    EXPECT_FALSE(kill_process(*child, SIGKILL));  // nothing left to signal
}

TEST(Process, AnEncoderThatDiesGivesAWriteErrorNotASignal) {
    SpawnRequest request = shell("exit 1");
    request.stdin_mode = StreamMode::pipe;
    auto child = spawn_process(request);
    ASSERT_TRUE(child);
    // Waiting first ensures the child has exited and the read end of its stdin is closed before
    // any write.
    EXPECT_EQ(wait_process(*child)->exit_code, 1);
    Status written = write_all(child->stdin_pipe.get(), std::string(1000, 'x'));
    // The test process keeps running, and the broken pipe comes back as a Status carrying EPIPE.
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error().sysErrno, EPIPE);
}

TEST(Process, ChildrenGetTheDefaultBrokenPipeAction) {
    SpawnRequest request;
    request.argv = {"yes"};
    request.stdout_mode = StreamMode::pipe;
    auto child = spawn_process(request);
    ASSERT_TRUE(child);
    // Closing the only read end makes the next write by yes fail. The child is expected to die of
    // SIGPIPE rather than see a write error.
    child->stdout_pipe.reset();
    EXPECT_EQ(wait_process(*child)->signal, SIGPIPE);
}

TEST(Process, PipeEndsDoNotLeakIntoOtherChildren) {
    SpawnRequest request;
    request.argv = {"cat"};
    request.stdin_mode = request.stdout_mode = StreamMode::pipe;
    auto reader = spawn_process(request);
    ASSERT_TRUE(reader);
    auto bystander = spawn_process(shell("exec sleep 60"));  // would hold cat's input open if fds leaked
    ASSERT_TRUE(bystander);
    // Closing our write end is end of input for cat only if no other child kept a copy. cat then
    // exits, and its stdout reads empty.
    reader->stdin_pipe.reset();
    auto output = read_all(reader->stdout_pipe.get(), 16);
    EXPECT_TRUE(output && output->empty());
    EXPECT_TRUE(wait_process(*reader)->success());
}

TEST(Browser, OpensTheAddressWithXdgOpenAndNoShell) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "bin");
    // The fake xdg-open writes its first argument, without a newline, into a file named opened
    // beside itself.
    folder.write("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    ::chmod((folder / "bin/xdg-open").c_str(), 0755);
    testing::EnvOverride env;
    env.set("PATH", (folder / "bin") + ":/usr/bin:/bin");

    // Spaces, quotes, & and $( ) in the address must reach xdg-open as one literal argument.
    std::string address = "http://example.invalid/a b?x=1&y=$(touch hacked);'q'";
    ASSERT_TRUE(open_in_browser(address));
    std::string opened;
    // open_in_browser does not wait for the opener, so the file is polled for up to about five
    // seconds.
    for (int i = 0; i < 500 && opened.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        opened = testing::slurp(folder / "bin/opened");
    }
    EXPECT_EQ(opened, address);

    // With a PATH that holds no xdg-open, opening fails.
    env.set("PATH", folder / "empty");
    EXPECT_FALSE(open_in_browser(address));
}

}  // namespace
}  // namespace corvane
