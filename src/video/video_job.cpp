/*
 * Runs one video export on its own thread. start checks the output, prepares the job's staging
 * with the logo copy and music links, then launches run, which makes the video, publishes the
 * staged file and reports to the observer. make_video tries the encoder on a named pipe and falls
 * back to standard input through EncoderModeMemory when the pipe fails. Each attempt connects the
 * encoder, streams the album's frames through a FrameWriter and maps the outcome to an Attempt
 * end. stop_ is polled throughout and decides between the done, stopped and nothing-made reports.
 */
#include "video/video_job.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <vector>

#include "support/encoding.h"
#include "support/language.h"
#include "support/text.h"
#include "support/thread.h"
#include "video/frame_encoders.h"
#include "video/mp4_check.h"
#include "video/output_name.h"
#include "video/sequencer.h"
#include "video/video_length.h"

namespace corvane {

static_assert(std::atomic<bool>::is_always_lock_free, "request_stop must be usable in a signal handler");

namespace {

constexpr const char* TAG_NAMED_PIPE_RUNNER = "thread_run_ffmpeg_by_named_pipe";

constexpr const char* ENCODER_FAILED_FORMAT =
    N_("生成视频时发生错误：\n\n%s\n\n解决方案有：\n\n1. 点击【生成视频】按钮时，将视频保存到D盘或E盘。\n"
       "2. 以【管理员身份】运行本软件。\n\n如果问题依然存在，请进入官网联系我们的客服。");
constexpr const char* ENCODER_SILENT_MESSAGE =
    N_("生成视频时发生错误，可能是电脑当前可用内存不足造成的。\n\n"
       "可以通过关闭部分其他软件窗口释放内存来解决这个问题，也可以进入官网联系我们的客服。");

}  // namespace

// A text that is empty after trimming trailing whitespace selects the message without details;
// otherwise the text is formatted into ENCODER_FAILED_FORMAT.
std::string encoder_failure_message(const std::string& errorText) {
    const std::string text(trim_right(valid_utf8(errorText)));
    if (text.empty()) return translated(ENCODER_SILENT_MESSAGE);
    return translated_with(ENCODER_FAILED_FORMAT, text);
}

// The result of one encoder run; make_video decides on retrying from it and report_end maps it to
// observer calls.
struct VideoJob::Attempt {
    enum class End {
        Encoded,      // the encoder finished a complete file
        PipeFailed,   // the named pipe did not work: try again on standard input
        NothingMade,  // stopped before the first frame
        Failed,
    };
    End end = End::Failed;
    std::string text;  // PipeFailed: the report; Failed: the message
};

VideoJob::VideoJob(VideoJobSpec spec, VideoJobObserver& observer, EncoderModeMemory& mode)
    : spec_(std::move(spec)), observer_(observer), mode_(mode) {}

// Every failure before the thread starts returns the error and destroys the partly built job; its
// destructor then finds no joinable thread.
Result<std::unique_ptr<VideoJob>> VideoJob::start(VideoJobSpec spec, VideoJobObserver& observer,
                                                  EncoderModeMemory& mode) {
    if (Status output = check_video_output(spec.outputPath); !output) return output.error();
    std::unique_ptr<VideoJob> job(new VideoJob(std::move(spec), observer, mode));
    Result<std::unique_ptr<JobStaging>> staging = JobStaging::create(job->spec_.tempDir, job->spec_.outputPath);
    // The staging error keeps its kind and errno but its text is wrapped in the encoder failure
    // message.
    if (!staging) return Error{staging.error().kind, encoder_failure_message(staging.message()), staging.error().sysErrno};
    job->staging_ = std::move(staging).value();

    const ProjectSettings& settings = job->spec_.album->settings;
    if (settings.logoOn && !settings.logoPath.empty()) {
        if (Status copied = job->staging_->copy_logo(settings.logoPath); !copied) return copied.error();
    }
    const MusicList& music = job->spec_.album->music;
    if (settings.musicOn && music.size() > 0) {
        if (Status linked = job->staging_->link_music(music.paths); !linked) return linked.error();
    }
    // The thread starts last, so run only ever sees fully prepared staging and spec.
    Result<std::thread> thread = start_thread(&VideoJob::run, job.get());
    if (!thread) return thread.error();
    job->thread_ = std::move(thread).value();
    return job;
}

// Stopping and joining here keeps run from outliving the members it uses.
VideoJob::~VideoJob() {
    request_stop();
    wait();
}

void VideoJob::wait() {
    if (thread_.joinable()) thread_.join();
}

void VideoJob::abandon_all() noexcept { run_exit_cleanup(); }

void VideoJob::run() {
    const Attempt attempt = make_video();
    Attempt end = attempt;
    // Only a fully encoded file is published; a failed publish turns the end into Failed with the
    // encoder-style message.
    if (attempt.end == Attempt::End::Encoded) {
        if (Status published = staging_->publish(); !published) end = {Attempt::End::Failed, encoder_failure_message(published.message())};
    }
    // The staging is released before the observer hears how the job ended.
    staging_.reset();
    report_end(end);
}

VideoJob::Attempt VideoJob::make_video() {
    for (;;) {
        if (mode_.use_stdin_mode()) return attempt(FrameInput::StandardInput);
        // After a pipe failure the remembered mode is switched to standard input and the loop
        // tries again.
        Attempt named = attempt(FrameInput::NamedPipe);
        if (named.end != Attempt::End::PipeFailed) return named;
        // A stopped job is not made again; no frame had reached the encoder.
        if (stop_.load()) return {Attempt::End::NothingMade, {}};
        observer_.problem_reported(TAG_NAMED_PIPE_RUNNER, named.text);
        mode_.switch_to_stdin_mode();
    }
}

void VideoJob::report_end(const Attempt& attempt) {
    const std::string& output = spec_.outputPath;
    switch (attempt.end) {
        case Attempt::End::Encoded:
            // A complete file with stop_ set is reported as stopped with true, unlike NothingMade,
            // which passes false.
            if (stop_.load())
                observer_.job_stopped(output, true);
            else
                observer_.job_done(output);
            return;
        case Attempt::End::NothingMade: observer_.job_stopped(output, false); return;
        case Attempt::End::PipeFailed:  // make_video never returns it
        case Attempt::End::Failed: observer_.job_failed(attempt.text); return;
    }
}

EncoderArgs VideoJob::encoder_args() const {
    const ProjectSettings& settings = spec_.album->settings;
    EncoderArgs args;
    args.musicNames = staging_->music_names();
    const std::vector<int>& rates = spec_.album->music.musicSampleRates;
    // Finds the first neighbouring pair with different rates: {44100, 44100, 48000} gives true,
    // while an empty or one-entry list gives false.
    args.musicRatesDiffer = std::adjacent_find(rates.begin(), rates.end(), std::not_equal_to<>()) != rates.end();
    args.sampleRate = encoder_sample_rate(spec_.mp3SampleRate);
    // The fade is computed only when there is music to fade, from the music's length and the
    // video's seconds.
    if (settings.musicFadeOut && !args.musicNames.empty()) {
        const MusicFade fade = music_fade_out(music_length(spec_.album->music), spec_.videoSeconds);
        args.fadeOutStart = fade.start;
        args.fadeOutSeconds = fade.seconds;
    }
    args.width = settings.videoWidth;
    args.height = settings.videoHeight;
    args.durationText = spec_.durationText;
    args.logoName = staging_->logo_name();
    args.logoLocation = settings.logoPosition;
    // The encoder writes to the staging's partial file; publish moves it to the chosen output
    // later.
    args.outputPath = staging_->partial_path();
    return args;
}

std::string VideoJob::encoder_text(const EncoderOutcome& outcome) const {
    std::string text = valid_utf8(outcome.errorText);
    const std::string& partial = staging_->partial_path();
    // Each match is replaced by the user's output path, and the search resumes after the inserted
    // text, so an output path containing the partial path is not replaced again.
    for (std::size_t at = 0; (at = text.find(partial, at)) != std::string::npos; at += spec_.outputPath.size())
        text.replace(at, partial.size(), spec_.outputPath);
    return text;
}

VideoJob::Attempt VideoJob::attempt(FrameInput input) {
    using End = Attempt::End;
    EncoderLaunch launch;
    launch.ffmpegPath = spec_.ffmpegPath;
    launch.args = encoder_args();
    launch.stop = &stop_;
    launch.onStarted = [this](pid_t pid, FrameInput started) { observer_.encoder_started(pid, started); };
    launch.onReport = [this](const std::string& tag, const std::string& text) { observer_.problem_reported(tag, text); };
    EncoderLink link = connect_encoder(launch, *staging_, input);
    switch (link.end) {
        // Only Connected reaches the frames; a stop during connection means no frame was made.
        case EncoderLink::End::Connected: return stream_frames(link);
        case EncoderLink::End::PipeFailed: return {End::PipeFailed, link.text};
        case EncoderLink::End::Stopped: return {End::NothingMade, {}};
        case EncoderLink::End::Failed: break;
    }
    return {End::Failed, link.text};
}

VideoJob::Attempt VideoJob::stream_frames(EncoderLink& link) {
    using End = Attempt::End;
    EncoderRunner& runner = *link.runner;
    // The writer takes over the frame channel and also watches stop_.
    FrameWriter writer(std::move(link.frames), stop_);
    Yuv420FrameEncoder raw;
    // Without an encoder in the spec, the local raw YUV420 encoder is used; it lives on the stack
    // for the whole stream.
    const FrameOutput output = writer.output(spec_.frameEncoder ? spec_.frameEncoder : &raw);
    FrameStream stream;
    stream.settings = &spec_.album->settings;
    stream.fonts = spec_.fonts;
    stream.output = &output;
    stream.onProblem = [this](const ImageItem& item, const Error& problem) {
        observer_.picture_problem(item, problem);
    };
    StreamControl control;
    control.limit = spec_.pictureLimit;
    control.stopRequested = [this] { return stop_.load(); };
    control.onPicture = [this](int n) { observer_.picture_started(n, spec_.pictureLimit); };

    Result<StreamEnd> streamed = sequence_album(stream, spec_.album->pictures, control);
    // Closed before waiting on the encoder, so that the encoder sees the end of its input.
    writer.close();
    if (!streamed) {
        // The album cannot be drawn: the encoder must not finalise a video that lacks it.
        runner.kill();
        runner.wait();
        return {End::Failed, streamed.message()};
    }
    const EncoderOutcome& outcome = runner.wait();
    // Without a frame the encoder may still finish an empty file: nothing was made.
    if (stop_.load() && writer.frames() == 0) return {End::NothingMade, {}};
    if (outcome.status.success()) return finished_file(outcome);
    const std::string text = encoder_text(outcome);
    // A named-pipe failure leads to a retry on standard input only when the job was not stopped;
    // an empty text becomes UNKNOWN_ERROR_TEXT so that the report is never blank.
    if (link.input == FrameInput::NamedPipe && !stop_.load())
        return {End::PipeFailed, text.empty() ? translated(UNKNOWN_ERROR_TEXT) : text};
    return {End::Failed, encoder_failure_message(text)};
}

VideoJob::Attempt VideoJob::finished_file(const EncoderOutcome& outcome) {
    // An encoder can succeed without having written the end of the file (a full disk).
    if (Status complete = check_mp4_complete(staging_->partial_path()); !complete) {
        const std::string text = encoder_text(outcome);
        // The encoder's own text is preferred, and the completeness check's message is used only
        // when the encoder printed nothing.
        return {Attempt::End::Failed, encoder_failure_message(text.empty() ? complete.message() : text)};
    }
    return {Attempt::End::Encoded, {}};
}

}  // namespace corvane
