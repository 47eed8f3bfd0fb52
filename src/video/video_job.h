#pragma once
// A video job: the album's frames streamed into an encoder process that adds
// the music and the logo and writes the MP4 file. The inputs are staged
// (job_staging.h), the frames reach the encoder as frame_transport.h says,
// and this file runs the attempts. The encoder writes a hidden partial file
// beside the target, which replaces the target only when the encoder has
// succeeded and the file is a complete MP4: a failed job never leaves a
// broken video where the user expects one nor destroys an old one.
#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "animations/composition.h"
#include "model/album.h"
#include "model/font_table.h"
#include "music/music_check.h"
#include "support/result.h"
#include "video/encoder_args.h"
#include "video/encoder_runner.h"
#include "video/frame_transport.h"
#include "video/job_staging.h"

namespace corvane {

// The message shown when the encoder failed; `errorText` is its error output.
std::string encoder_failure_message(const std::string& errorText);

struct VideoJobSpec {
    const Album* album = nullptr;  // read while the job runs: nothing may change it meanwhile
    const FontTable* fonts = nullptr;
    std::string ffmpegPath;
    std::string tempDir;     // the private temporary folder; the encoder's working folder
    std::string outputPath;  // absolute, ending in ".mp4"
    int pictureLimit = 0;
    std::string durationText;  // "HH:MM:SS.mmm"
    float videoSeconds = 0;    // the same length; music longer than it fades out when the album asks
    int mp3SampleRate = NO_SAMPLE_RATE;
    // Turns every distinct frame into what the encoder reads; null: raw yuv420p. Not owned.
    FrameEncoder* frameEncoder = nullptr;
};

// What a front end hears of a job. Every call comes from the job's thread;
// exactly one of job_done, job_stopped and job_failed ends a job.
class VideoJobObserver {
public:
    virtual ~VideoJobObserver() = default;
    // Picture n (1-based) of `pictureLimit` is about to be made.
    virtual void picture_started(int n, int pictureLimit) = 0;
    virtual void job_done(const std::string& outputPath) = 0;
    // With `written` the video up to the stop is at outputPath; without, no frame had been made.
    virtual void job_stopped(const std::string& outputPath, bool written) = 0;
    virtual void job_failed(const std::string& message) = 0;
    // An encoder was started for the job.
    virtual void encoder_started(pid_t /*pid*/, FrameInput /*input*/) {}
    // A picture was made without its own content (see the frame stream).
    virtual void picture_problem(const ImageItem& /*item*/, const Error& /*problem*/) {}
    // A failure the job handled by itself (the named pipe gave up), for the error report.
    virtual void problem_reported(const std::string& /*tag*/, const std::string& /*text*/) {}
};

class VideoJob {
public:
    // Checks the output path (a usage error when it names no file), stages
    // the inputs, then starts the job's thread. Fails with
    // LOGO_COPY_FAILED_MESSAGE when the logo cannot be read,
    // THREAD_START_FAILED_MESSAGE when no thread can be started.
    static Result<std::unique_ptr<VideoJob>> start(VideoJobSpec spec, VideoJobObserver& observer,
                                                   EncoderModeMemory& mode);

    // Stops a job that is still running and waits for its end.
    ~VideoJob();
    VideoJob(const VideoJob&) = delete;
    VideoJob& operator=(const VideoJob&) = delete;

    // The picture being made is finished if it can be within a moment (else
    // the video ends on the last whole frame), no further one is started, and
    // the encoder finalises what it has. Safe to call from a signal handler.
    void request_stop() noexcept { stop_.store(true); }

    // Blocks until the job has ended and its end has been reported.
    void wait();

    // Ends every job at once, from a signal handler: their encoders are
    // killed and the files they made removed. The program must then end.
    static void abandon_all() noexcept;

private:
    struct Attempt;

    VideoJob(VideoJobSpec spec, VideoJobObserver& observer, EncoderModeMemory& mode);
    void run();
    Attempt make_video();
    Attempt attempt(FrameInput input);
    Attempt stream_frames(EncoderLink& link);
    Attempt finished_file(const EncoderOutcome& outcome);
    EncoderArgs encoder_args() const;
    // The encoder's error output, valid UTF-8, naming the user's file instead of the partial one.
    std::string encoder_text(const EncoderOutcome& outcome) const;
    void report_end(const Attempt& attempt);

    VideoJobSpec spec_;
    VideoJobObserver& observer_;
    EncoderModeMemory& mode_;
    std::unique_ptr<JobStaging> staging_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace corvane
