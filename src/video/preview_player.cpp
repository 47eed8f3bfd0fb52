#include "video/preview_player.h"

#include <algorithm>

namespace corvane {

int preview_sleep_after_show(int showMs) { return std::max(0, PREVIEW_FRAME_MS - showMs); }

namespace {

bool running(const PreviewRunState& run) { return run.previewState.load() == PreviewState::Running; }

// Waits `steps` wait steps, ending early when the preview stops running.
void wait_steps(const PreviewRunState& run, PreviewScreen& screen, int steps) {
    for (int i = 0; i < steps && running(run); ++i) screen.sleep_ms(PREVIEW_WAIT_STEP_MS);
}

}  // namespace

void preview_play(PreviewQueue& queue, PreviewRunState& run, PreviewScreen& screen,
                  const PreviewPlayback& playback) {
    run.playerDone.store(false);
    const bool blankWhilePlaying = playback.videoWidth <= PREVIEW_BLANK_MAX_VIDEO_WIDTH;

    wait_steps(run, screen, playback.startWaitSteps);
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
        wait_steps(run, screen, playback.refillWaitSteps);
        if (musicWasPlaying) screen.resume_music();
        if (blankWhilePlaying) screen.show_blank();
    }

    queue.close();
    if (screen.music_playing()) screen.stop_music();
    PreviewState expected = PreviewState::Running;
    if (run.previewState.compare_exchange_strong(expected, PreviewState::Finished)) screen.show_end();
    run.playerDone.store(true);
}

}  // namespace corvane
