// A frame that cannot be made is a failed video: the job must never hand the
// encoder the end of a short stream and call the result done.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "model/durations.h"
#include "model/font_table.h"
#include "model/tables.h"
#include "platform/dirs.h"
#include "platform/process.h"
#include "video/frame_encoders.h"
#include "video/video_job.h"
#include "video/video_length.h"
#include "video_fixtures.h"

namespace corvane {
namespace {

// Tells the frame encoder which picture is being made and how the job ended.
struct Events : VideoJobObserver {
    // Atomic, since the job's thread stores it while the encoder reads it on every frame.
    std::atomic<int> picture{0};
    // How the job ended; it stays None until one of the end callbacks runs.
    enum class End { None, Done, Stopped, Failed } end = End::None;
    std::string message;

    // Records the index of the picture just started; the second argument is unused.
    void picture_started(int n, int) override { picture.store(n); }
    void job_done(const std::string&) override { end = End::Done; }
    void job_stopped(const std::string&, bool) override { end = End::Stopped; }
    // Keeps the failure text so the test can check it carries the encoder's error.
    void job_failed(const std::string& text) override {
        end = End::Failed;
        message = text;
    }
};

// Raw frames, until the first frame of picture `failingPicture`.
class EncoderFailingAtPicture final : public FrameEncoder {
public:
    EncoderFailingAtPicture(const Events& events, int failingPicture)
        : events_(events), failingPicture_(failingPicture) {}
    // Fails with an Io error on every frame from the failing picture on, and before that encodes
    // raw through a Yuv420FrameEncoder.
    Result<EncodedFrame> encode(const Frame& frame) override {
        if (events_.picture.load() >= failingPicture_) return Error{ErrorKind::Io, "磁盘已满"};
        return raw_.encode(frame);
    }

private:
    const Events& events_;
    const int failingPicture_;
    Yuv420FrameEncoder raw_;
};

// Five pictures and an encoder that fails from picture 3: the job must report failure with the
// encoder's text, start no later picture, leave the earlier album.mp4 as it was, add no file
// beside it and leave the temp folder empty.
TEST(FailedFrames, AFrameThatCannotBeEncodedFailsTheJobAndKeepsThePreviousVideo) {
    testing::TempFolder folder;
    testing::TempFolder temp;
    Album album;
    album.settings.videoSizeIndex = 1;
    album.settings.videoWidth = 256;
    album.settings.videoHeight = 256;
    set_pause_seconds(album.settings, 0.2f);
    for (int i = 0; i < 5; ++i) {
        const std::string path = folder / ("p" + std::to_string(i) + ".jpg");
        testing::write_solid_jpeg(path, 64, 64, i % 2 ? "#0000ff" : "#ff0000");
        album.pictures.push_back(testing::plain_item(path, 21));
    }
    const std::string previous = "the video made last week";
    // Written before the job, so the test can tell whether the output was replaced.
    const std::string output = folder.write("album.mp4", previous);

    Result<LoopCount> extent = stream_extent(album);
    ASSERT_TRUE(extent.ok()) << extent.message();
    Result<std::string> ffmpeg = find_ffmpeg(exe_dir());
    const FontTable fonts = build_font_table();
    Events events;
    EncoderFailingAtPicture encoder(events, 3);
    EncoderModeMemory mode;
    VideoJobSpec spec;
    spec.album = &album;
    spec.fonts = &fonts;
    // Falls back to the bare program name when no ffmpeg is found beside the executable.
    spec.ffmpegPath = ffmpeg ? *ffmpeg : "ffmpeg";
    spec.tempDir = temp.path();
    spec.outputPath = output;
    // The picture limit and duration text come from stream_extent of the same album.
    spec.pictureLimit = extent->pictures;
    spec.durationText = format_duration_ms(extent->seconds);
    spec.frameEncoder = &encoder;
    Result<std::unique_ptr<VideoJob>> job = VideoJob::start(std::move(spec), events, mode);
    ASSERT_TRUE(job.ok()) << job.message();
    (*job)->wait();

    ASSERT_EQ(events.end, Events::End::Failed);
    EXPECT_NE(events.message.find("磁盘已满"), std::string::npos) << events.message;
    // The counter still reads 3, so no picture after the failing one was started.
    EXPECT_EQ(events.picture.load(), 3) << "no picture is made after the failure";
    EXPECT_EQ(testing::slurp(output), previous);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    // Six entries: the five source pictures and the untouched previous video.
    EXPECT_EQ(left.size(), 6u) << "only the five pictures and the previous video";
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

}  // namespace
}  // namespace corvane
