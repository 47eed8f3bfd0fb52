// Scratch entries that must not outlive the program: removed on an abrupt end
// (exit_cleanup.h), or by a later run once their maker has ended (dirs.h).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <ctime>
#include <filesystem>
#include <string>

#include "../support/temp_folder.h"
#include "platform/dirs.h"
#include "platform/exit_cleanup.h"
#include "platform/process.h"
#include "platform/run_folder.h"

namespace corvane {
namespace {

using testing::TempFolder;

// The id of a process that has ended and been reaped.
pid_t ended_process_id() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Moves an entry's modification time `seconds` into the past.
void age(const std::string& path, std::time_t seconds) {
    struct timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Entries "scratch-PID" (files) and folders "box-PID" holding "*.tmp" files.
std::vector<LeftoverKind> test_kinds() {
    auto maker_after = [](std::string_view prefix) {
        return [prefix](std::string_view name, const struct stat&) -> std::optional<pid_t> {
            if (!name.starts_with(prefix)) return std::nullopt;
            pid_t pid = 0;
            const auto parsed = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), pid);
            if (parsed.ec != std::errc() || parsed.ptr != name.data() + name.size()) return std::nullopt;
            return pid;
        };
    };
    LeftoverKind files;
    files.maker = [maker = maker_after("scratch-")](std::string_view name, const struct stat& info) {
        return S_ISDIR(info.st_mode) ? std::nullopt : maker(name, info);
    };
    LeftoverKind folders;
    folders.maker = [maker = maker_after("box-")](std::string_view name, const struct stat& info) {
        return S_ISDIR(info.st_mode) ? maker(name, info) : std::nullopt;
    };
    folders.content = [](std::string_view name, const struct stat&) { return name.ends_with(".tmp"); };
    return {files, folders};
}

TEST(Leftovers, OnlyEntriesOfEndedMakersAreRemoved) {
    TempFolder folder;
    const std::string dead = std::to_string(ended_process_id());
    const std::string me = std::to_string(::getpid());
    folder.write("scratch-" + dead, "left by a killed run");
    const std::string live = folder.write("scratch-" + me, "a live job's");
    folder.write("scratch-" + me + "x", "not of the kind");
    folder.write("notes-" + dead, "not of the kind");
    std::filesystem::create_directory(folder / ("box-" + dead));
    folder.write("box-" + dead + "/a.tmp", "");
    std::filesystem::create_directory(folder / ("box-" + me));
    folder.write("box-" + me + "/a.tmp", "");
    // A folder holding something that is not of its kind stays, with that thing.
    const std::string keep = std::to_string(ended_process_id());
    std::filesystem::create_directory(folder / ("box-" + keep));
    folder.write("box-" + keep + "/a.tmp", "");
    folder.write("box-" + keep + "/photo.jpg", "the user's");

    EXPECT_EQ(remove_leftovers(folder.path(), test_kinds()), 2);
    EXPECT_FALSE(std::filesystem::exists(folder / ("scratch-" + dead)));
    EXPECT_FALSE(std::filesystem::exists(folder / ("box-" + dead)));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(folder / ("scratch-" + me + "x")));
    EXPECT_TRUE(std::filesystem::exists(folder / ("notes-" + dead)));
    EXPECT_TRUE(std::filesystem::exists(folder / ("box-" + me + "/a.tmp")));
    EXPECT_TRUE(std::filesystem::exists(folder / ("box-" + keep + "/photo.jpg")));

    // Our id on an entry older than our process: a dead maker's id, since reused.
    age(live, 24 * 3600);
    EXPECT_EQ(remove_leftovers(folder.path(), test_kinds()), 1);
    EXPECT_FALSE(std::filesystem::exists(live));
    EXPECT_EQ(remove_leftovers(folder / "missing", test_kinds()), 0);
}

TEST(Leftovers, ProcessStartTimes) {
    const std::optional<std::time_t> mine = process_start_time(::getpid());
    ASSERT_TRUE(mine);
    EXPECT_LE(*mine, std::time(nullptr));
    EXPECT_GT(*mine, std::time(nullptr) - 24 * 3600);
    const pid_t ended = ended_process_id();
    EXPECT_FALSE(process_alive(ended));
    EXPECT_FALSE(process_start_time(ended));
    EXPECT_TRUE(process_alive(::getpid()));
}

// A child registers what it made, then runs the cleanup as its signal handler would.
TEST(ExitCleanup, RemovesRegisteredEntriesAndKillsRegisteredProcesses) {
    TempFolder folder;
    const std::string box = folder / "box";
    std::filesystem::create_directory(box);
    const std::string fifo = box + "/v1";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = folder.write("box/partial", "x");
    const std::string kept = folder.write("kept", "dropped registration");
    const std::string foreign = folder.write("box/foreign", "not registered");
    const std::string outer = folder / "outer", inner = folder / "outer/inner";
    std::filesystem::create_directories(inner);

    const pid_t child = ::fork();
    if (child == 0) {
        SpawnRequest sleeper;
        sleeper.argv = {"/bin/sleep", "30"};
        Result<ChildProcess> process = spawn_process(sleeper);
        if (!process) ::_exit(2);
        // A folder registered before the folder inside it still goes once that one has.
        ExitCleanupEntry outerEntry = ExitCleanupEntry::remove_path(outer, true);
        ExitCleanupEntry innerEntry = ExitCleanupEntry::remove_path(inner, true);
        ExitCleanupEntry folderEntry = ExitCleanupEntry::remove_path(box, true);
        ExitCleanupEntry fifoEntry = ExitCleanupEntry::remove_path(fifo);
        ExitCleanupEntry fileEntry = ExitCleanupEntry::remove_path(file);
        ExitCleanupEntry processEntry = ExitCleanupEntry::kill_process(process->pid());
        {
            ExitCleanupEntry dropped = ExitCleanupEntry::remove_path(kept);
        }
        run_exit_cleanup();
        int status = 0;
        const pid_t sleeperPid = process->process.release();
        ::waitpid(sleeperPid, &status, 0);
        ::_exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // the sleeper was killed
    EXPECT_FALSE(std::filesystem::exists(fifo));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_TRUE(std::filesystem::exists(foreign));  // so the folder stays too
    EXPECT_TRUE(std::filesystem::exists(box));
    EXPECT_FALSE(std::filesystem::exists(outer));
}

// Each running program works in a folder of its own; the folders of ended
// programs go whole, with whatever they hold, the others stay untouched.
TEST(RunFolders, EachProgramOwnsOneAndOnlyEndedOnesAreRemoved) {
    TempFolder temp;
    TempFolder elsewhere;
    const std::string outside = elsewhere.write("photo.jpg", "the user's");
    const std::string dead = "run-" + std::to_string(ended_process_id()) + "-k1ll3d";
    std::filesystem::create_directories(temp / (dead + "/job-1-abc"));
    temp.write(dead + "/10-00-00-100.jpg", "a downloaded picture");
    ASSERT_EQ(::mkfifo((temp / (dead + "/job-1-abc/v1")).c_str(), 0600), 0);
    std::filesystem::create_symlink(outside, temp / (dead + "/job-1-abc/temp_1.mp3"));
    const std::string notOfTheKind = temp.write("run-notes.txt", "not a run folder");

    Result<std::unique_ptr<RunFolder>> first = RunFolder::create(temp.path());
    ASSERT_TRUE(first.ok()) << first.message();
    EXPECT_FALSE(std::filesystem::exists(temp / dead));
    EXPECT_EQ(testing::slurp(outside), "the user's") << "a link is removed, never followed";
    EXPECT_TRUE(std::filesystem::exists(notOfTheKind));

    // A second program (here the same process id, as a live one's folder looks) keeps the first one's files.
    const std::string firstPicture =
        temp.write(std::filesystem::path((*first)->path()).filename().string() + "/10-00-00-100.jpg",
                   "the first window's picture");
    Result<std::unique_ptr<RunFolder>> second = RunFolder::create(temp.path());
    ASSERT_TRUE(second.ok()) << second.message();
    EXPECT_NE((*second)->path(), (*first)->path());
    EXPECT_EQ(std::filesystem::status((*second)->path()).permissions(), std::filesystem::perms::owner_all);
    second->reset();
    EXPECT_EQ(testing::slurp(firstPicture), "the first window's picture");

    const std::string firstPath = (*first)->path();
    std::filesystem::create_directories(firstPath + "/job-2-def");
    first->reset();
    EXPECT_FALSE(std::filesystem::exists(firstPath));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);  // run-notes.txt alone
}

}  // namespace
}  // namespace corvane
