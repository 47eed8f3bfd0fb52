/*
 * Runs a preview on two threads around one Threads block that holds copies of the album and fonts,
 * the byte-bounded queue and the shared run state. start_preview builds it and starts produce on a
 * producer thread. produce starts the player thread, makes the frames through sequence_album into
 * the queue by way of the sink context, joins the player and then tells the observer how the run
 * ended. PreviewRun is the front end's handle: close stops the run, and its destructor closes the
 * run and joins the producer.
 */
#include "engine/preview.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "image/frame.h"
#include "image/logo.h"
#include "support/thread.h"
#include "video/preview_player.h"
#include "video/preview_queue.h"
#include "video/sequencer.h"

namespace corvane {

// Fewer cores give longer waits, counted in half-second steps. One core waits 10 steps (5 s)
// before the first frame and 18 after each time the queue runs dry. Five or more cores, and a
// count of zero or less, fall to {2, 4}.
PreviewWaits preview_waits(int processors) {
    switch (processors) {
        case 1: return {10, 18};
        case 2: return {8, 14};
        case 3: return {6, 10};
        case 4: return {4, 6};
        default: return {2, 4};
    }
}

PreviewRect preview_picture_rect(int cw, int ch, int pw, int ph) {
    const int freeWidth = cw - 2 * PREVIEW_BORDER;
    const int freeHeight = ch - 2 * PREVIEW_BORDER;
    int width = pw;
    int height = ph;
    // The picture shrinks only when a side overflows, and it uses the smaller scale factor so that
    // both sides fit. Example: a 400 x 300 client area leaves 384 x 284, and an 800 x 600 picture
    // gets ratio min(0.48, 0.4733) = 0.4733, so it becomes 379 x 284.
    if (pw > freeWidth || ph > freeHeight) {
        const float ratio = std::min(static_cast<float>(freeWidth) / static_cast<float>(pw),
                                     static_cast<float>(freeHeight) / static_cast<float>(ph));
        width = static_cast<int>(static_cast<float>(pw) * ratio + 0.5f);
        height = static_cast<int>(static_cast<float>(ph) * ratio + 0.5f);
    }
    // The picture is centred in the free area, then shifted by the border. For 379 x 284 in 384 x
    // 284 this gives x = 2 + 8 = 10 and y = 0 + 8 = 8.
    return {(freeWidth - width) / 2 + PREVIEW_BORDER, (freeHeight - height) / 2 + PREVIEW_BORDER, width, height};
}

PreviewRect preview_frame_rect(const PreviewRect& picture) {
    // Grows the picture's rectangle by one pixel on every side, so {10, 8, 379, 284} becomes {9,
    // 7, 381, 286}.
    return {picture.x - 1, picture.y - 1, picture.width + 2, picture.height + 2};
}

std::string preview_skipped_frames_message(int framesSkipped) {
    return std::string(translated(PREVIEW_OUT_OF_MEMORY_MESSAGE)) + "\n\n" +
           translated_with(N_("预览时有 %s 帧画面因内存不足而被跳过。"), std::to_string(framesSkipped));
}

// Everything a run's two threads share. The producer thread owns the player
// thread: it starts it, makes the frames, then waits for it before the end is told.
struct PreviewRun::Threads {
    Threads(const Album& album, const FontTable& fonts, const VideoPlan& plan, PreviewDisplay& display,
            PreviewObserver& observer, const PreviewWaits& waits, std::size_t queueBytes)
        : album(album),
          fonts(fonts),
          pictureLimit(plan.pictureLimit),
          display(display),
          observer(observer),
          playback{waits.startSteps, waits.refillSteps, album.settings.videoWidth},
          queue(queueBytes) {
        // These pointers aim into this same object, so they hold only while it stays at one
        // address, which the unique_ptr owning it keeps.
        sinks.queue = &queue;
        sinks.previewState = &run.previewState;
    }

    void produce();
    Status make_frames();

    const Album album;
    const FontTable fonts;
    const int pictureLimit;
    PreviewDisplay& display;
    PreviewObserver& observer;
    const PreviewPlayback playback;
    std::optional<PreviewLogo> logo;
    PreviewQueue queue;
    PreviewRunState run;
    PreviewSinkContext sinks;
    std::atomic<bool> ended{false};
    std::thread producer;
};

void PreviewRun::Threads::produce() {
    Result<std::thread> player = start_thread([this] { preview_play(queue, run, display, playback); });
    if (!player) {
        // Without a player nothing would ever be shown: the run ends at once.
        run.previewState = PreviewState::Closed;
        run.producerDone = true;
        ended = true;
        observer.preview_ended(PreviewEnd{player.error()});
        return;
    }
    Status outcome = make_frames();
    if (!outcome) {
        // A frame that cannot be made ends the preview: the player stops and
        // the frames already queued are dropped.
        run.previewState = PreviewState::Closed;
        queue.close();
    }
    // producerDone is set before the join, and the state is read only after it, so the state read
    // is the one the player left.
    run.producerDone = true;
    player->join();
    const bool finished = run.previewState.load() == PreviewState::Finished;
    // Set before the observer hears of the end, so that it finds the run ended.
    ended = true;
    observer.preview_ended(PreviewEnd{std::move(outcome), finished, sinks.framesSkipped});
}

Status PreviewRun::Threads::make_frames() {
    FrameOutput output;
    output.newFrameSink = preview_sink_new;
    output.repeatFrameSink = preview_sink_repeat;
    output.sinkHandle = &sinks;
    output.runMode = RunMode::Preview;
    std::optional<Frame> logoFrame;
    if (logo) {
        // A logo that cannot be converted is left out of the preview, as one that cannot be decoded.
        if (Result<Frame> frame = frame_from_wand(logo->image.get())) {
            logoFrame.emplace(std::move(frame).value());
            // output keeps a pointer to logoFrame, which lives on this stack frame until
            // sequence_album has returned.
            output.previewLogo = &*logoFrame;
            output.previewLogoX = logo->x;
            output.previewLogoY = logo->y;
        }
    }
    FrameStream stream;
    stream.settings = &album.settings;
    stream.fonts = &fonts;
    stream.output = &output;
    stream.onProblem = [this](const ImageItem& item, const Error& problem) { observer.picture_problem(item, problem); };
    StreamControl control;
    control.limit = pictureLimit;
    control.stopRequested = [this] { return run.previewState.load() != PreviewState::Running; };
    control.onPicture = [this](int n) { observer.picture_started(n, pictureLimit); };

    // An error from the sequencer passes through unchanged. Any end other than Finished comes from
    // the stop test and becomes a Stopped error, on which produce() closes the queue as it does
    // for any failure.
    Result<StreamEnd> end = sequence_album(stream, album.pictures, control);
    if (!end) return end.error();
    if (*end != StreamEnd::Finished) return Error{ErrorKind::Stopped, "the preview was closed"};
    return Status::success();
}

PreviewRun::PreviewRun(std::unique_ptr<Threads> threads) : threads_(std::move(threads)) {}

PreviewRun::~PreviewRun() {
    close();
    if (threads_->producer.joinable()) threads_->producer.join();
}

void PreviewRun::close() {
    PreviewState running = PreviewState::Running;
    // Only Running turns into Closed, so a Finished run still reports finished. The queue is
    // closed either way.
    threads_->run.previewState.compare_exchange_strong(running, PreviewState::Closed);
    threads_->queue.close();
}

bool PreviewRun::playing() const { return threads_->run.previewState.load() == PreviewState::Running; }

bool PreviewRun::ended() const { return threads_->ended.load(); }

std::size_t PreviewRun::queued_bytes() const { return threads_->queue.bytes_held(); }

Result<std::unique_ptr<PreviewRun>> start_preview(const Album& album, const FontTable& fonts, const VideoPlan& plan,
                                                  PreviewDisplay& display, PreviewObserver& observer,
                                                  const PreviewWaits& waits) {
    return start_preview(album, fonts, plan, display, observer, waits, PREVIEW_QUEUE_DEFAULT_BYTES);
}

Result<std::unique_ptr<PreviewRun>> start_preview(const Album& album, const FontTable& fonts, const VideoPlan& plan,
                                                  PreviewDisplay& display, PreviewObserver& observer,
                                                  const PreviewWaits& waits, std::size_t queueBytes) {
    auto threads = std::make_unique<PreviewRun::Threads>(album, fonts, plan, display, observer, waits, queueBytes);
    // The pre-flight passed: a logo that fails to decode now is left out of the preview.
    (void)logo_check(threads->album.settings, true, threads->logo);
    // The queue is opened and the state set to Running before the producer starts; otherwise the
    // stop test would end the run at once.
    threads->queue.open();
    threads->run.previewState = PreviewState::Running;
    PreviewRun::Threads& shared = *threads;
    std::unique_ptr<PreviewRun> run(new PreviewRun(std::move(threads)));
    Result<std::thread> producer = start_thread(&PreviewRun::Threads::produce, &shared);
    if (!producer) {
        // No thread ran, so the observer is never called and ended() stays false. Dropping the
        // returned run finds no joinable producer.
        shared.run.previewState = PreviewState::Closed;
        return producer.error();
    }
    shared.producer = std::move(producer).value();
    return run;
}

}  // namespace corvane
