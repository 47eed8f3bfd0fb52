// corvane-render render run as a user runs it: exit statuses, the pre-flight
// messages, the video it writes, and Ctrl-C.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "program_run.h"
#include "../video/video_fixtures.h"

namespace corvane {
namespace {

using testing::ProgramRun;
using testing::run_program;

// ffprobe's "key=value" lines for the first stream of a kind ("v:0", "a:0").
std::string probe(const std::string& video, const char* stream, const std::string& entries) {
    // The -count_frames option makes ffprobe decode the stream so that nb_read_frames is filled
    // in. The noprint_wrappers=1 setting leaves bare key=value lines.
    Result<std::string> text = run_and_capture({"ffprobe", "-v", "error", "-count_frames", "-select_streams", stream,
                                                "-show_entries", entries, "-of", "default=noprint_wrappers=1", video});
    // On failure the message text is returned instead, so a failing EXPECT_EQ shows why.
    return text ? *text : "ffprobe failed: " + text.message();
}

int frame_count(const std::string& video) {
    const std::string line = probe(video, "v:0", "stream=nb_read_frames");
    // The number is read from just after the first '='. With no '=', find gives npos and npos + 1
    // wraps to 0, so atoi reads the whole text and usually returns 0.
    return std::atoi(line.substr(line.find('=') + 1).c_str());
}

class Render : public testing::ProgramTest {
protected:
    // An album of `count` still pictures with the given pause, made by "new".
    std::string album(int count, const std::string& pause, std::vector<std::string> extra = {}) {
        // The "new" command writes album.dat in the scratch home from the picture paths that
        // follow.
        std::vector<std::string> args = {"new", home / "album.dat"};
        const char* colours[] = {"#ff0000", "#0000ff"};
        for (int i = 0; i < count; ++i) {
            const std::string picture = home / ("p" + std::to_string(i) + ".jpg");
            // Pictures alternate red and blue by index, so the first one is red. At 64 x 32 they
            // are smaller than the 256 x 256 video.
            testing::write_solid_jpeg(picture, 64, 32, colours[i % 2]);
            args.push_back(picture);
        }
        // Code 99 is the code of the chooser's first row, the no-animation entry.
        args.insert(args.end(), {"--size", "256x256", "--pause", pause, "--animation", "99"});
        args.insert(args.end(), extra.begin(), extra.end());
        ProgramRun made = run_program(args);
        EXPECT_EQ(made.status, 0) << made.err;
        // The path is returned even if "new" failed; that failure is reported by the EXPECT_EQ
        // above.
        return home / "album.dat";
    }

    // The album file with one member's printed value replaced.
    void set_member(const std::string& albumPath, const std::string& key, const std::string& value) {
        std::string text = testing::slurp(albumPath);
        // Members are printed as "key": followed by a tab and then a value ending in ",\n". Only
        // the first match is replaced.
        const std::string start = "\"" + key + "\":\t";
        const std::size_t at = text.find(start);
        ASSERT_NE(at, std::string::npos) << key;
        const std::size_t end = text.find(",\n", at);
        text.replace(at + start.size(), end - at - start.size(), value);
        // The file is written back by name into home, so albumPath must lie in that folder.
        home.write(std::filesystem::path(albumPath).filename().string(), text);
    }
};

TEST_F(Render, WritesTheVideoTheCountPredicts) {
    const std::string tone = home / "tone.mp3";
    ASSERT_TRUE(run_and_capture({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                 "sine=frequency=440:duration=3:sample_rate=48000", tone})
                    .ok());
    const std::string path = album(3, "0.4", {"--music", tone});
    set_member(path, "bgsound_auto_set_image_loop_play", "1");  // the pictures repeat over the music
    ProgramRun counted = run_program({"count", path});
    ASSERT_EQ(counted.status, 0) << counted.err;
    // The first 8 characters, "frames: ", are skipped, and the rest of the first line is kept as
    // text.
    const std::string frames = counted.out.substr(8, counted.out.find('\n') - 8);  // "frames: N"
    // The offset 10 is the length of "pictures: ".
    const std::size_t picturesAt = counted.out.find("pictures: ") + 10;
    const int pictures = std::atoi(counted.out.c_str() + picturesAt);
    // More than 3 pictures shows that the 3 pictures were repeated to cover the music.
    EXPECT_GT(pictures, 3);

    // The -o value has no extension; the program adds ".mp4" and prints the full path on stdout.
    ProgramRun run = run_program({"render", path, "-o", home / "clip", "--fill", "black"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, home / "clip.mp4\n");
    // Progress lines, as the output is not a terminal.
    const std::string last =
        "共 " + std::to_string(pictures) + " 张图片，正在处理第 " + std::to_string(pictures) + " 张。\n";
    // The last progress line names the total twice, showing that the final picture was reached.
    EXPECT_NE(run.err.find(last), std::string::npos) << run.err;

    // The decoded frame count must equal the count command's prediction, at 25 frames per second.
    EXPECT_EQ(probe(home / "clip.mp4", "v:0", "stream=width,height,pix_fmt,r_frame_rate,nb_read_frames"),
              "width=256\nheight=256\npix_fmt=yuv420p\nr_frame_rate=25/1\nnb_read_frames=" + frames + "\n");
    // The audio comes out at 44100 Hz in stereo, even though the tone was made at 48000 Hz.
    EXPECT_EQ(probe(home / "clip.mp4", "a:0", "stream=sample_rate,channels"), "sample_rate=44100\nchannels=2\n");
    // --fill black: the small picture sits centred on a black canvas.
    Result<std::string> rgb = run_and_capture(
        {"ffmpeg", "-v", "error", "-i", home / "clip.mp4", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"},
        1 << 20);
    // Exactly 256 * 256 * 3 = 196608 bytes means a single rgb24 frame.
    ASSERT_TRUE(rgb.ok() && rgb->size() == 256u * 256u * 3u);
    auto pixel = [&](int x, int y) {
        // Row-major RGB: pixel(128, 128) starts at byte (128 * 256 + 128) * 3 = 98688.
        const auto* p = reinterpret_cast<const unsigned char*>(rgb->data()) + (y * 256 + x) * 3;
        return testing::Rgb{p[0], p[1], p[2]};
    };
    // The corner lies outside the centred picture, while the centre lies on the first, red,
    // picture.
    EXPECT_TRUE(testing::near(pixel(4, 4), testing::BLACK));
    EXPECT_TRUE(testing::near(pixel(128, 128), testing::RED));
}

// Each refusal here happens before rendering starts.
TEST_F(Render, RefusesWhatTheGenerateCommandRefuses) {
    const std::string path = album(1, "0.2");
    testing::write_solid_jpeg(home / "big.jpg", 300, 64, "#00ff00");
    set_member(path, "logo", "1");
    set_member(path, "logo_path", "\"" + home / "big.jpg" + "\"");
    ProgramRun logo = run_program({"render", path, "-o", home / "a.mp4"});
    // The 300 x 64 logo is wider than the 256 x 256 limit, so the run exits with status 1 and
    // names the size.
    EXPECT_EQ(logo.status, 1);
    EXPECT_NE(logo.err.find("选择的图标尺寸过大(300 x 64)，请选择一个不大于 256 x 256 的图标。"), std::string::npos)
        << logo.err;

    // An empty video size gives status 1 with its own message.
    set_member(path, "video_size", "\"\"");
    ProgramRun unsized = run_program({"render", path, "-o", home / "a.mp4"});
    EXPECT_EQ(unsized.status, 1);
    EXPECT_NE(unsized.err.find("请选择视频尺寸"), std::string::npos) << unsized.err;

    // Status 2 covers a missing -o and an unknown --fill value such as "grey".
    EXPECT_EQ(run_program({"render", path}).status, 2);
    EXPECT_EQ(run_program({"render", path, "-o", home / "a.mp4", "--fill", "grey"}).status, 2);
    // None of the refused runs may leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(home / "a.mp4"));
}

TEST_F(Render, UnwritableFolderFailsWithTheEncodersMessage) {
    const std::string path = album(2, "0.2");
    // The folder does not exist, so the encoder fails. Status 1 follows, with nothing on stdout
    // because no video was made.
    ProgramRun run = run_program({"render", path, "-o", home / "no such folder/a.mp4"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("生成视频时发生错误："), std::string::npos) << run.err;
}

TEST_F(Render, InterruptStopsWithAPlayablePartialVideo) {
    const int pictures = 12;
    // Twelve pictures of 1.0 s each leave time to interrupt the run partway.
    const std::string path = album(pictures, "1.0");
    ProgramRun run = run_program({"render", path, "-o", home / "partial.mp4"},
                                   [](const std::string& err, pid_t pid) {
                                       // The watcher returns false until the progress line for
                                       // picture 2 appears, so the signal is sent only once.
                                       if (err.find("正在处理第 2 张") == std::string::npos) return false;
                                       ::kill(-pid, SIGINT);  // Ctrl-C reaches the whole group
                                       return true;
                                   });
    // Status 3 marks an interrupted run, yet the partial file's path is still printed.
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.out, home / "partial.mp4\n");
    int started = 0;
    // Every progress line is counted; ++at moves the search past each match.
    for (std::size_t at = 0; (at = run.err.find("正在处理第", at)) != std::string::npos; ++at) ++started;
    EXPECT_GE(started, 2);
    EXPECT_LT(started, pictures) << run.err;
    // Every picture begun was finished, and the encoder closed the file properly.
    EXPECT_EQ(frame_count(home / "partial.mp4"), started * 25);
}

}  // namespace
}  // namespace corvane
