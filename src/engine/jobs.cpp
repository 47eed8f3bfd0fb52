#include "engine/jobs.h"

#include <cstdio>
#include <system_error>

#include "image/frame.h"
#include "video/encoder_runner.h"
#include "video/sequencer.h"

namespace corvane {

VideoRun::VideoRun(const Session& session, std::string outputPath)
    : album_(session.album), fonts_(session.fonts), outputPath_(std::move(outputPath)) {}

VideoRun::~VideoRun() = default;  // the job's own destructor stops and waits

void VideoRun::request_stop() noexcept { job_->request_stop(); }

void VideoRun::wait() { job_->wait(); }

void VideoRun::abandon_all() noexcept { VideoJob::abandon_all(); }

std::string picture_progress_text(int n, int pictureLimit) {
    char text[128];
    std::snprintf(text, sizeof text, "共 %d 张图片，正在处理第 %d 张。", pictureLimit, n);
    return text;
}

Result<std::unique_ptr<VideoRun>> start_video(Session& session, const VideoPlan& plan, const std::string& outputPath,
                                              VideoJobObserver& observer) {
    std::unique_ptr<VideoRun> run(new VideoRun(session, outputPath));
    VideoJobSpec spec;
    spec.album = &run->album_;
    spec.fonts = &run->fonts_;
    spec.ffmpegPath = session.paths.ffmpegPath;
    spec.tempDir = session.paths.tempDir;
    spec.outputPath = outputPath;
    spec.pictureLimit = plan.pictureLimit;
    spec.durationText = plan.durationText;
    spec.videoSeconds = plan.seconds;
    spec.mp3SampleRate = plan.mp3SampleRate;
    Result<std::unique_ptr<VideoJob>> job = VideoJob::start(std::move(spec), observer, session.encoderMode);
    if (!job) return job.error();
    run->job_ = std::move(job).value();
    return run;
}

PreviewRun::PreviewRun(const Session& session, const VideoPlan& plan, PreviewObserver& observer,
                       std::size_t queueBytes)
    : album_(session.album),
      fonts_(session.fonts),
      pictureLimit_(plan.pictureLimit),
      observer_(observer),
      queue_(queueBytes) {
    sinks_.queue = &queue_;
    sinks_.previewState = &state_;
}

PreviewRun::~PreviewRun() {
    close();
    if (producer_.joinable()) producer_.join();
}

void PreviewRun::close() {
    int running = PREVIEW_RUNNING;
    state_.compare_exchange_strong(running, PREVIEW_CLOSED);
    queue_.close();
}

void PreviewRun::produce() {
    FrameOutput output;
    output.newFrameSink = preview_sink_new;
    output.repeatFrameSink = preview_sink_repeat;
    output.sinkHandle = &sinks_;
    output.runMode = RunMode::Preview;
    std::optional<Frame> logoFrame;
    if (logo_) {
        // A logo that cannot be converted is left out of the preview, as one that cannot be decoded.
        if (Result<Frame> frame = frame_from_wand(logo_->image.get())) {
            logoFrame.emplace(std::move(frame).value());
            output.previewLogo = &*logoFrame;
            output.previewLogoX = logo_->x;
            output.previewLogoY = logo_->y;
        }
    }
    FrameStream stream;
    stream.settings = &album_.settings;
    stream.fonts = &fonts_;
    stream.output = &output;
    stream.onProblem = [this](const ImageItem& item, const Error& problem) { observer_.picture_problem(item, problem); };
    StreamControl control;
    control.limit = pictureLimit_;
    control.stopRequested = [this] { return state_.load() != PREVIEW_RUNNING; };
    control.onPicture = [this](int n) { observer_.picture_started(n, pictureLimit_); };

    Result<StreamEnd> end = sequence_album(stream, album_.pictures, control);
    producerDone_.store(true);
    if (!end)
        observer_.production_ended(end.error());
    else if (*end != StreamEnd::Finished)
        observer_.production_ended(Error{ErrorKind::Stopped, "the preview was closed"});
    else
        observer_.production_ended(Status::success());
}

Result<std::unique_ptr<PreviewRun>> start_preview(const Session& session, const VideoPlan& plan,
                                                  PreviewObserver& observer, std::size_t queueBytes) {
    std::unique_ptr<PreviewRun> run(new PreviewRun(session, plan, observer, queueBytes));
    // The pre-flight passed: a logo that fails to decode now is left out of the preview.
    (void)logo_check(run->album_.settings, true, run->logo_);
    run->sinks_.clear_repeat_marker();
    run->queue_.open();
    try {
        run->producer_ = std::thread(&PreviewRun::produce, run.get());
    } catch (const std::system_error& failure) {
        return Error{ErrorKind::ThreadStart, THREAD_START_FAILED_MESSAGE, failure.code().value()};
    }
    return run;
}

}  // namespace corvane
