// corvane-render against what a hostile or careless user hands it: files that
// are no files, outputs that name no file, two renders at once, signals.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dirs.h"
#include "platform/process.h"
#include "platform/run_folder.h"
#include "program_run.h"
#include "../video/video_fixtures.h"

namespace corvane {
namespace {

using testing::ProgramRun;
using testing::run_program;

class HostileInput : public testing::ProgramTest {
protected:
    // An album of `count` red and blue pictures with the given pause, made by "new".
    std::string album(int count, const std::string& pause = "0.2") {
        std::vector<std::string> args = {"new", home / "album.dat"};
        for (int i = 0; i < count; ++i) {
            const std::string picture = home / ("p" + std::to_string(i) + ".jpg");
            testing::write_solid_jpeg(picture, 64, 32, i % 2 ? "#0000ff" : "#ff0000");
            args.push_back(picture);
        }
        args.insert(args.end(), {"--size", "256x256", "--pause", pause, "--animation", "99"});
        ProgramRun made = run_program(args);
        EXPECT_EQ(made.status, 0) << made.err;
        return home / "album.dat";
    }

    // Entries of a folder, by name.
    static std::vector<std::string> names_in(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(HostileInput, AnotherProgramsEndLeavesThisProgramsPicturesAlone) {
    // This process plays the first window, with a downloaded picture in its own folder.
    Result<std::string> privateTemp = temp_dir();
    ASSERT_TRUE(privateTemp.ok()) << privateTemp.message();
    Result<std::unique_ptr<RunFolder>> mine = RunFolder::create(*privateTemp);
    ASSERT_TRUE(mine.ok()) << mine.message();
    const std::string downloaded = (*mine)->path() + "/12-00-00-100.jpg";
    testing::write_solid_jpeg(downloaded, 64, 32, "#ff0000");

    // A second program starts, makes a video in its own folder and ends.
    ProgramRun run = run_program({"render", album(2), "-o", home / "out.mp4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(downloaded));
    EXPECT_EQ(names_in(*privateTemp), std::vector<std::string>{std::filesystem::path((*mine)->path()).filename()});
}

TEST_F(HostileInput, ProjectsThatAreNoFilesAreRefusedAtOnce) {
    const std::string fifo = home / "fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", home / "zero.dat");
    std::filesystem::create_symlink("/dev/urandom", home / "random.dat");
    for (const std::string& project : {fifo, home / "zero.dat", home / "random.dat"}) {
        const auto started = std::chrono::steady_clock::now();
        ProgramRun run = run_program({"render", project, "-o", home / "out.mp4"});
        EXPECT_EQ(run.status, 1) << project;
        EXPECT_NE(run.err.find("读取文件时出错, 无法打开文件句柄"), std::string::npos) << run.err;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }
    EXPECT_FALSE(std::filesystem::exists(home / "out.mp4"));
}

TEST_F(HostileInput, PicturesAndMusicThatAreNoFilesAreLeftOut) {
    const std::string fifo = home / "fifo.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((home / "fifo.mp3").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", home / "zero.mp3");
    testing::write_solid_jpeg(home / "p.jpg", 64, 32, "#ff0000");
    ProgramRun made = run_program({"new", home / "a.dat", home / "p.jpg", fifo, "--size", "256x256", "--pause", "0.2",
                                   "--music", home / "fifo.mp3", "--music", home / "zero.mp3"});
    EXPECT_NE(made.err.find(fifo), std::string::npos) << made.err;  // reported, not waited on
    if (made.status == 0) {
        ProgramRun run = run_program({"render", home / "a.dat", "-o", home / "out.mp4"});
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

TEST_F(HostileInput, OutputsThatNameNoFileAreUsageErrorsBeforeAnyFrame) {
    const std::string path = album(2);
    std::filesystem::create_directory(home / "videos");
    std::filesystem::create_directory(home / "taken.mp4");
    for (const std::string& output : {home / "videos/", home / "videos", home / "taken", home / "taken.mp4"}) {
        ProgramRun run = run_program({"render", path, "-o", output});
        EXPECT_EQ(run.status, 2) << output << ": " << run.err;
        EXPECT_EQ(run.err.find("正在处理第"), std::string::npos) << run.err;  // no picture was made
    }
    EXPECT_TRUE(std::filesystem::is_empty(home / "videos"));
    EXPECT_TRUE(std::filesystem::is_empty(home / "taken.mp4"));
}

TEST_F(HostileInput, LongValidOutputNameIsWritten) {
    const std::string path = album(1);
    const std::string output = home / (std::string(246, 'v') + ".mp4");  // 250 bytes
    ProgramRun run = run_program({"render", path, "-o", output});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(output));
    ProgramRun tooLong = run_program({"render", path, "-o", home / (std::string(252, 'v') + ".mp4")});
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_NE(tooLong.err.find("256 bytes"), std::string::npos) << tooLong.err;
}

TEST_F(HostileInput, TwoRendersToOneOutputBothWriteAWholeVideo) {
    const std::string path = album(3, "0.4");
    ProgramRun runs[2];
    std::thread second([&] { runs[1] = run_program({"render", path, "-o", home / "same.mp4"}); });
    runs[0] = run_program({"render", path, "-o", home / "same.mp4"});
    second.join();
    for (const ProgramRun& run : runs) EXPECT_EQ(run.status, 0) << run.err;
    Result<std::string> frames = run_and_capture({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                                  "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0",
                                                  home / "same.mp4"});
    ASSERT_TRUE(frames.ok());
    EXPECT_EQ(*frames, "30\n");
    for (const std::string& name : names_in(home.path())) EXPECT_FALSE(name.ends_with(".part")) << name;
}

// A project whose video size and music entry are 10 MB strings: each warning is one short line.
TEST_F(HostileInput, HugeStringsFromAProjectAreNeverEchoedWhole) {
    const std::string path = album(1);
    std::string text = testing::slurp(path);
    const std::string huge(10 << 20, 'x');
    auto replace_value = [&](const std::string& key, const std::string& value) {
        const std::size_t at = text.find("\"" + key + "\":\t") + key.size() + 4;
        text.replace(at, text.find_first_of(",\n", at) - at, value);
    };
    replace_value("video_size", "\"" + huge + "\"");
    replace_value("bgsound_items", "[\"/" + huge + ".mp3\"]");
    home.write("huge.dat", text);
    ProgramRun run = run_program({"count", home / "huge.dat"});
    EXPECT_LT(run.err.size() + run.out.size(), 20000u) << run.err.size();
    EXPECT_NE(run.err.find("xxx…"), std::string::npos) << run.err.substr(0, 500);
}

// Processes whose command line mentions `text` (a zombie's is empty).
int processes_mentioning(const std::string& text) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        std::string command = testing::slurp(entry.path() / "cmdline");
        std::replace(command.begin(), command.end(), '\0', ' ');
        count += command.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// The one-letter state of a process: 'T' once it is stopped.
char process_state(pid_t pid) {
    const std::string stat = testing::slurp("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}

TEST_F(HostileInput, SignalsStopCleanlyOrEndAtOnce) {
    const std::string path = album(12, "1.0");
    auto at_second_picture = [](int signal) {
        return [signal](const std::string& err, pid_t pid) {
            if (err.find("正在处理第 2 张") == std::string::npos) return false;
            ::kill(-pid, signal);  // as a terminal sends it, to the whole group
            return true;
        };
    };
    // One SIGTERM or SIGHUP stops like Ctrl-C: the video made so far is kept.
    for (int signal : {SIGTERM, SIGHUP}) {
        const std::string output = home / ("stopped-" + std::to_string(signal) + ".mp4");
        ProgramRun run = run_program({"render", path, "-o", output}, at_second_picture(signal));
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.out, output + "\n");
        EXPECT_TRUE(std::filesystem::exists(output));
    }
    // A second stop signal ends at once, leaving nothing behind. Both arrive while the program is
    // held stopped, so that the clean stop the first one asks for cannot end the job before the second.
    const std::string output = home / "abandoned.mp4";
    auto two_signals_at_second_picture = [](const std::string& err, pid_t pid) {
        if (err.find("正在处理第 2 张") == std::string::npos) return false;
        ::kill(pid, SIGSTOP);
        for (int i = 0; i < 10000 && process_state(pid) != 'T'; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(pid, SIGINT);
        ::kill(pid, SIGTERM);
        ::kill(pid, SIGCONT);
        return true;
    };
    ProgramRun run = run_program({"render", path, "-o", output}, two_signals_at_second_picture);
    EXPECT_TRUE(run.status == 128 + SIGINT || run.status == 128 + SIGTERM) << run.status << run.err;
    EXPECT_FALSE(std::filesystem::exists(output));
    for (const std::string& name : names_in(home.path())) EXPECT_FALSE(name.ends_with(".part")) << name;
    // The job's folder lay in the program's own folder, and both went.
    EXPECT_TRUE(names_in(home / "CorvaneAlbumTemp").empty());
    // The encoder, which wrote the partial file, is killed too; a killed process takes a moment to go.
    const std::string partial = home / ".abandoned.mp4.";
    for (int i = 0; i < 500 && processes_mentioning(partial) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(processes_mentioning(partial), 0);
}

}  // namespace
}  // namespace corvane
