// The video job against the real encoder: the argument list, the output
// names, and whole jobs checked with ffprobe and by sampling decoded frames.
#include "video/video_job.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <thread>

#include "model/durations.h"
#include "model/font_table.h"
#include "model/tables.h"
#include "music/mp3.h"
#include "music/music_check.h"
#include "platform/dirs.h"
#include "platform/process.h"
#include "support/encoding.h"
#include "video/encoder_args.h"
#include "video/encoder_runner.h"
#include "video/frame_transport.h"
#include "video/mp4_check.h"
#include "video/output_name.h"
#include "video/sequencer.h"
#include "video/video_length.h"
#include "video_fixtures.h"

namespace corvane {
namespace {

using testing::TempFolder;

// ------------------------------------------------------------ argument list

// A 640 x 480 video of 20 s from a named pipe, without music or logo.
EncoderArgs plain_args() {
    // Pipe path, size, duration text and output path of a plain job; the tests below change fields
    // from here.
    EncoderArgs plain;
    plain.pipePath = "/run/t/v5";
    plain.width = 640;
    plain.height = 480;
    plain.durationText = "00:00:20.000";
    plain.outputPath = "/home/u/My video.mp4";
    return plain;
}

TEST(EncoderArguments, FollowTheEncodersOrder) {
    const EncoderArgs plain = plain_args();
    // Raw frame input comes first, with its size and the rate of 25 before -i; then the output
    // size, the duration, the output pixel format, quiet logging and the mp4 format, with the
    // output path last.
    const std::vector<std::string> expectedPlain = {
        "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "640x480", "-r", "25", "-i", "/run/t/v5", "-s", "640x480", "-t",
        "00:00:20.000", "-pix_fmt", "yuv420p", "-v", "error", "-f", "mp4", "/home/u/My video.mp4"};
    EXPECT_EQ(encoder_arguments(plain), expectedPlain);

    EncoderArgs full = plain;
    // Standard input replaces the pipe path with pipe:0.
    full.input = FrameInput::StandardInput;
    // Two music files of one rate are read as a single concat input joined by '|', with concat and
    // file both allowed; the logo adds a -vf overlay.
    full.musicNames = {"temp_10001.mp3", "temp_10002.mp3"};
    full.sampleRate = 48000;
    full.width = 1280;
    full.height = 720;
    full.durationText = "00:01:23.440";
    full.logoName = "temp_21377.png";
    full.logoLocation = LOGO_TOP_RIGHT;
    const std::vector<std::string> expectedFull = {
        "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "1280x720", "-r", "25", "-i", "pipe:0", "-f", "mp3",
        "-protocol_whitelist",
        "concat,file", "-i", "concat:temp_10001.mp3|temp_10002.mp3", "-ac", "2", "-ar", "48000", "-ab", "128k", "-s",
        "1280x720", "-t", "00:01:23.440", "-vf",
        "movie='temp_21377.png' [watermark]; [in][watermark] overlay=main_w-overlay_w-0:0 [out]", "-pix_fmt",
        "yuv420p", "-v", "error", "-f", "mp4", "/home/u/My video.mp4"};
    EXPECT_EQ(encoder_arguments(full), expectedFull);

    // Files of differing rates are decoded one by one and their sounds joined.
    EncoderArgs mixed = plain;
    mixed.musicNames = {"temp_10001.mp3", "temp_10002.mp3"};
    // Differing rates give one input per file, allowed to read files only, joined in a filter
    // graph; inputs 1 and 2 are the music because 0 is the video, and -map picks input 0's video
    // and the joined sound. With sampleRate left at its default the rate given is 44100.
    mixed.musicRatesDiffer = true;
    const std::vector<std::string> expectedMixed = {
        "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "640x480", "-r", "25", "-i", "/run/t/v5", "-f", "mp3",
        "-protocol_whitelist", "file", "-i", "temp_10001.mp3", "-f", "mp3", "-protocol_whitelist", "file", "-i",
        "temp_10002.mp3", "-filter_complex", "[1:a][2:a]concat=n=2:v=0:a=1[music]", "-map", "0:v", "-map", "[music]",
        "-ac", "2", "-ar", "44100", "-ab", "128k", "-s", "640x480", "-t", "00:00:20.000", "-pix_fmt", "yuv420p", "-v",
        "error", "-f", "mp4", "/home/u/My video.mp4"};
    EXPECT_EQ(encoder_arguments(mixed), expectedMixed);
}

TEST(EncoderArguments, MusicCutByTheVideoFadesOut) {
    struct Case {
        float music, video;
        MusicFade fade;
    };
    // In these cases the fade lasts the shorter of two seconds and a quarter of the video and ends
    // with it: 16 s gives 2 s from 14, 4 s gives 1 s from 3. Music no longer than the video, or no
    // video at all, gives no fade.
    const Case cases[] = {
        {30.0f, 16.0f, {14.0, 2.0}},  // the last two seconds
        {30.0f, 4.0f, {3.0, 1.0}},    // a quarter of a short video
        {8.0f, 8.0f, {}},             // the music ends with the video
        {5.0f, 16.0f, {}},            // the music ends by itself
        {30.0f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        const MusicFade fade = music_fade_out(c.music, c.video);
        EXPECT_DOUBLE_EQ(fade.start, c.fade.start) << c.music << " over " << c.video;
        EXPECT_DOUBLE_EQ(fade.seconds, c.fade.seconds) << c.music << " over " << c.video;
    }

    EncoderArgs args = plain_args();
    args.musicNames = {"temp_1.mp3", "temp_2.mp3"};
    args.fadeOutStart = 14.0;
    args.fadeOutSeconds = 2.0;
    // Returns the argument after an option, or an empty string when the option is absent or last.
    auto after = [](const std::vector<std::string>& argv, const std::string& option) {
        auto at = std::find(argv.begin(), argv.end(), option);
        return at == argv.end() || at + 1 == argv.end() ? std::string() : *(at + 1);
    };
    // Music read as one input fades through -af, with start and length written to three decimals.
    EXPECT_EQ(after(encoder_arguments(args), "-af"), "afade=t=out:st=14.000:d=2.000");
    // Music decoded file by file fades inside the graph that joins it.
    args.musicRatesDiffer = true;
    EXPECT_EQ(after(encoder_arguments(args), "-filter_complex"),
              "[1:a][2:a]concat=n=2:v=0:a=1,afade=t=out:st=14.000:d=2.000[music]");
    // The fade is not given twice: with the graph carrying it there is no -af.
    EXPECT_EQ(after(encoder_arguments(args), "-af"), "");
}

TEST(EncoderArguments, LogoCornersAndUnsafeNames) {
    // Each corner maps to an overlay position; 7, which names no corner here, is expected to get
    // the top-right one.
    const std::map<int, std::string> overlays = {
        {LOGO_TOP_LEFT, "overlay=0:0"},
        {LOGO_BOTTOM_LEFT, "overlay=0:main_h-overlay_h-0"},
        {LOGO_TOP_RIGHT, "overlay=main_w-overlay_w-0:0"},
        {LOGO_BOTTOM_RIGHT, "overlay=main_w-overlay_w-0:main_h-overlay_h-0"},
        {7, "overlay=main_w-overlay_w-0:0"},
    };
    for (const auto& [location, overlay] : overlays) {
        EXPECT_EQ(logo_filter("temp_1.png", location),
                  "movie='temp_1.png' [watermark]; [in][watermark] " + overlay + " [out]")
            << location;
    }
    // Only an absolute path is taken as a plain file by the encoder as it stands.
    EXPECT_EQ(encoder_file_name("/a/b:c.mp4"), "/a/b:c.mp4");
    // A name starting with '-' or holding a protocol prefix gets the file: prefix, so the encoder
    // takes it neither as an option nor as a protocol; the absolute path keeps its colon as it is.
    EXPECT_EQ(encoder_file_name("-clip.mp4"), "file:-clip.mp4");
    EXPECT_EQ(encoder_file_name("concat:x|y.mp4"), "file:concat:x|y.mp4");
}

// ------------------------------------------------------------ output names

TEST(OutputName, Mp4IsAppendedUnlessPresent) {
    // The .mp4 check ignores case, and only an exact last extension counts: .avi and .mp4x both
    // get .mp4 appended.
    const std::pair<const char*, const char*> cases[] = {
        {"/v/clip.MP4", "/v/clip.MP4"}, {"/v/clip", "/v/clip.mp4"},     {"/v/clip.avi", "/v/clip.avi.mp4"},
        {"/v/clip.mp4", "/v/clip.mp4"}, {"/v/.mp4x", "/v/.mp4x.mp4"},
    };
    for (const auto& [chosen, expected] : cases) EXPECT_EQ(video_output_path(chosen), expected) << chosen;
}

TEST(OutputName, ProposedNameFollowsTheDefaultNameMode) {
    const std::vector<ImageItem> pictures = {testing::plain_item("/photos/IMG_0001.JPG"),
                                             testing::plain_item("/photos/b.jpg")};
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so tm_mon 2 is the third month, matching
    // "03" in the expected name; tm_isdst -1 lets mktime decide on daylight saving.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 22;
    local.tm_sec = 33;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    EXPECT_EQ(proposed_video_name(DefaultNameMode::CurrentTime, pictures, when), "2024_03_05_142233");
    const DefaultNameMode first = DefaultNameMode::FirstPictureName;
    EXPECT_EQ(proposed_video_name(first, pictures, when), "IMG_0001");
    // Only the last extension is dropped: a.b.c gives a.b, and a name with none stays whole.
    EXPECT_EQ(proposed_video_name(first, {testing::plain_item("/p/a.b.c")}, when), "a.b");
    EXPECT_EQ(proposed_video_name(first, {testing::plain_item("/p/noext")}, when), "noext");
    // No pictures give an empty name even in this mode.
    EXPECT_EQ(proposed_video_name(first, {}, when), "");
    EXPECT_EQ(proposed_video_name(DefaultNameMode::Empty, pictures, when), "");
}

TEST(OutputName, PartialFileIsHiddenBesideTheTargetAndFitsTheNameLimit) {
    // The partial file is the target's name hidden by a leading dot in the same folder, followed
    // by the process number and a token, ending in .part; the root folder works the same way.
    EXPECT_EQ(partial_video_path("/v/clip.mp4", 4321, "a1b2c3", 255), "/v/.clip.mp4.4321-a1b2c3.part");
    EXPECT_EQ(partial_video_path("/clip.mp4", 7, "zzzzzz", 255), "/.clip.mp4.7-zzzzzz.part");
    // partial_video_maker reads the process number back from such a name.
    EXPECT_EQ(partial_video_maker(".clip.mp4.4321-a1b2c3.part"), 4321);

    // A name near the limit is cut, never in the middle of a character.
    const std::string longName = std::string(230, 'a') + "相册相册相册.mp4";  // 252 bytes
    // The suffix .4194304-a1b2c3.part is 20 bytes and the dot 1, so 255 - 21 = 234 bytes remain;
    // 230 'a' plus the first character's 3 bytes make 233, and the second character would reach
    // 236.
    const std::string partial = partial_video_path("/v/" + longName, 4194304, "a1b2c3", 255);
    const std::string partialName = std::filesystem::path(partial).filename().string();
    EXPECT_LE(partialName.size(), 255u);
    // 234 bytes are left for the name, which would end inside the second character.
    EXPECT_EQ(partialName, "." + std::string(230, 'a') + "相.4194304-a1b2c3.part");
    EXPECT_TRUE(partialName.ends_with(".4194304-a1b2c3.part")) << partialName;
    EXPECT_EQ(valid_utf8(partialName), partialName);
    EXPECT_EQ(partial_video_maker(partialName), 4194304);

    // Rejected: names without the leading dot or .part, without the '-' and token, with a
    // non-numeric process number, without a target name, with an empty token or one holding '!',
    // and with process number 0.
    for (const char* other : {"clip.mp4", ".clip.mp4", ".clip.mp4.12.part", ".clip.mp4.x-abc.part", ".12-abc.part",
                              ".clip.mp4.12-.part", ".clip.mp4.12-ab!.part", ".clip.mp4.0-abc.part"})
        EXPECT_FALSE(partial_video_maker(other)) << other;
}

TEST(OutputName, OutputsThatNameNoFileAreUsageErrors) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "album");
    // album is a folder while album.mp4 is free; made.mp4 is a folder, so choosing made lands on
    // it once .mp4 is appended.
    std::filesystem::create_directory(folder / "made.mp4");
    struct Case {
        std::string chosen;
        bool accepted;
    };
    const Case cases[] = {
        {"", false},
        {folder / "videos/", false},        // would be the hidden file ".mp4" in that folder
        {folder.path(), false},             // an existing folder
        {folder / "made", false},           // "made.mp4" is a folder
        {folder / (std::string(252, 'n') + ".mp4"), false},  // longer than a file name may be
        {folder / "album.mp4", true},
        {folder / (std::string(246, 'n') + ".mp4"), true},
        {folder / "missing folder/a.mp4", true},  // the job names the real cause when it creates the file
    };
    for (const Case& c : cases) {
        Status checked = check_video_output(c.chosen);
        EXPECT_EQ(checked.ok(), c.accepted) << c.chosen;
        if (!checked) {
            EXPECT_EQ(checked.kind(), ErrorKind::Usage) << c.chosen;
        }
    }
    // The 252-byte name is expected to be reported as 256 bytes, its length once .mp4 is appended.
    EXPECT_NE(check_video_output(folder / std::string(252, 'n')).message().find("256 bytes"), std::string::npos);
}

// ------------------------------------------------------------ whole jobs

constexpr int SIZE = 256;  // the smallest video size

// Runs a program and returns its standard output; fails the test when it fails.
std::string output_of(const std::vector<std::string>& argv, std::size_t keep = 1 << 24) {
    // Keeps at most keep bytes of output, 16 MiB by default; a failure fails the test without
    // stopping it and yields an empty string.
    Result<std::string> output = run_and_capture(argv, keep);
    EXPECT_TRUE(output.ok()) << argv[0] << ": " << output.message();
    return output ? *output : std::string();
}

const std::string& ffmpeg() {
    // Found once per process through find_ffmpeg with the executable's folder; when that fails the
    // bare name ffmpeg is used.
    static const std::string path = [] {
        Result<std::string> found = find_ffmpeg(exe_dir());
        return found ? *found : std::string("ffmpeg");
    }();
    return path;
}

// Every stream of a video file as key -> value (ffprobe's names).
std::vector<std::map<std::string, std::string>> probe_streams(const std::string& path) {
    // -count_frames makes ffprobe decode the streams so nb_read_frames is a real count, and
    // noprint_wrappers=0 keeps the [STREAM] lines the parser splits on.
    const std::string text =
        output_of({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                   "stream=codec_type,width,height,pix_fmt,r_frame_rate,nb_read_frames,channels,sample_rate", "-of",
                   "default=noprint_wrappers=0", path});
    std::vector<std::map<std::string, std::string>> streams;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        // Each [STREAM] line opens a new map; key=value lines before the first one are dropped,
        // and [/STREAM] lines, having no '=', are skipped.
        if (line == "[STREAM]") {
            streams.emplace_back();
        } else if (std::size_t equals = line.find('='); equals != std::string::npos && !streams.empty()) {
            streams.back()[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return streams;
}

std::map<std::string, std::string> stream_of(const std::string& path, const std::string& type) {
    // The first stream of that type; an empty map when there is none, so lookups then give empty
    // strings.
    for (auto& stream : probe_streams(path))
        if (stream["codec_type"] == type) return stream;
    return {};
}

// Frame `index` of a video, decoded to RGB.
struct DecodedFrame {
    int width = 0;
    std::string rgb;
    testing::Rgb at(int x, int y) const {
        // Three bytes per pixel, row by row: (128, 128) in a 256-wide frame starts at (128 x 256 +
        // 128) x 3 = 98688.
        const std::size_t i = static_cast<std::size_t>((y * width + x) * 3);
        // A frame shorter than expected gives -1 in every channel instead of reading past the
        // data.
        if (i + 2 >= rgb.size()) return {-1, -1, -1};
        return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
                static_cast<unsigned char>(rgb[i + 2])};
    }
};

DecodedFrame decoded_frame(const std::string& path, int index, int width) {
    // The comma in eq(n,index) is escaped for the filter syntax; only the selected frame is
    // written to standard output as rgb24.
    return {width, output_of({ffmpeg(), "-v", "error", "-i", path, "-vf", "select=eq(n\\," + std::to_string(index) +
                                                                              ")",
                              "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"})};
}

// An MP3 file of `seconds` of a tone at `rate` Hz, measured as the music list measures it.
void add_tone(MusicList& music, const std::string& path, double seconds, int rate) {
    char source[64];
    // The lavfi sine source makes a 440 Hz tone of the given length at the given sample rate,
    // written in stereo.
    std::snprintf(source, sizeof source, "sine=frequency=440:duration=%g:sample_rate=%d", seconds, rate);
    output_of({ffmpeg(), "-v", "error", "-y", "-f", "lavfi", "-i", source, "-ac", "2", path});
    int measuredRate = 0;
    // A zero duration means the file was not accepted as MP3, and it fails the test here.
    const float duration = mp3_measure(path, &measuredRate);
    ASSERT_GT(duration, 0) << path;
    music.add(path, duration, measuredRate);
}

// What the job told its observer.
struct JobEvents : VideoJobObserver {
    std::vector<int> pictures;
    std::vector<FrameInput> inputs;
    std::vector<pid_t> encoders;
    std::vector<std::string> reports;
    // ends counts end callbacks, so a job that reports its end twice is caught; end keeps the last
    // one.
    enum class End { None, Done, Stopped, Failed } end = End::None;
    int ends = 0;
    bool written = false;
    std::string message;
    // Atomic because callbacks read it while start_job may still be storing it.
    std::atomic<VideoJob*> job{nullptr};
    std::function<void(JobEvents&, int n)> onPicture;
    std::function<void(JobEvents&)> onEncoder;

    // Waits in 1 ms steps until start_job has stored the job, for callbacks that fire before that.
    VideoJob& running_job() {
        while (!job.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return *job.load();
    }

    void picture_started(int n, int) override {
        pictures.push_back(n);
        if (onPicture) onPicture(*this, n);
    }
    void job_done(const std::string&) override { finish(End::Done); }
    // made tells whether the stop still left a video file.
    void job_stopped(const std::string&, bool made) override {
        written = made;
        finish(End::Stopped);
    }
    void job_failed(const std::string& text) override {
        message = text;
        finish(End::Failed);
    }
    // A second entry means the job started the encoder again with the other kind of input.
    void encoder_started(pid_t pid, FrameInput input) override {
        encoders.push_back(pid);
        inputs.push_back(input);
        if (onEncoder) onEncoder(*this);
    }
    void problem_reported(const std::string& tag, const std::string& text) override {
        reports.push_back(tag + ": " + text);
    }
    void finish(End how) {
        end = how;
        ++ends;
    }
};

// True when the process has exited (it may still wait to be reaped).
bool exited(pid_t pid) {
    const std::string stat = testing::slurp("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows ") " after the command name; rfind takes the last ')' because the
    // name itself may hold one. Text without ')' gives npos and counts as exited.
    const std::size_t name_end = stat.rfind(')');
    return name_end == std::string::npos || stat.substr(name_end + 2, 1) == "Z";
}

// True when `pid` is neither running nor waiting to be reaped by us.
bool gone(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD; }

struct VideoJobRun : ::testing::Test {
    TempFolder folder;
    TempFolder temp;  // the job's temporary folder
    FontTable fonts = build_font_table();
    Album album;
    // Shared by every job of one test, so a switch to standard input made by one job holds for the
    // next.
    EncoderModeMemory mode;
    // Tests swap this for shell scripts that stand in front of the real encoder.
    std::string ffmpegPath = ffmpeg();

    // `count` pictures of alternating colours, no animation, a 0.2 s pause, 256 x 256.
    void make_album(int count, const std::vector<const char*>& colours = {"#ff0000", "#0000ff"}) {
        album.settings.videoSizeIndex = 1;
        album.settings.videoWidth = SIZE;
        album.settings.videoHeight = SIZE;
        // At 25 frames a second, 0.2 s is 5 still frames per picture.
        set_pause_seconds(album.settings, 0.2f);
        album.settings.musicOn = false;
        for (int i = 0; i < count; ++i) {
            const std::string path = folder / ("p" + std::to_string(i) + ".jpg");
            testing::write_solid_jpeg(path, 64, 64, colours[static_cast<std::size_t>(i) % colours.size()]);
            album.pictures.push_back(testing::plain_item(path));
        }
    }

    long long expected_frames() {
        Result<LoopCount> extent = stream_extent(album);
        EXPECT_TRUE(extent.ok());
        // -1 on failure, which no frame count matches.
        return extent ? extent->frames : -1;
    }

    // Starts a job into `output`.
    Result<std::unique_ptr<VideoJob>> start_job(JobEvents& events, const std::string& output,
                                                int mp3SampleRate = NO_SAMPLE_RATE) {
        // An extent that cannot be computed fails the test and is returned as the job's error.
        Result<LoopCount> extent = stream_extent(album);
        EXPECT_TRUE(extent.ok()) << extent.message();
        if (!extent) return extent.error();
        VideoJobSpec spec;
        spec.album = &album;
        spec.fonts = &fonts;
        spec.ffmpegPath = ffmpegPath;
        spec.tempDir = temp.path();
        spec.outputPath = output;
        // The limit, the duration text and the length in seconds all come from one stream_extent
        // of the album.
        spec.pictureLimit = extent->pictures;
        spec.durationText = format_duration_ms(extent->seconds);
        spec.videoSeconds = extent->seconds;
        spec.mp3SampleRate = mp3SampleRate;
        Result<std::unique_ptr<VideoJob>> job = VideoJob::start(std::move(spec), events, mode);
        // Stored only on success, for running_job.
        if (job) events.job.store(job->get());
        return job;
    }

    // Runs a whole job into `output` and waits for its end.
    void run_job(JobEvents& events, const std::string& output, int mp3SampleRate = NO_SAMPLE_RATE) {
        Result<std::unique_ptr<VideoJob>> job = start_job(events, output, mp3SampleRate);
        ASSERT_TRUE(job.ok()) << job.message();
        (*job)->wait();
        // Exactly one of done, stopped or failed must have been reported.
        EXPECT_EQ(events.ends, 1);
    }

    // Nothing of the job is left in its temporary folder.
    void expect_temp_empty() {
        EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
    }
};

TEST_F(VideoJobRun, VideoHasThePredictedFramesRateSizeAndPixelFormat) {
    make_album(3);
    JobEvents events;
    const std::string output = folder / "album.mp4";
    run_job(events, output);

    ASSERT_EQ(events.end, JobEvents::End::Done) << events.message;
    EXPECT_EQ(events.pictures, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(events.inputs, (std::vector<FrameInput>{FrameInput::NamedPipe}));
    // The named pipe worked, so the mode memory stays off standard input.
    EXPECT_FALSE(mode.use_stdin_mode());
    auto video = stream_of(output, "video");
    EXPECT_EQ(video["nb_read_frames"], std::to_string(expected_frames()));
    EXPECT_EQ(video["r_frame_rate"], "25/1");
    EXPECT_EQ(video["width"], "256");
    EXPECT_EQ(video["height"], "256");
    EXPECT_EQ(video["pix_fmt"], "yuv420p");
    EXPECT_TRUE(stream_of(output, "audio").empty());
    // The pictures follow each other: red, blue, red.
    EXPECT_TRUE(testing::near(decoded_frame(output, 2, SIZE).at(128, 128), testing::RED));
    // With 5 frames per picture, frame 2 lies in the first, red, picture and frame 7 in the
    // second, blue one.
    EXPECT_TRUE(testing::near(decoded_frame(output, 7, SIZE).at(128, 128), testing::BLUE));
    // Each encoder must have been reaped by the job, not merely ended.
    for (pid_t pid : events.encoders) EXPECT_TRUE(gone(pid));
    expect_temp_empty();
    EXPECT_EQ(std::filesystem::directory_iterator(folder.path())->path().filename(), "album.mp4");
}

TEST_F(VideoJobRun, CaptionsAppearInTheVideo) {
    ASSERT_FALSE(fonts.empty()) << "no caption font on this machine";
    make_album(1, {"#ff0000"});
    // Rewritten at the video's size so the picture covers the canvas and any pixel that is not red
    // belongs to the caption.
    testing::write_solid_jpeg(album.pictures[0].path, SIZE, SIZE, "#ff0000");  // fills the canvas
    CaptionInfo& caption = album.pictures[0].caption;
    caption.enabled = 1;
    caption.position = 4;  // bottom middle
    caption.fontName = fonts.entries[0].displayName;
    caption.backgroundColor = 0x000000;  // white text on a black box
    caption.textColor = 0xffffff;
    caption.text = "演示 Caption";
    JobEvents events;
    const std::string output = folder / "caption.mp4";
    run_job(events, output);
    ASSERT_EQ(events.end, JobEvents::End::Done) << events.message;

    // Pixels that are not the red picture, in a band across the middle of the width.
    const DecodedFrame frame = decoded_frame(output, album.settings.pauseFrames - 1, SIZE);
    auto not_red = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 96; x < 160; ++x) count += !testing::near(frame.at(x, y), testing::RED);
        return count;
    };
    // The frame checked is the picture's last, after any caption fade. The band from 16 to 96 lies
    // above the bottom caption and must be all red; the lower band must have more than a quarter
    // of its 64 x 80 = 5120 pixels, 1280, changed.
    EXPECT_EQ(not_red(16, 96), 0);
    EXPECT_GT(not_red(150, 230), 64 * 80 / 4);  // the box and its text
}

// Music and logo whose names would break the encoder's file list and filter
// if they were passed as they are.
TEST_F(VideoJobRun, MusicAndLogoWithHostileNamesLandWhereTheyShould) {
    make_album(2, {"#ff0000"});
    album.settings.fillColor = "#ffffff";
    // The folder name holds a leading '-', a comma, brackets, a colon and a quote, each meaningful
    // in the encoder's arguments or filter syntax.
    const std::string odd = folder / "-odd, [dir]: 'x'";
    std::filesystem::create_directory(odd);
    add_tone(album.music, odd + "/one|two.mp3", 0.3, 44100);
    // The second tone has another sample rate; the job is given 44100 and the sound is expected at
    // 44100.
    add_tone(album.music, odd + "/it's.mp3", 0.3, 22050);
    album.settings.musicOn = true;
    album.settings.logoOn = true;
    album.settings.logoPath = odd + "/logo's [1],a:b.png";
    {
        MagickWandPtr logo = testing::solid_image(32, 32, "#00ff00");
        MagickSetImageFormat(logo.get(), "PNG");
        // The png: prefix makes ImageMagick write PNG whatever the odd name suggests.
        ASSERT_EQ(MagickWriteImage(logo.get(), ("png:" + album.settings.logoPath).c_str()), MagickTrue);
    }
    struct Corner {
        int location;
        int x, y;  // a pixel inside the logo's corner
    };
    for (Corner corner : {Corner{LOGO_TOP_LEFT, 4, 4}, Corner{LOGO_BOTTOM_LEFT, 4, SIZE - 5},
                          Corner{LOGO_TOP_RIGHT, SIZE - 5, 4}, Corner{LOGO_BOTTOM_RIGHT, SIZE - 5, SIZE - 5}}) {
        SCOPED_TRACE(corner.location);
        album.settings.logoPosition = corner.location;
        JobEvents events;
        const std::string output = folder / ("logo " + std::to_string(corner.location) + ".mp4");
        run_job(events, output, 44100);
        ASSERT_EQ(events.end, JobEvents::End::Done) << events.message;

        // Frame 3 lies within the first picture's 5 stills.
        const DecodedFrame frame = decoded_frame(output, 3, SIZE);
        EXPECT_TRUE(testing::near(frame.at(corner.x, corner.y), {0, 255, 0})) << frame.at(corner.x, corner.y);
        // The opposite corner shows the canvas: white fill around the red picture.
        EXPECT_TRUE(testing::near(frame.at(SIZE - 1 - corner.x, SIZE - 1 - corner.y), testing::WHITE));
        EXPECT_TRUE(testing::near(frame.at(128, 128), testing::RED));

        auto audio = stream_of(output, "audio");
        EXPECT_EQ(audio["channels"], "2");
        EXPECT_EQ(audio["sample_rate"], "44100");
        // Logo and music leave the frame count as predicted.
        EXPECT_EQ(stream_of(output, "video")["nb_read_frames"], std::to_string(expected_frames()));
        expect_temp_empty();
    }
}

// An encoder that cannot read the named pipe: it complains and exits before opening it.
std::string pipe_refusing_encoder(const TempFolder& folder, const std::string& real) {
    // The script hands over to the real encoder only when an argument is pipe:0, that is in
    // standard-input mode; otherwise it complains on stderr and exits 1 without reading. The real
    // path is single-quoted inside the script.
    const std::string path = folder.write(
        "encoder", "#!/bin/sh\nfor a; do [ \"$a\" = pipe:0 ] && exec '" + real +
                       "' \"$@\"; done\necho 'cannot read the pipe' >&2; exit 1\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST_F(VideoJobRun, NamedPipeFailureSwitchesToStandardInputForTheRestOfTheRun) {
    make_album(2);
    TempFolder tools;
    ffmpegPath = pipe_refusing_encoder(tools, ffmpeg());

    JobEvents first;
    run_job(first, folder / "first.mp4");
    ASSERT_EQ(first.end, JobEvents::End::Done) << first.message;
    // The first job falls back within the same run: the named-pipe encoder fails and a second
    // encoder reads standard input, while the encoder's complaint reaches the observer as a
    // report.
    EXPECT_EQ(first.inputs, (std::vector<FrameInput>{FrameInput::NamedPipe, FrameInput::StandardInput}));
    ASSERT_FALSE(first.reports.empty());
    EXPECT_NE(first.reports.back().find("cannot read the pipe"), std::string::npos) << first.reports.back();
    EXPECT_TRUE(mode.use_stdin_mode());
    EXPECT_EQ(stream_of(folder / "first.mp4", "video")["nb_read_frames"], std::to_string(expected_frames()));

    ffmpegPath = ffmpeg();  // the named pipe would work again, but the run keeps standard input
    JobEvents second;
    run_job(second, folder / "second.mp4");
    ASSERT_EQ(second.end, JobEvents::End::Done) << second.message;
    EXPECT_EQ(second.inputs, (std::vector<FrameInput>{FrameInput::StandardInput}));
    EXPECT_TRUE(second.reports.empty());
    expect_temp_empty();
}

TEST_F(VideoJobRun, KilledEncoderFailsTheJobAndKeepsTheOldFile) {
    make_album(4);
    // Begins in standard-input mode, so no fallback from the named pipe takes part.
    mode.switch_to_stdin_mode();
    const std::string output = folder / "album.mp4";
    folder.write("album.mp4", "the video made yesterday");
    JobEvents events;
    events.onPicture = [](JobEvents& e, int n) {
        // SIGKILL cannot be caught; waiting until /proc shows the encoder exited makes the job
        // meet a dead encoder on its next write.
        if (n != 2) return;
        ::kill(e.encoders.back(), SIGKILL);
        while (!exited(e.encoders.back())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    run_job(events, output);

    ASSERT_EQ(events.end, JobEvents::End::Failed);
    EXPECT_NE(events.message.find("可用内存不足"), std::string::npos) << events.message;  // it printed nothing
    // The producer stopped with the encoder, at most the frame queue's second of video later.
    ASSERT_GE(events.pictures.size(), 2u);
    // Pictures are reported in order with no gap.
    for (std::size_t i = 0; i < events.pictures.size(); ++i) EXPECT_EQ(events.pictures[i], static_cast<int>(i) + 1);
    EXPECT_TRUE(gone(events.encoders.back()));
    EXPECT_EQ(testing::slurp(output), "the video made yesterday");
    // The old video keeps its content, and with the 4 pictures it makes 5 entries, so no partial
    // file is left either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 5);  // 4 pictures + old video
    expect_temp_empty();
}

TEST_F(VideoJobRun, PicturesThatAllVanishedGiveNoVideo) {
    make_album(3);
    mode.switch_to_stdin_mode();
    const std::string output = folder / "album.mp4";
    folder.write("album.mp4", "the video made yesterday");
    for (const ImageItem& item : album.pictures) std::filesystem::remove(item.path);
    JobEvents events;
    run_job(events, output);

    ASSERT_EQ(events.end, JobEvents::End::Failed);
    EXPECT_EQ(events.message, NO_PICTURE_READABLE_MESSAGE);
    // Each of the three pictures is still tried once before the job gives up.
    EXPECT_EQ(events.pictures, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(testing::slurp(output), "the video made yesterday");
    // With the pictures removed only the old video remains: no partial file and no new video.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);  // the old video alone
    expect_temp_empty();
}

// An encoder that writes far more error text than a pipe holds before it fails.
TEST_F(VideoJobRun, EncoderErrorFloodIsDrainedAndCut) {
    make_album(1);
    mode.switch_to_stdin_mode();
    TempFolder tools;
    // The script writes 200000 'x' to stderr and fails without reading any frame.
    ffmpegPath = tools.write("encoder", "#!/bin/sh\nhead -c 200000 /dev/zero | tr '\\0' x >&2\nexit 1\n");
    ::chmod(ffmpegPath.c_str(), 0755);
    JobEvents events;
    run_job(events, folder / "flood.mp4");

    ASSERT_EQ(events.end, JobEvents::End::Failed);
    // The message keeps exactly ENCODER_ERROR_KEEP x's of the flood: that many are found, one more
    // are not.
    EXPECT_NE(events.message.find(std::string(ENCODER_ERROR_KEEP, 'x')), std::string::npos);
    EXPECT_EQ(events.message.find(std::string(ENCODER_ERROR_KEEP + 1, 'x')), std::string::npos);
}

TEST_F(VideoJobRun, OutputFolderThatCannotBeWrittenFailsBeforeTheEncoderStarts) {
    make_album(2);
    JobEvents events;
    Result<std::unique_ptr<VideoJob>> job = start_job(events, folder / "missing folder/album.mp4");

    ASSERT_FALSE(job.ok());
    EXPECT_TRUE(job.message().starts_with("生成视频时发生错误：\n\n")) << job.message();
    // The message names the file the user chose and the real cause.
    EXPECT_NE(job.message().find(folder / "missing folder/album.mp4: No such file or directory"), std::string::npos)
        << job.message();
    EXPECT_NE(job.message().find("解决方案有"), std::string::npos);
    EXPECT_TRUE(events.inputs.empty());
    // The job does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing folder"));
    expect_temp_empty();
}

// An encoder limited to the size of the finished video less its index: it
// writes the frames, cannot write the end of the file, and still exits 0.
std::string disk_full_encoder(const TempFolder& tools, const std::string& real, long long bytes) {
    // trap '' XFSZ ignores the signal for exceeding the file size limit, so the encoder's write
    // fails instead of killing it; ulimit -f counts 512-byte blocks, and exec keeps the script's
    // process as the encoder.
    const std::string path = tools.write(
        "encoder", "#!/bin/sh\ntrap '' XFSZ\nulimit -f " + std::to_string(bytes / 512) + "\nexec '" + real + "' \"$@\"\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// Where the index box of a finished MP4 starts.
long long index_offset(const std::string& path) {
    const std::string bytes = testing::slurp(path);
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        // Each top-level box starts with a big-endian 4-byte size and a 4-byte type; a box of size
        // 32 at offset 0 moves the walk to 32.
        const std::size_t size = (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) | (std::size_t{p[2]} << 8) | p[3];
        if (bytes.compare(at + 4, 4, "moov") == 0) return static_cast<long long>(at);
        // Sizes under 8 end the walk, so a box whose size field is 0 or 1 is not followed.
        if (size < 8) break;
        at += size;
    }
    return -1;
}

TEST_F(VideoJobRun, DiskFullAtTheEndOfTheFileFailsAndKeepsTheOldVideo) {
    make_album(3);
    JobEvents whole;
    run_job(whole, folder / "whole.mp4");
    ASSERT_EQ(whole.end, JobEvents::End::Done) << whole.message;
    // A complete run shows where the index starts in a video of these pictures.
    const long long indexAt = index_offset(folder / "whole.mp4");
    const long long size = static_cast<long long>(std::filesystem::file_size(folder / "whole.mp4"));
    ASSERT_GT(indexAt, 0);
    // Rounded up to a whole 512-byte block: an index at 1000 gives a limit of 1024, room for the
    // frames but short of the whole file.
    const long long limit = (indexAt + 511) / 512 * 512;  // the frames fit, the index does not
    ASSERT_LT(limit, size);

    TempFolder tools;
    ffmpegPath = disk_full_encoder(tools, ffmpeg(), limit);
    const std::string output = folder / "album.mp4";
    folder.write("album.mp4", "the video made yesterday");
    JobEvents events;
    run_job(events, output);

    ASSERT_EQ(events.end, JobEvents::End::Failed);
    // The encoder's write error reaches the message, which also names the chosen output.
    EXPECT_NE(events.message.find("File too large"), std::string::npos) << events.message;
    EXPECT_NE(events.message.find(output), std::string::npos) << events.message;
    EXPECT_EQ(events.inputs.size(), 1u);  // not taken for a failure of the named pipe
    EXPECT_EQ(testing::slurp(output), "the video made yesterday");
    // Three pictures, whole.mp4 and the old album.mp4.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3 + 2);  // no partial file
    expect_temp_empty();
}

TEST(FrameWriter, RefusesFramesOnceAStopHasLastedItsGrace) {
    std::atomic<bool> stop{false};
    // Writes go to /dev/null; stop is shared with the test, and the grace is 100 ms.
    FrameWriter writer(UniqueFd(::open("/dev/null", O_WRONLY | O_CLOEXEC)), stop, std::chrono::milliseconds(100));
    const FrameOutput output = writer.output(nullptr);
    const EncodedFrame frame(std::vector<unsigned char>(16));
    EXPECT_TRUE(output.newFrameSink(output.sinkHandle, frame));
    stop.store(true);
    const auto stopped = std::chrono::steady_clock::now();
    // After the stop the sinks keep accepting frames for the grace period; the loop ends at the
    // first refusal and fails the test past 1 s.
    while (output.repeatFrameSink(output.sinkHandle, frame)) {
        ASSERT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(1));
    }
    EXPECT_GE(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(100));
    // The writer records that the stop, not a failed write, cut the stream, and a new frame is
    // refused as well afterwards.
    EXPECT_TRUE(writer.cut_by_stop());
    EXPECT_GT(writer.frames(), 1);
    EXPECT_FALSE(output.newFrameSink(output.sinkHandle, frame));
}

TEST(Mp4Check, WholeFilesPassAndCutOrForeignOnesFail) {
    TempFolder folder;
    const std::string whole = folder / "whole.mp4";
    // A one-second 64 x 64 red clip made by the encoder itself, asserted whole below.
    output_of({ffmpeg(), "-v", "error", "-y", "-f", "lavfi", "-i", "color=red:s=64x64:d=1", "-pix_fmt", "yuv420p",
               whole});
    const std::string bytes = testing::slurp(whole);
    ASSERT_TRUE(check_mp4_complete(whole).ok()) << check_mp4_complete(whole).message();
    const long long indexAt = index_offset(whole);
    ASSERT_GT(indexAt, 0);

    // An index box last with size 0 runs to the end of the file.
    std::string runsToEnd = bytes;
    // The four bytes at indexAt are the index box's size field.
    runsToEnd.replace(static_cast<std::size_t>(indexAt), 4, std::string(4, '\0'));
    EXPECT_TRUE(check_mp4_complete(folder.write("to-end.mp4", runsToEnd)).ok());

    // Files cut inside the index or inside a box header, missing the index, with bytes after the
    // last box, of another format, or empty must all fail.
    const std::pair<const char*, std::string> broken[] = {
        {"cut in the index", bytes.substr(0, bytes.size() - 100)},
        {"no index", bytes.substr(0, static_cast<std::size_t>(indexAt))},
        {"cut in a box header", bytes.substr(0, static_cast<std::size_t>(indexAt) + 3)},
        {"trailing bytes", bytes + "xyz"},
        {"not an MP4", "#EXTM3U\n#EXT-X-ENDLIST\n"},
        {"empty", ""},
    };
    for (const auto& [what, content] : broken) {
        Status checked = check_mp4_complete(folder.write("broken.mp4", content));
        EXPECT_FALSE(checked.ok()) << what;
    }
    EXPECT_FALSE(check_mp4_complete(folder / "missing.mp4").ok());
}

TEST_F(VideoJobRun, TwoJobsToOneOutputWriteTwoPartialFilesAndOneCompleteVideo) {
    make_album(3);
    const std::string output = folder / "album.mp4";
    JobEvents first, second;
    Result<std::unique_ptr<VideoJob>> a = start_job(first, output);
    // Both jobs start before either finishes, writing to the same target.
    Result<std::unique_ptr<VideoJob>> b = start_job(second, output);
    ASSERT_TRUE(a.ok() && b.ok());
    // Both partial files exist from the start, under two names.
    int partials = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        partials += entry.path().filename().string().ends_with(".part");
    // The two partial files exist at the same time under two names, so neither job writes into the
    // other's file.
    EXPECT_EQ(partials, 2);
    (*a)->wait();
    (*b)->wait();
    EXPECT_EQ(first.end, JobEvents::End::Done) << first.message;
    EXPECT_EQ(second.end, JobEvents::End::Done) << second.message;
    EXPECT_EQ(stream_of(output, "video")["nb_read_frames"], std::to_string(expected_frames()));
    // Three pictures and one video: both partial files are gone, and the video that remains is
    // complete.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3 + 1);
    expect_temp_empty();
}

TEST_F(VideoJobRun, LongValidOutputNameIsWritten) {
    make_album(1);
    const std::string output = folder / (std::string(240, 'a') + "相册.mp4");  // 250 bytes
    JobEvents events;
    run_job(events, output);
    ASSERT_EQ(events.end, JobEvents::End::Done) << events.message;
    EXPECT_EQ(stream_of(output, "video")["nb_read_frames"], std::to_string(expected_frames()));
}

TEST_F(VideoJobRun, OutputNamingAFolderIsRefusedBeforeAnythingIsMade) {
    make_album(1);
    std::filesystem::create_directory(folder / "clip.mp4");
    JobEvents events;
    Result<std::unique_ptr<VideoJob>> job = start_job(events, folder / "clip.mp4");
    ASSERT_FALSE(job.ok());
    EXPECT_EQ(job.kind(), ErrorKind::Usage);
    EXPECT_TRUE(events.inputs.empty());
    // The folder in the way stays empty, and no encoder was started.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "clip.mp4"));
    expect_temp_empty();
}

// The id of a process that has ended.
pid_t ended_process_id() {
    // The child exits at once and is reaped here, leaving an id whose process has ended.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(VideoJobRun, LeftoversOfAKilledRunAreRemovedAndNothingElse) {
    make_album(1);
    const std::string dead = std::to_string(ended_process_id());
    // Leftovers of a job of the ended process: its job folder with a pipe, a link named like music
    // and a logo, and its partial video beside the output.
    const std::string jobFolder = temp / ("job-" + dead + "-k1ll3d");
    std::filesystem::create_directory(jobFolder);
    ASSERT_EQ(::mkfifo((jobFolder + "/v17").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "p0.jpg", jobFolder + "/temp_12345.mp3");
    temp.write("job-" + dead + "-k1ll3d/temp_23456.png", "logo");
    const std::string partial = folder.write(".album.mp4." + dead + "-k1ll3d.part", "half a video");
    // Not of the job's making: a picture of a product import, another folder, a user's file.
    const std::string imported = temp.write("import_1.jpg", "picture");
    // Expected to survive although its name starts with job- and the ended process's id.
    std::filesystem::create_directory(temp / ("job-" + dead + "-other"));
    const std::string foreign = temp.write("job-" + dead + "-other/notes.txt", "the user's");
    // Expected to survive: its name carries no token after the process number, which
    // partial_video_maker does not accept.
    const std::string usersFile = folder.write(".album.mp4." + dead + ".part", "the user's");

    JobEvents events;
    run_job(events, folder / "album.mp4");
    ASSERT_EQ(events.end, JobEvents::End::Done) << events.message;
    // The job removes the ended run's folder and partial file during its own run.
    EXPECT_FALSE(std::filesystem::exists(jobFolder));
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_TRUE(std::filesystem::exists(imported));
    EXPECT_TRUE(std::filesystem::exists(foreign));
    EXPECT_TRUE(std::filesystem::exists(usersFile));
}

// An HLS playlist named .mp3 that would pull another file's sound into the video.
TEST_F(VideoJobRun, PlaylistDisguisedAsMusicIsNotFollowed) {
    make_album(2);
    add_tone(album.music, folder / "secret.mp3", 1.0, 44100);
    // The tone is measured and then dropped from the list; only its file stays, for the playlist
    // to point at.
    album.music.clear();
    const std::string playlist = folder.write(
        "song.mp3", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + folder / "secret.mp3" + "\n#EXT-X-ENDLIST\n");
    EXPECT_EQ(mp3_measure(playlist), 0.f);  // the music list refuses it
    // Added straight to the list with a length, bypassing the measurement that refused it.
    album.music.add(playlist, 1000.f, 44100);  // a list made before the file was replaced
    album.settings.musicOn = true;
    JobEvents events;
    run_job(events, folder / "album.mp4", 44100);
    // The job fails instead of following the playlist, and no video appears.
    EXPECT_EQ(events.end, JobEvents::End::Failed);
    EXPECT_FALSE(std::filesystem::exists(folder / "album.mp4"));
    expect_temp_empty();
}

constexpr int SOUND_RATE = 8000;

// The video's sound, one channel at 8000 samples a second.
std::vector<std::int16_t> sound_of(const std::string& video) {
    // Mono at 8000 samples a second, as raw signed 16-bit little-endian samples on standard
    // output.
    const std::string raw = output_of({ffmpeg(), "-v", "error", "-i", video, "-vn", "-ac", "1", "-ar",
                                       std::to_string(SOUND_RATE), "-f", "s16le", "-"});
    std::vector<std::int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

// The samples between `from` and `to` seconds; empty when the sound is shorter.
std::span<const std::int16_t> sound_between(const std::vector<std::int16_t>& sound, double from, double to) {
    // Seconds become sample indices: 1.5 s is sample 12000.
    const auto first = static_cast<std::size_t>(from * SOUND_RATE), last = static_cast<std::size_t>(to * SOUND_RATE);
    if (last > sound.size()) return {};
    return std::span(sound).subspan(first, last - first);
}

// Zero crossings per second of the sound between `from` and `to` seconds: twice its pitch.
double crossings_per_second(const std::string& video, double from, double to) {
    const std::vector<std::int16_t> sound = sound_of(video);
    const std::span<const std::int16_t> part = sound_between(sound, from, to);
    int crossings = 0;
    // A sign change between neighbours counts once, so a 440 Hz tone crosses zero 880 times a
    // second.
    for (std::size_t i = 1; i < part.size(); ++i) crossings += (part[i - 1] < 0) != (part[i] < 0);
    return crossings / (to - from);
}

// The root mean square of the sound between `from` and `to` seconds.
double loudness(const std::vector<std::int16_t>& sound, double from, double to) {
    const std::span<const std::int16_t> part = sound_between(sound, from, to);
    double sum = 0;
    for (std::int16_t sample : part) sum += static_cast<double>(sample) * sample;
    // An empty window reads as silence.
    return part.empty() ? 0 : std::sqrt(sum / static_cast<double>(part.size()));
}

TEST_F(VideoJobRun, MusicCutByTheVideoFadesOutUnlessTheAlbumSaysNot) {
    make_album(4);
    set_pause_seconds(album.settings, 1.0f);  // 4 s of video under 10 s of music
    add_tone(album.music, folder / "long.mp3", 10.0, 44100);
    album.settings.musicOn = true;
    for (bool fade : {true, false}) {
        SCOPED_TRACE(fade ? "fading" : "cut");
        album.settings.musicFadeOut = fade;
        JobEvents events;
        const std::string output = folder / (fade ? "faded.mp4" : "cut.mp4");
        run_job(events, output, 44100);
        ASSERT_EQ(events.end, JobEvents::End::Done) << events.message;
        const std::vector<std::int16_t> sound = sound_of(output);
        // One window in the middle and one of 0.4 s ending 50 ms before the 4 s video ends.
        const double middle = loudness(sound, 1.5, 1.9), end = loudness(sound, 3.55, 3.95);
        ASSERT_GT(middle, 1000.0);
        // A quarter of a 4 s video fades: its last 0.4 s at a fifth of the middle's level on average.
        if (fade)
            EXPECT_LT(end, 0.4 * middle);
        else
            EXPECT_GT(end, 0.8 * middle);
    }
}

TEST_F(VideoJobRun, LowRateMusicFollowedByA48kHzSongKeepsBothSongs) {
    make_album(5);  // 5 x 0.2 s
    // Five pictures of 0.6 s make 3 s of video under two songs of 1.5 s each.
    set_pause_seconds(album.settings, 0.6f);
    const std::string low = folder / "low.mp3";
    output_of({ffmpeg(), "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=300:duration=1.5:sample_rate=8000",
               "-ac", "1", low});
    int lowRate = 0;
    const float lowLength = mp3_measure(low, &lowRate);
    ASSERT_EQ(lowRate, 8000);  // an MPEG-2.5 file
    album.music.add(low, lowLength, lowRate);
    add_tone(album.music, folder / "high.mp3", 1.5, 48000);  // 440 Hz
    album.settings.musicOn = true;
    // The sample rate check_music chooses for the two files is passed to the job.
    const MusicCheck check = check_music(true, album.music);
    JobEvents events;
    run_job(events, folder / "album.mp4", check.mp3SampleRate);
    ASSERT_EQ(events.end, JobEvents::End::Done) << events.message;
    // The 300 Hz song gives 600 crossings a second in its span and the 440 Hz one 880 in its span
    // after 1.5 s, so neither song was lost at the change of rate.
    EXPECT_NEAR(crossings_per_second(folder / "album.mp4", 0.3, 1.2), 600, 30);
    EXPECT_NEAR(crossings_per_second(folder / "album.mp4", 2.0, 2.9), 880, 30);
}

TEST_F(VideoJobRun, StopKeepsAPlayableVideoOfThePicturesMade) {
    make_album(4);
    for (bool useStdin : {false, true}) {
        SCOPED_TRACE(useStdin ? "standard input" : "named pipe");
        // mode keeps standard input from here on, so the named pipe runs first.
        if (useStdin) mode.switch_to_stdin_mode();
        JobEvents events;
        events.onPicture = [](JobEvents& e, int n) {
            // A stop at the start of picture 2 keeps two whole pictures: 2 x 5 = 10 frames.
            if (n == 2) e.running_job().request_stop();
        };
        const std::string output = folder / (useStdin ? "stdin.mp4" : "pipe.mp4");
        run_job(events, output);

        ASSERT_EQ(events.end, JobEvents::End::Stopped) << events.message;
        EXPECT_TRUE(events.written);
        EXPECT_EQ(events.pictures, (std::vector<int>{1, 2}));
        EXPECT_EQ(stream_of(output, "video")["nb_read_frames"], std::to_string(2 * album.settings.pauseFrames));
    }
}

// A picture that takes long to make (here a long still at 720p; in use a long
// transition at 4K) is cut soon after a stop: the video ends on a whole frame.
// (How soon is the frame writer's test.)
TEST_F(VideoJobRun, StopDuringALongPictureEndsSoonOnAWholeFrame) {
    make_album(1);
    album.settings.videoWidth = 1280;
    album.settings.videoHeight = 720;
    set_pause_seconds(album.settings, 60.f);  // 1500 frames
    JobEvents events;
    // The stop comes as the only picture starts, so its 1500 frames are cut short.
    events.onPicture = [](JobEvents& e, int) { e.running_job().request_stop(); };
    run_job(events, folder / "cut.mp4");

    ASSERT_EQ(events.end, JobEvents::End::Stopped) << events.message;
    EXPECT_TRUE(events.written);
    const int frames = std::stoi(stream_of(folder / "cut.mp4", "video")["nb_read_frames"]);
    EXPECT_GT(frames, 0);
    // More than none and fewer than the picture's stills: the stream was cut within the picture,
    // and what remains still decodes.
    EXPECT_LT(frames, album.settings.pauseFrames);
}

TEST_F(VideoJobRun, StopBeforeTheFirstFrameWritesNothing) {
    make_album(2);
    for (bool useStdin : {false, true}) {
        SCOPED_TRACE(useStdin ? "standard input" : "named pipe");
        if (useStdin) mode.switch_to_stdin_mode();
        JobEvents events;
        // The stop comes as soon as the encoder starts, before any frame is written.
        events.onEncoder = [](JobEvents& e) { e.running_job().request_stop(); };
        run_job(events, folder / "none.mp4");

        ASSERT_EQ(events.end, JobEvents::End::Stopped) << events.message;
        EXPECT_FALSE(events.written);
        EXPECT_TRUE(events.pictures.empty());
        EXPECT_FALSE(std::filesystem::exists(folder / "none.mp4"));
        EXPECT_EQ(events.inputs.size(), 1u);  // a stop is not a failure of the named pipe
    }
    expect_temp_empty();
}

}  // namespace
}  // namespace corvane
