// corvane-render run as a user runs it: the built program on small albums in
// a folder of their own, with its own preferences and data folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "animations/animation_run.h"
#include "model/preferences.h"
#include "model/project_file.h"
#include "platform/preference_store.h"
#include "platform/process.h"
#include "program_run.h"
#include "../video/video_fixtures.h"

namespace corvane {
namespace {

using testing::ProgramRun;
using testing::run_program;
using testing::slurp;

// Fixture for running the built program as a separate process against files under the test's own
// home folder, with helpers for the inputs and outputs these tests inspect.
class Cli : public testing::ProgramTest {
protected:
    // Writes a solid-colour JPEG of the given size under home and returns its full path, so
    // callers can pass the result straight into a command line.
    std::string picture(const std::string& name, const char* colour, int width = 64, int height = 64) {
        std::string path = home / name;
        testing::write_solid_jpeg(path, width, height, colour);
        return path;
    }

    // Returns the bare file names in a folder, sorted so that frame files compare in frame order
    // and a whole listing can be checked with one equality.
    std::vector<std::string> files_in(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Checks the command-line contract: status 0 for --version and --help, status 2 with empty stdout
// and a message on stderr for every misuse, and status 1 when the named file cannot be read.
TEST_F(Cli, ConventionalOptionsAndExitStatus) {
    ProgramRun version = run_program({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("corvane-render ")) << version.out;

    // Each command name must appear in the help as a separate word indented by two spaces, so a
    // mention inside a sentence does not count.
    ProgramRun help = run_program({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"new", "count", "frames", "show", "info", "mp3", "animations"})
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;

    // Each entry is either a missing or unknown command, a wrong argument count, an option without
    // its value, or a value out of range or of the wrong form, such as a size over 256 or an
    // unknown colour name.
    const std::vector<std::vector<std::string>> misuses = {
        {},
        {"paint"},
        {"count"},
        {"count", "a.dat", "b.dat"},
        {"frames", "a.dat", "--out"},
        {"frames", "a.dat", "--out", "x", "--first", "0"},
        {"new", "a.dat", "p.jpg", "--size", "257x256"},
        {"new", "a.dat", "p.jpg", "--pause", "2.1"},
        {"new", "a.dat", "p.jpg", "--pause", std::string(400, '9')},  // beyond any double
        {"new", "a.dat", "p.jpg", "--animation", "100"},
        {"new", "a.dat", "p.jpg", "--colour", "red"},
    };
    // A misuse must fail before doing any work, so nothing may appear on stdout.
    for (const auto& args : misuses) {
        ProgramRun misuse = run_program(args);
        EXPECT_EQ(misuse.status, 2) << ::testing::PrintToString(args);
        EXPECT_TRUE(misuse.out.empty());
        EXPECT_FALSE(misuse.err.empty());
    }
    // A missing project is a run-time failure rather than misuse, so the status is 1 and not 2.
    ProgramRun missing = run_program({"count", home / "missing.dat"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("读取文件时出错"), std::string::npos) << missing.err;
}

// Its own texts are written in English and shown in Chinese under a Chinese
// locale; C keeps them as written, as scripts and the manual page read them.
// The engine's texts it passes on follow the engine's catalogue.
TEST_F(Cli, HelpAndMessagesFollowTheLocale) {
    // Each case pairs a LANG value with the texts expected under it: the help's first line, one
    // command summary, the wrong-count message, and the engine's unreadable-file message.
    struct Case {
        const char* lang;
        const char* usage;
        const char* summary;
        const char* wrongCount;
        const char* missingAlbum;
    };
    // Under C.UTF-8 the program's own texts stay as written while the engine's message is the
    // Chinese one; under en_GB.UTF-8 the engine gives English text.
    const Case cases[] = {
        {"C.UTF-8", "Usage: corvane-render COMMAND", "Prints the pictures and settings a project holds.",
         "wrong number of arguments", "读取文件时出错"},
        {"en_GB.UTF-8", "Usage: corvane-render COMMAND", "Prints the pictures and settings a project holds.",
         "wrong number of arguments", "The file could not be read"},
        {"zh_CN.UTF-8", "用法：corvane-render 命令", "输出项目包含的图片和设置。", "参数个数不对", "读取文件时出错"},
    };
    // Keeps the caller's LANG so it can be put back after the loop and later tests are not run
    // under the last case's locale.
    const std::string previous = std::getenv("LANG") ? std::getenv("LANG") : "";
    for (const Case& c : cases) {
        ::setenv("LANG", c.lang, 1);
        // The child inherits this process's environment, so setting LANG just before each run is
        // what selects the locale under test.
        ProgramRun help = run_program({"--help"});
        EXPECT_TRUE(help.out.starts_with(c.usage)) << c.lang << "\n" << help.out;
        EXPECT_NE(help.out.find(c.summary), std::string::npos) << c.lang;
        ProgramRun misuse = run_program({"count"});
        EXPECT_NE(misuse.err.find(c.wrongCount), std::string::npos) << c.lang << ": " << misuse.err;
        ProgramRun missing = run_program({"count", home / "missing.dat"});
        EXPECT_NE(missing.err.find(c.missingAlbum), std::string::npos) << c.lang << ": " << missing.err;
    }
    ::setenv("LANG", previous.c_str(), 1);
}

// Builds a three-picture album with size, pause and two captions, then checks that show reports
// each setting, that count gives the expected totals, and that an existing project is overwritten
// only with --force.
TEST_F(Cli, NewProjectShowsAndCountsLikeTheDesktopProgram) {
    const std::string album = home / "album.dat";
    ProgramRun made = run_program({"new", album, picture("a.jpg", "#ff0000"), picture("b.jpg", "#00ff00"),
                    picture("c.jpg", "#0000ff"), "--size", "320x256", "--pause", "1.0", "--caption-text",
                    "第一张", "--caption-text", "second"});
    // On success, new prints the project path it wrote followed by a newline.
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, album + "\n");

    ProgramRun shown = run_program({"show", album});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const std::string& text = shown.out;
    EXPECT_NE(text.find("pictures: 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find(home / "a.jpg"), std::string::npos);
    EXPECT_NE(text.find("animation: 99 无动画"), std::string::npos);
    EXPECT_NE(text.find("\"第一张\""), std::string::npos);
    EXPECT_NE(text.find("\"second\""), std::string::npos);
    EXPECT_NE(text.find("video size: 320x256"), std::string::npos);
    EXPECT_NE(text.find("pause: 1.0秒 (25 frames)"), std::string::npos);
    EXPECT_NE(text.find("captions: on"), std::string::npos);
    // The pictures after the first get random animations, each unlike the one before.
    std::vector<int> codes;
    // Six leading spaces select the per-picture animation lines; other lines that end in
    // "animation: " have different text before it and are not matched.
    const std::string label = "      animation: ";
    for (std::size_t at = 0; (at = text.find(label, at)) != std::string::npos; at += label.size())
        codes.push_back(std::stoi(text.substr(at + label.size())));
    // One code per picture; the first picture always gets 99, and each later picture gets a random
    // code from 0 to 92 that differs from the previous picture's.
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0], 99);
    for (std::size_t i = 1; i < codes.size(); ++i) {
        EXPECT_GE(codes[i], 0);
        EXPECT_LE(codes[i], 92);
        EXPECT_NE(codes[i], codes[i - 1]);
    }

    // An existing project is only replaced when asked to.
    const std::string before = slurp(album);
    // Without --force, new refuses to overwrite the album: status 1, a hint naming --force, and
    // the file left byte for byte as it was.
    ProgramRun kept = run_program({"new", album, home / "b.jpg"});
    EXPECT_EQ(kept.status, 1);
    EXPECT_NE(kept.err.find("--force"), std::string::npos) << kept.err;
    EXPECT_EQ(slurp(album), before);
    EXPECT_EQ(run_program({"new", album, home / "b.jpg", "--force"}).status, 0);
    EXPECT_NE(slurp(album), before);

    // With animation 99 there are no transition frames, so the count depends only on the pause:
    // 0.4 s at 25 frames per second is 10 frames per picture, 3 pictures make 30 frames, and 30 /
    // 25 = 1.2 s.
    const std::string still = home / "still.dat";
    ASSERT_EQ(run_program({"new", still, home / "a.jpg", home / "b.jpg", home / "c.jpg", "--animation", "99", "--pause",
                   "0.4"})
                  .status,
              0);
    ProgramRun counted = run_program({"count", still});
    EXPECT_EQ(counted.status, 0) << counted.err;
    EXPECT_EQ(counted.out, "frames: 30\npictures: 3\nlength: 00:00:01.200\n");
}

// A text file named .jpg is refused as a picture, and a text file given as music is refused as
// well; in both cases no project file is left behind.
TEST_F(Cli, BadPicturesAndMusicAreRefused) {
    const std::string text = home.write("notes.jpg", "not a picture");
    ProgramRun picture_refused = run_program({"new", home / "x.dat", text});
    EXPECT_EQ(picture_refused.status, 1);
    EXPECT_NE(picture_refused.err.find("无法识别的图片"), std::string::npos) << picture_refused.err;
    EXPECT_FALSE(std::filesystem::exists(home / "x.dat"));

    ProgramRun music_refused = run_program({"new", home / "y.dat", picture("a.jpg", "#ff0000"), "--music", text});
    EXPECT_EQ(music_refused.status, 1);
    EXPECT_FALSE(std::filesystem::exists(home / "y.dat"));
}

// Deletes the album's pictures one at a time: with one left the video is still made and the
// missing file is named, and with none left nothing is written.
TEST_F(Cli, VanishedPicturesAreNamedAndAnAlbumWithNoneLeftMakesNothing) {
    const std::string red = picture("red.jpg", "#ff0000"), blue = picture("blue.jpg", "#0000ff");
    const std::string album = home / "a.dat";
    ASSERT_EQ(run_program({"new", album, red, blue, "--pause", "1"}).status, 0);
    // With red gone, render carries on using blue alone and names the unreadable file on stderr.
    std::filesystem::remove(red);
    ProgramRun one = run_program({"render", album, "-o", home / "one.mp4"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.err.find("图片读取失败: " + red), std::string::npos) << one.err;
    EXPECT_TRUE(std::filesystem::exists(home / "one.mp4"));

    std::filesystem::remove(blue);
    // Gives none.mp4 earlier content so the test can tell that a failed render left the existing
    // output untouched.
    home.write("none.mp4", "the video made yesterday");
    ProgramRun none = run_program({"render", album, "-o", home / "none.mp4"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("图片读取失败: " + blue), std::string::npos) << none.err;
    EXPECT_EQ(slurp(home / "none.mp4"), "the video made yesterday");
    // The frames command fails in the same way and does not create its output folder.
    ProgramRun frames = run_program({"frames", album, "--out", home / "frames"});
    EXPECT_EQ(frames.status, 1);
    EXPECT_FALSE(std::filesystem::exists(home / "frames"));
}

// Mean darkness (255 - red) of a frame file over rows [top, bottom).
double darkness(const std::string& path, int top, int bottom) {
    // Loads the frame; a failed read is recorded as a test failure and the width then read is
    // whatever the empty wand reports.
    MagickWandPtr frame(NewMagickWand());
    EXPECT_EQ(MagickReadImage(frame.get(), path.c_str()), MagickTrue) << path;
    const int width = static_cast<int>(MagickGetImageWidth(frame.get()));
    // One byte per pixel: only the red channel is exported, covering full-width rows from top up
    // to but not including bottom.
    std::vector<unsigned char> red(static_cast<std::size_t>(width * (bottom - top)));
    MagickExportImagePixels(frame.get(), 0, top, static_cast<size_t>(width), static_cast<size_t>(bottom - top), "R",
                            CharPixel, red.data());
    double sum = 0;
    for (unsigned char value : red) sum += 255 - value;
    // White gives 0 and black gives 255; for example, half the rows black and half white averages
    // 127.5.
    return sum / static_cast<double>(red.size());
}

// The first animation this build draws that has transition frames.
int some_drawn_animation() {
    // Tries the codes in this order and returns the first for which generator_of gives a true
    // value; -1 makes the caller skip the test.
    for (int code : {21, 31, 2, 0})
        if (generator_of(code)) return code;
    return -1;
}

// A single white picture with one animation and a black caption box: the frames after the
// transition should darken in the lower half over three steps and then stay fixed.
TEST_F(Cli, FramesShowTheCaptionFadingIn) {
    const int code = some_drawn_animation();
    if (code < 0) GTEST_SKIP() << "no animation with transition frames is drawn by this build yet";
    const std::string album = home / "fade.dat";
    // A white picture filling the video, a caption on a black box at the bottom.
    ASSERT_EQ(run_program({"new", album, picture("white.jpg", "#ffffff", 256, 256), "--size", "256x256", "--pause", "0.2",
                   "--animation", std::to_string(code), "--caption-text", "字幕字幕字幕", "--caption-color", "0"})
                  .status,
              0);
    ProgramRun counted = run_program({"count", album});
    ASSERT_EQ(counted.status, 0) << counted.err;
    // count prints "frames: N"; the number starts after the first space, and stoi stops at the
    // newline.
    const int frames = std::stoi(counted.out.substr(counted.out.find(' ') + 1));
    // A 0.2 s pause at 25 frames per second is 5 still frames, so every earlier frame belongs to
    // the transition; frame number `transition` is the last transition frame.
    const int transition = frames - 5;
    ASSERT_GT(transition, 0);

    const std::string out = home / "frames";
    ProgramRun written = run_program({"frames", album, "--out", out});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, std::to_string(frames) + "\n");
    std::vector<std::string> names = files_in(out);
    // Frame files are numbered from 1 with six digits, so the sorted listing is in frame order.
    ASSERT_EQ(static_cast<int>(names.size()), frames);
    EXPECT_EQ(names.front(), "frame_000001.jpg");

    // The caption's rows darken over the first three still frames, then stay.
    auto caption_darkness = [&](int number) {
        // Builds the zero-padded 1-based file name, for example 7 becomes "/frame_000007.jpg"; the
        // leading slash joins it to the folder path.
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06d.jpg", number);
        return darkness(out + name, 128, 256);
    };
    // Measures rows 128 to 255, the lower half of the 256-pixel frame where the caption box sits,
    // so white scores near 0 and the darkening box raises the score.
    const double last_transition = caption_darkness(transition);
    const double fade[] = {caption_darkness(transition + 1), caption_darkness(transition + 2),
                           caption_darkness(transition + 3), caption_darkness(transition + 4)};
    EXPECT_LT(last_transition, 1.0) << "no caption during the transition";
    EXPECT_GT(fade[0], last_transition + 1.0);
    EXPECT_GT(fade[1], fade[0] + 1.0);
    EXPECT_GT(fade[2], fade[1] + 1.0);
    // The fourth still frame must match the third exactly, because the fade is over by then.
    EXPECT_DOUBLE_EQ(fade[3], fade[2]);
    // The names vector is 0-based, so indices transition+3 and transition+2 are frame files
    // transition+4 and transition+3; the check compares their bytes.
    EXPECT_EQ(slurp(out + "/" + names[static_cast<std::size_t>(transition + 3)]),
              slurp(out + "/" + names[static_cast<std::size_t>(transition + 2)]))
        << "the still frames after the fade repeat the last one";
}

// Two pictures with no transition and a 0.2 s pause give 5 frames each, 10 in all; asking for
// frames 4 to 7 must write exactly those four frames, both as JPEG files and as raw video.
TEST_F(Cli, FramesWritesOnlyTheAskedRange) {
    const std::string album = home / "range.dat";
    ASSERT_EQ(run_program({"new", album, picture("a.jpg", "#ff0000"), picture("b.jpg", "#0000ff"), "--animation", "99",
                   "--pause", "0.2"})
                  .status,
              0);
    const std::string out = home / "range";
    // stdout reports how many frames were written, here 7 - 4 + 1 = 4.
    ProgramRun written = run_program({"frames", album, "--out", out, "--first", "4", "--last", "7"});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "4\n");
    EXPECT_EQ(files_in(out), (std::vector<std::string>{"frame_000004.jpg", "frame_000005.jpg", "frame_000006.jpg",
                                                       "frame_000007.jpg"}));
    // Frames 1 to 5 are the first picture, 6 to 10 the second.
    MagickWandPtr fifth(NewMagickWand()), sixth(NewMagickWand());
    // Frame 5 is the first picture's last frame and frame 6 is the second picture's first frame,
    // so the colour at the centre changes between them.
    ASSERT_EQ(MagickReadImage(fifth.get(), (out + "/frame_000005.jpg").c_str()), MagickTrue);
    ASSERT_EQ(MagickReadImage(sixth.get(), (out + "/frame_000006.jpg").c_str()), MagickTrue);
    EXPECT_TRUE(testing::near(testing::pixel_at(fifth.get(), 200, 200), testing::RED));
    EXPECT_TRUE(testing::near(testing::pixel_at(sixth.get(), 200, 200), testing::BLUE));

    // The same frames raw, as the encoder receives them: yuv420p of 400 x 400 one after the other.
    const std::string raw = home / "range.yuv";
    // --raw writes the same range as one file of consecutive yuv420p frames instead of a folder of
    // JPEGs.
    written = run_program({"frames", album, "--raw", raw, "--first", "4", "--last", "7"});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "4\n");
    const std::string bytes = slurp(raw);
    // yuv420p stores a full-size luma plane and two quarter-size chroma planes: 400 * 400 * 3 / 2
    // = 240000 bytes per frame.
    const std::size_t frame_size = 400 * 400 * 3 / 2;
    ASSERT_EQ(bytes.size(), 4 * frame_size);
    const auto luma_at_centre = [&](int frame) {
        // Offset 200 * 400 + 200 is the luma byte at row 200, column 200 of the given frame; raw
        // frame 1 is frame 5, because the file starts at frame 4.
        return static_cast<unsigned char>(bytes[frame * frame_size + 200 * 400 + 200]);
    };
    // 81 and 41 are the limited-range BT.601 luma values of pure red and pure blue; the tolerance
    // of 3 allows for encoding error.
    EXPECT_NEAR(luma_at_centre(1), 81, 3);  // frame 5: red
    EXPECT_NEAR(luma_at_centre(2), 41, 3);  // frame 6: blue
    // --raw and --out together must be rejected.
    EXPECT_NE(run_program({"frames", album, "--raw", raw, "--out", home / "both"}).status, 0);
}

// Writes the user's preferences file before running the program and checks that new records those
// preferences in the project and that the frames follow them.
TEST_F(Cli, FramesFollowTheUsersPreferences) {
    // Black around the pictures, and no loop animation: as the desktop program would make it.
    const std::string preferences = preferences_file();
    std::filesystem::create_directories(std::filesystem::path(preferences).parent_path());
    // Fill choice 1 is the one show reports as #000000.
    ASSERT_TRUE(preference_write_number(preferences, PREF_FILL_COLOR, 1));
    ASSERT_TRUE(preference_write_number(preferences, PREF_LOOP_ANIMATION, 99));
    const std::string album = home / "wide.dat";
    // The 100x400 picture is much narrower than the square frame, which leaves fill visible on
    // both sides of it.
    ASSERT_EQ(run_program({"new", album, picture("tall.jpg", "#ff0000", 100, 400), "--animation", "99"}).status, 0);
    ProgramRun shown = run_program({"show", album});
    EXPECT_NE(shown.out.find("fill: #000000"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("loop animation: 99 无动画"), std::string::npos) << shown.out;

    const std::string out = home / "wide";
    ASSERT_EQ(run_program({"frames", album, "--out", out, "--last", "1"}).status, 0);
    MagickWandPtr frame(NewMagickWand());
    ASSERT_EQ(MagickReadImage(frame.get(), (out + "/frame_000001.jpg").c_str()), MagickTrue);
    // Column 10 falls beside the picture, where the fill shows; column 200 falls on the picture.
    EXPECT_TRUE(testing::near(testing::pixel_at(frame.get(), 10, 200), testing::BLACK));
    EXPECT_TRUE(testing::near(testing::pixel_at(frame.get(), 200, 200), testing::RED));

    // The blurred fill: a darkened red beside the red picture; and an album that moves through its holds.
    ASSERT_TRUE(preference_write_number(preferences, PREF_FILL_COLOR, FILL_CHOICE_BLURRED));
    ASSERT_EQ(run_program({"new", album, picture("tall.jpg", "#ff0000", 100, 400), "--animation", "99", "--motion",
                           "--force"}).status, 0);
    shown = run_program({"show", album});
    EXPECT_NE(shown.out.find("fill: blurred picture"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("pan and zoom through it: on"), std::string::npos) << shown.out;
    const std::string moving = home / "moving";
    // 25 frames of the default pause cover one hold, long enough for the pan and zoom to move the
    // picture between the first and last frame.
    ASSERT_EQ(run_program({"frames", album, "--out", moving, "--last", "25"}).status, 0);
    MagickWandPtr first(NewMagickWand()), last(NewMagickWand());
    ASSERT_EQ(MagickReadImage(first.get(), (moving + "/frame_000001.jpg").c_str()), MagickTrue);
    ASSERT_EQ(MagickReadImage(last.get(), (moving + "/frame_000025.jpg").c_str()), MagickTrue);
    const testing::Rgb beside = testing::pixel_at(first.get(), 10, 200);
    EXPECT_GT(beside.r, 100);
    EXPECT_LT(beside.r, 235) << "darkened";
    EXPECT_LT(beside.g + beside.b, 80);
    double changed = 0;
    // The metric counts the pixels that differ between the two frames, so any count above zero
    // shows movement.
    MagickWandPtr compared(MagickCompareImages(first.get(), last.get(), AbsoluteErrorMetric, &changed));
    EXPECT_GT(changed, 0) << "the hold moves";
}

// A sine tone of `seconds` as MP3; empty when the encoder is not there.
std::string tone(const std::string& path, int seconds) {
    // Builds a 440 Hz tone of the given length with ffmpeg's lavfi source, encoded at 44.1 kHz and
    // 32 kb/s, overwriting any earlier file.
    Result<std::string> made = run_and_capture({"ffmpeg", "-v", "quiet", "-f", "lavfi", "-i",
                                                "sine=frequency=440:duration=" + std::to_string(seconds), "-ar",
                                                "44100", "-b:a", "32k", "-y", path});
    // Returns an empty string unless ffmpeg succeeded and the file exists, which lets callers skip
    // the test on machines without the encoder.
    return made && std::filesystem::exists(path) ? path : std::string();
}

// Checks the two ways music can set the length of the video: repeating the picture list until the
// music ends, and stretching the pause so the list fills the music.
TEST_F(Cli, MusicDecidesTheLengthWhenAsked) {
    const std::string music45 = tone(home / "t45.mp3", 45), music60 = tone(home / "t60.mp3", 60);
    if (music45.empty() || music60.empty()) GTEST_SKIP() << "ffmpeg cannot make the test music";
    const std::string photo = picture("a.jpg", "#ff0000");
    // Lists the same photo `pictures` times after the project name, with transitions turned off.
    auto album_args = [&](const std::string& name, std::size_t pictures) {
        std::vector<std::string> args = {"new", home / name};
        args.insert(args.end(), pictures, photo);
        args.insert(args.end(), {"--animation", "99"});
        return args;
    };
    std::vector<std::string> ten = album_args("repeat.dat", 10), twenty = album_args("fit.dat", 20);

    // 10 pictures of 2 s over 45.03 s: repeated with the fade on each new pass, 22 pictures.
    ten.insert(ten.end(), {"--music", music45, "--repeat-pictures"});
    ASSERT_EQ(run_program(ten).status, 0);
    // 1134 frames at 25 frames per second is 45.36 s.
    EXPECT_EQ(run_program({"count", home / "repeat.dat"}).out, "frames: 1134\npictures: 22\nlength: 00:00:45.360\n");

    // 20 pictures over 60.03 s: the pause fitted when the project is opened.
    twenty.insert(twenty.end(), {"--music", music60, "--fit-pause"});
    ASSERT_EQ(run_program(twenty).status, 0);
    // 60 s spread over 20 pictures is a 3 s pause, or 75 frames each, giving 20 * 75 = 1500
    // frames.
    EXPECT_EQ(run_program({"count", home / "fit.dat"}).out, "frames: 1500\npictures: 20\nlength: 00:01:00.000\n");
}

// Writes a project directly, bypassing new, whose music is far longer than the longest allowed
// pause; count must warn about it and still open the project with its own pause.
TEST_F(Cli, MusicTooLongForAnyPauseIsToldAndTheProjectStillOpens) {
    // One second of 8 kHz, 8 kb/s frames repeated to an hour, listed 28 times: 28 hours for one picture.
    const std::string second = home / "second.mp3";
    Result<std::string> made =
        run_and_capture({"ffmpeg", "-v", "quiet", "-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ar", "8000",
                         "-ac", "1", "-b:a", "8k", "-write_xing", "0", "-id3v2_version", "0", "-y", second});
    if (!made || !std::filesystem::exists(second)) GTEST_SKIP() << "ffmpeg cannot make the test music";
    // Copying the same one-second MP3 3600 times gives one hour of audio; 28 entries make 28 hours
    // for a single picture.
    const std::string frames = testing::slurp(second);
    std::string hour;
    for (int i = 0; i < 3600; ++i) hour += frames;
    const std::string music = home.write("hour.mp3", hour);
    // Built in memory and saved with project_write so that the program's own checks are first met
    // when it opens the file.
    Album album;
    album.pictures.push_back(testing::plain_item(picture("a.jpg", "#ff0000")));
    album.settings.musicOn = true;
    album.settings.fitPauseToMusic = true;
    // Each entry is added with 0.f and 8000, the latter matching the 8 kHz sample rate used when
    // the tone was made.
    for (int i = 0; i < 28; ++i) album.music.add(music, 0.f, 8000);
    ASSERT_TRUE(project_write(album, home / "long.dat").ok());

    ProgramRun counted = run_program({"count", home / "long.dat"});
    EXPECT_EQ(counted.status, 0) << counted.err;
    // The message gives the longest pause allowed, 99999.99 s.
    EXPECT_NE(counted.err.find("背景音乐太长：图片停顿最长 99999.99秒"), std::string::npos) << counted.err;
    // 50 frames at 25 frames per second is the picture's own 2 s pause, which is kept because no
    // allowed pause can fit the music.
    EXPECT_EQ(counted.out, "frames: 50\npictures: 1\nlength: 00:00:02.000\n") << "the project's own pause stays";
}

// Puts the picture and the project in folders with different names: the two byte-string names must
// be refused with a message naming the picture, and the Chinese name must be accepted.
TEST_F(Cli, FolderNamesThatAreNotUtf8AreRefusedNamingTheFile) {
    struct Case {
        std::string folder;
        bool written;
    };
    // `written` is the expected outcome for each case: the first two folders must be refused and
    // the third must work.
    for (const Case& c : {Case{"\xd6\xd0\xce\xc4", false}, Case{"caf\xe9", false}, Case{"中文", true}}) {
        SCOPED_TRACE(c.folder);
        std::filesystem::create_directory(home / c.folder);
        const std::string photo = picture(c.folder + "/a.jpg", "#ff0000");
        const std::string project = home / (c.folder + "/album.dat");
        ProgramRun made = run_program({"new", project, photo, "--size", "256x256"});
        // The exit status and the presence of the project file must agree with the expected
        // outcome.
        EXPECT_EQ(made.status == 0, c.written) << made.err;
        EXPECT_EQ(std::filesystem::exists(project), c.written);
        // For refused cases, the standard message and the offending file's path must both appear
        // on stderr.
        if (!c.written) {
            EXPECT_NE(made.err.find(PATH_NOT_UTF8_MESSAGE), std::string::npos) << made.err;
            EXPECT_NE(made.err.find(photo), std::string::npos) << "the file is named";
            continue;
        }
        ProgramRun shown = run_program({"show", project});
        EXPECT_NE(shown.out.find(photo), std::string::npos) << shown.out;
    }
}

// Checks info on a picture and on a text file, measures an MP3 if ffmpeg can make one, and checks
// the full list printed by animations.
TEST_F(Cli, InspectsFilesAndListsAnimations) {
    const std::string photo = picture("photo.jpg", "#336699", 300, 200);
    const std::string text = home.write("notes.txt", "hello");
    // info reports every file it is given, and its exit status is 1 if any of them is not a
    // picture.
    ProgramRun info = run_program({"info", photo, text});
    EXPECT_EQ(info.status, 1) << "one file is not a picture";
    // Each info line gives the path, then a number and a type word; the text file gets -2 and "not
    // a picture".
    EXPECT_NE(info.out.find(photo + ": 113 JPEG\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("300"), std::string::npos);
    EXPECT_NE(info.out.find(text + ": -2 not a picture\n"), std::string::npos) << info.out;
    EXPECT_EQ(run_program({"info", photo}).status, 0);

    const std::string mp3 = home / "tone.mp3";
    Result<std::string> made = run_and_capture({"ffmpeg", "-v", "quiet", "-f", "lavfi", "-i",
                                                "sine=frequency=440:duration=1", "-ar", "44100", "-y", mp3});
    if (made && std::filesystem::exists(mp3)) {
        ProgramRun measured = run_program({"mp3", mp3});
        EXPECT_EQ(measured.status, 0) << measured.err;
        // Only the whole seconds are checked; the fraction depends on the encoder's framing.
        EXPECT_TRUE(measured.out.starts_with(mp3 + ": 00:00:01.")) << measured.out;
        EXPECT_TRUE(measured.out.ends_with(", 44100Hz\n")) << measured.out;
    }
    EXPECT_EQ(run_program({"mp3", text}).status, 1);

    // The list opens with 99, then 31, then 0, and each line is a code and a name separated by a
    // tab.
    ProgramRun listed = run_program({"animations"});
    ASSERT_EQ(listed.status, 0);
    EXPECT_TRUE(listed.out.starts_with("99\t无动画\n31\t淡入淡出\n0\t")) << listed.out.substr(0, 80);
    // Exactly 98 newline-terminated lines, the last of them for code 98.
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 98);
    EXPECT_TRUE(listed.out.ends_with("98\t上下关门\n"));
}

}  // namespace
}  // namespace corvane
