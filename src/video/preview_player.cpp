#include "video/preview_player.h"

#include <algorithm>

namespace corvane {

PreviewWaits preview_waits(int processors) {
    switch (processors) {
        case 1: return {10, 18};
        case 2: return {8, 14};
        case 3: return {6, 10};
        case 4: return {4, 6};
        default: return {2, 4};
    }
}

int preview_sleep_after_show(int showMs) { return std::max(0, PREVIEW_FRAME_MS - showMs); }

PreviewRect preview_picture_rect(int cw, int ch, int pw, int ph) {
    const int freeWidth = cw - 2 * PREVIEW_BORDER;
    const int freeHeight = ch - 2 * PREVIEW_BORDER;
    int width = pw;
    int height = ph;
    if (pw > freeWidth || ph > freeHeight) {
        const float ratio = std::min(static_cast<float>(freeWidth) / static_cast<float>(pw),
                                     static_cast<float>(freeHeight) / static_cast<float>(ph));
        width = static_cast<int>(static_cast<float>(pw) * ratio + 0.5f);
        height = static_cast<int>(static_cast<float>(ph) * ratio + 0.5f);
    }
    return {(freeWidth - width) / 2 + PREVIEW_BORDER, (freeHeight - height) / 2 + PREVIEW_BORDER, width, height};
}

PreviewRect preview_frame_rect(const PreviewRect& picture) {
    return {picture.x - 1, picture.y - 1, picture.width + 2, picture.height + 2};
}

namespace {

bool running(const PreviewRunState& run) { return run.previewState.load() == PREVIEW_RUNNING; }

// Waits `steps` wait steps, ending early when the preview stops running.
void wait_steps(const PreviewRunState& run, PreviewScreen& screen, int steps) {
    for (int i = 0; i < steps && running(run); ++i) screen.sleep_ms(PREVIEW_WAIT_STEP_MS);
}

}  // namespace

void preview_play(PreviewQueue& queue, PreviewRunState& run, PreviewScreen& screen,
                  const PreviewPlayback& playback) {
    run.playerDone.store(false);
    const bool blankWhilePlaying = playback.videoWidth <= PREVIEW_BLANK_MAX_VIDEO_WIDTH;

    wait_steps(run, screen, playback.waits.startSteps);
    screen.start_music();
    if (blankWhilePlaying) screen.show_blank();

    while (running(run)) {
        // Read before taking: frames queued just before the producer ended must still be shown.
        const bool producerDone = run.producerDone.load();
        if (std::optional<PreviewFrame> frame = queue.pop()) {
            if (frame->is_repeat()) {
                screen.sleep_ms(PREVIEW_FRAME_MS);
            } else {
                const int showMs = screen.show_frame(frame->jpeg);
                frame.reset();
                if (int rest = preview_sleep_after_show(showMs); rest > 0) screen.sleep_ms(rest);
            }
            continue;
        }
        if (producerDone) break;
        screen.show_waiting();
        const bool musicWasPlaying = screen.music_playing();
        if (musicWasPlaying) screen.pause_music();
        wait_steps(run, screen, playback.waits.refillSteps);
        if (musicWasPlaying) screen.resume_music();
        if (blankWhilePlaying) screen.show_blank();
    }

    queue.close();
    if (screen.music_playing()) screen.stop_music();
    int expected = PREVIEW_RUNNING;
    if (run.previewState.compare_exchange_strong(expected, PREVIEW_FINISHED)) screen.show_end();
    run.playerDone.store(true);
}

}  // namespace corvane
