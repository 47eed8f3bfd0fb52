/*
 * Runs previews one after another on a reusable session. start waits for the previous producer,
 * resets the queue, counters and run state, then runs produce on a new thread with the job copied
 * in. produce starts the player thread, streams the album's frames into the queue, waits for the
 * player and hands a report to onEnded. close only moves the state from Running to Closed.
 */
#include "engine/preview_session.h"

#include <system_error>

#include "image/frame.h"
#include "video/sequencer.h"
#include "video/video_length.h"

namespace corvane {

std::string preview_skipped_frames_message(int framesSkipped) {
    return std::string(PREVIEW_OUT_OF_MEMORY_MESSAGE) + "\n\n预览时有 " + std::to_string(framesSkipped) +
           " 帧画面因内存不足而被跳过。";
}

// Yields nothing when the logo check passes. Otherwise the error's kind picks the caption and its
// message becomes the text.
std::optional<PreviewRefusal> check_preview_logo(const ProjectSettings& settings, std::optional<PreviewLogo>& logo) {
    Status checked = logo_check(settings, true, logo);
    if (checked) return std::nullopt;
    return PreviewRefusal{logo_message_caption(checked.error().kind), checked.message()};
}

PreviewSession::PreviewSession(std::size_t queueBytes) : queue_(queueBytes) {
    sinks_.queue = &queue_;
    sinks_.previewState = &run_.previewState;
}

PreviewSession::~PreviewSession() {
    close();
    join();
}

void PreviewSession::join() {
    if (producer_.joinable()) producer_.join();
}

void PreviewSession::close() {
    int expected = PREVIEW_RUNNING;
    run_.previewState.compare_exchange_strong(expected, PREVIEW_CLOSED);
}

Status PreviewSession::start(const PreviewJob& job, PreviewScreen& screen, RunEnded onEnded) {
    // Joining first is required: assigning a new thread to producer_ while it still holds a
    // joinable one calls std::terminate.
    join();
    Result<LoopCount> extent = stream_extent(*job.album);
    if (!extent) return extent.error();
    queue_.open();
    sinks_.clear_repeat_marker();
    sinks_.framesSkipped = 0;
    run_.producerDone = false;
    run_.playerDone = false;
    // Everything is reset before the thread starts, since the producer's stop test reads the state
    // immediately.
    run_.previewState = PREVIEW_RUNNING;
    busy_ = true;
    try {
        producer_ = std::thread(&PreviewSession::produce, this, job, extent->pictures, std::ref(screen),
                                std::move(onEnded));
    } catch (const std::system_error&) {
        run_.previewState = PREVIEW_CLOSED;
        busy_ = false;
        return Error{.kind = ErrorKind::ThreadStart, .message = THREAD_START_FAILED_MESSAGE};
    }
    return Status::success();
}

void PreviewSession::produce(PreviewJob job, int pictureLimit, PreviewScreen& screen, RunEnded onEnded) {
    const ProjectSettings& settings = job.album->settings;
    std::thread player;
    try {
        player = std::thread([this, &screen, playback = PreviewPlayback{job.waits, settings.videoWidth}] {
            preview_play(queue_, run_, screen, playback);
        });
    } catch (const std::system_error&) {
        // Without a player nothing would ever be shown: the run ends at once.
        run_.previewState = PREVIEW_CLOSED;
        // With no player the state is Closed, so the sequencer's stop test asks it to stop
        // straight away, and the report says the run did not finish.
        run_.playerDone = true;
    }

    FrameOutput output;
    output.newFrameSink = &preview_sink_new;
    output.repeatFrameSink = &preview_sink_repeat;
    output.sinkHandle = &sinks_;
    output.runMode = RunMode::Preview;
    std::optional<Frame> logo;
    if (job.logo && job.logo->image) {
        if (Result<Frame> converted = frame_from_wand(job.logo->image.get())) logo = std::move(*converted);
    }
    if (logo) {
        output.previewLogo = &*logo;
        output.previewLogoX = job.logo->x;
        output.previewLogoY = job.logo->y;
    }
    FrameStream stream;
    stream.settings = &settings;
    stream.fonts = job.fonts;
    stream.output = &output;
    StreamControl control;
    control.limit = pictureLimit;
    control.stopRequested = [this] { return run_.previewState.load() != PREVIEW_RUNNING; };
    (void)sequence_album(stream, job.album->pictures, control);

    // The sequencer's result is dropped. producerDone is set before joining the player, and busy_
    // is cleared before onEnded, so the callback already sees busy() as false.
    run_.producerDone = true;
    if (player.joinable()) player.join();
    PreviewRunReport report;
    report.finished = run_.previewState.load() == PREVIEW_FINISHED;
    report.framesSkipped = sinks_.framesSkipped;
    busy_ = false;
    if (onEnded) onEnded(report);
}

}  // namespace corvane
