// Ends the program did not choose: a stop signal during a video job and with
// unsaved work, in this process and in a real desktop program, and the next
// start's offer to restore the work.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/recovery.h"
#include "model/project_file.h"
#include "platform/dirs.h"
#include "platform/process.h"
#include "support/files.h"
#include "ui/generate_command.h"
#include "ui/unplanned_exit.h"
#include "ui_test_support.h"

namespace corvane::ui {
namespace {

using test::BoxRecorder;
using test::DesktopTest;
using test::find_named;
using test::make_picture;

// Lists the entry names directly in `folder`. The error_code overload turns a missing folder into
// an empty list instead of an exception.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        names.push_back(entry.path().filename().string());
    return names;
}

// The file as a program that has ended leaves it: older than any live process.
void as_left_by_an_ended_program(const std::string& path) {
    // Access and modification times are both set a day back; utimensat takes access time first,
    // then modification time.
    const std::time_t dayAgo = std::time(nullptr) - 24 * 3600;
    struct timespec times[2] = {{dayAgo, 0}, {dayAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Gives each test a private data folder inside the fixture's temporary directory.
class UnplannedExitTest : public DesktopTest {
protected:
    void SetUp() override {
        // Before the window: its recovery file goes to this data folder.
        state.paths.dataDir = dir.filePath(QStringLiteral("data")).toStdString();
        DesktopTest::SetUp();
    }
};

TEST_F(UnplannedExitTest, StopSignalDuringAVideoJobRemovesWhatItMadeAndKeepsTheAlbum) {
    // ffmpeg is searched for from the executable's folder. Without it the test is skipped rather
    // than failed.
    Result<std::string> ffmpeg = find_ffmpeg(exe_dir());
    if (!ffmpeg) GTEST_SKIP() << "no ffmpeg on this machine";
    state.paths.ffmpegPath = *ffmpeg;
    state.album.pictures = {picture(make_picture(dir, "a.png", Qt::red)), picture(make_picture(dir, "b.png", Qt::blue)),
                            picture(make_picture(dir, "c.png", Qt::green))};
    auto* sizes = find_named<QComboBox>(app->window().client(), QStringLiteral("视频尺寸"));
    // 320x240 is chosen when findText puts it past index 0; otherwise index 1 is used.
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("320x240")) > 0 ? sizes->findText(QStringLiteral("320x240")) : 1);
    find_named<QComboBox>(app->window().client(), QStringLiteral("图片停顿"))->setCurrentIndex(37);  // 8 s

    // Received stop signals are turned into the `received` signal, which is routed to
    // end_unplanned.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, app.get(), &DesktopApp::end_unplanned);
    std::vector<int> ended;
    // The test records the signal handed to endProcess instead of letting the test process end.
    app->endProcess = [&](int signal) { ended.push_back(signal); };
    app->generator().askVideoPath = [&](const QString&) {
        return std::optional<std::string>(dir.filePath(QStringLiteral("clip")).toStdString());
    };
    std::vector<std::string> offered;
    app->generator().offerToView = [&](const std::string& path) { offered.push_back(path); };
    QObject::connect(&app->generator(), &GenerateCommand::picture_started, [](int n, int) {
        if (n == 2) ::raise(SIGTERM);  // the job has a partial video and a folder by now
    });
    BoxRecorder boxes;
    app->generator().generate();

    // Exactly one end was asked for, and it was for SIGTERM.
    EXPECT_EQ(ended, std::vector<int>{SIGTERM});
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_TRUE(offered.empty());
    for (const std::string& name : names_in(dir.path().toStdString())) {
        EXPECT_FALSE(name.ends_with(".part")) << name;
        EXPECT_NE(name, "clip.mp4");
    }
    EXPECT_TRUE(names_in(state.paths.tempDir).empty()) << "the job's folder is gone";
    // Exactly one recovery file is kept. It names c.png, the third picture, so the album that was
    // in memory survived.
    const std::vector<std::string> kept = names_in(recovery_folder(state.paths));
    ASSERT_EQ(kept.size(), 1u);
    const std::string recovery = recovery_folder(state.paths) + "/" + kept[0];
    Result<std::string> text = read_file(recovery, MAX_PROJECT_FILE_BYTES);
    ASSERT_TRUE(text.ok());
    EXPECT_NE(text->find(dir.filePath(QStringLiteral("c.png")).toStdString()), std::string::npos);
    // Nothing is left to a later start when the user then quits as usual.
    app->recovery().discard();
    EXPECT_FALSE(std::filesystem::exists(recovery));
}

TEST_F(UnplannedExitTest, TheNextStartAsksWhetherToRestoreTheAlbum) {
    // Writes a recovery of a one-picture album and ages the file. It then empties the album so
    // that only a restore can refill it.
    auto leave_a_recovery = [&](const char* name) {
        state.album.pictures = {picture(make_picture(dir, QString::fromUtf8(name)))};
        RecoveryFile file(recovery_folder(state.paths));
        EXPECT_TRUE(file.keep(state).ok());
        as_left_by_an_ended_program(file.path());
        state.album.pictures.clear();
        return file.path();
    };

    const std::string refused = leave_a_recovery("refused.png");
    {
        BoxRecorder boxes({Answer::No});
        // Answering 否 returns false, deletes the file and leaves the album empty.
        EXPECT_FALSE(app->project().offer_recoveries());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("询问"));
        EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(RECOVERY_QUESTION));
        EXPECT_FALSE(std::filesystem::exists(refused)) << "否 discards the file";
        EXPECT_TRUE(state.album.pictures.empty());
    }
    const std::string restored = leave_a_recovery("restored.png");
    BoxRecorder boxes({Answer::Yes});
    EXPECT_TRUE(app->project().offer_recoveries());
    ASSERT_EQ(state.album.pictures.size(), 1u);
    EXPECT_EQ(state.album.pictures[0].fileName, "restored.png");
    EXPECT_TRUE(app->project().is_modified()) << "restored as an unsaved album";
    EXPECT_EQ(app->window().windowTitle(), QStringLiteral("Corvane电子相册制作工具 V6.5 - 新项目"));
    EXPECT_FALSE(std::filesystem::exists(restored));
    // The second offer finds nothing and shows no box, so the count stays at one.
    EXPECT_FALSE(app->project().offer_recoveries()) << "asked once";
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// The real program, ended by SIGTERM as a logout ends it.
TEST(UnplannedExit, TheDesktopProgramKeepsUnsavedWorkAndLeavesNoTemporaryFolderOnSigterm) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::string root = home.path().toStdString();
    const std::string kept = make_picture(home, QStringLiteral("kept.png"));
    // A picture of the project has gone: the album that opens differs from its file.
    Album album;
    // The project names kept.png and a gone.png that was never made.
    album.pictures.push_back(ImageItem{});
    album.pictures[0].path = kept;
    album.pictures.push_back(ImageItem{});
    album.pictures[1].path = root + "/gone.png";
    ASSERT_TRUE(project_write(album, root + "/trip.dat").ok());

    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    // HOME and the XDG folders are pointed at the temporary root, so the spawned program writes
    // only there. The old values are saved.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        ::setenv(name, root.c_str(), 1);
    }
    SpawnRequest request;
    request.argv = {CORVANE_DESKTOP, root + "/trip.dat"};
    Result<ChildProcess> child = spawn_process(request);
    // The test's own environment is put back as soon as the child exists, and variables that were
    // unset are unset again.
    for (const auto& [name, value] : saved) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ASSERT_TRUE(child.ok()) << child.message();

    // Its own temporary folder exists once it catches the stop signals.
    const std::string temp = root + "/CorvaneAlbumTemp";
    // The program's folder names start with "run-<pid>-", so only this child's folder counts.
    const std::string own = "run-" + std::to_string(child->pid()) + "-";
    auto has_own_folder = [&] {
        for (const std::string& name : names_in(temp))
            if (name.starts_with(own)) return true;
        return false;
    };
    // The test polls every 10 ms, up to 30 s.
    for (int i = 0; i < 3000 && !has_own_folder(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(has_own_folder());
    ASSERT_EQ(::kill(child->pid(), SIGTERM), 0);
    // A program that did not end in a minute is killed, so that the test fails instead of hanging.
    std::atomic<bool> ended{false};
    // The watchdog allows 6000 × 10 ms, one minute.
    std::thread watchdog([&ended, pid = child->pid()] {
        for (int i = 0; i < 6000 && !ended.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!ended.load()) ::kill(pid, SIGKILL);
    });
    Result<ExitStatus> status = wait_process(*child);
    ended.store(true);
    watchdog.join();
    ASSERT_TRUE(status.ok());
    // The child must end by the signal itself, not by an exit code.
    EXPECT_EQ(status->signal, SIGTERM) << "ends as the signal asks, exit code " << status->exit_code;

    EXPECT_FALSE(has_own_folder());
    const std::string recoveries = root + "/CorvaneAlbum/recovery";
    const std::vector<std::string> files = names_in(recoveries);
    ASSERT_EQ(files.size(), 1u);
    Result<std::string> text = read_file(recoveries + "/" + files[0], MAX_PROJECT_FILE_BYTES);
    ASSERT_TRUE(text.ok());
    // The recovery holds the album as it opened: kept.png without gone.png, not the project file
    // as written.
    EXPECT_NE(text->find(kept), std::string::npos);
    EXPECT_EQ(text->find("gone.png"), std::string::npos);
}

}  // namespace
}  // namespace corvane::ui
