/*
 * Runs the preview's playback loop on the player thread. Frames popped from a PreviewQueue are
 * shown through a PreviewDisplay at one per PREVIEW_FRAME_MS, and repeat entries just hold the
 * picture for one more frame time. When the queue runs dry, the music pauses while the producer
 * refills it. PreviewRunState's atomics tie the loop to the window and the producer, and
 * playerDone is cleared on entry and set only after every cleanup step.
 */
#include "video/preview_player.h"

#include <algorithm>

namespace corvane {

// Example: a frame that took 15 ms to show leaves 25 ms of sleep, and one that took 55 ms leaves
// 0, so a slow frame never gives a negative wait.
int preview_sleep_after_show(int showMs) { return std::max(0, PREVIEW_FRAME_MS - showMs); }

namespace {

bool running(const PreviewRunState& run) { return run.previewState.load() == PreviewState::Running; }

// Waits `steps` wait steps, ending early when the preview stops running.
void wait_steps(const PreviewRunState& run, PreviewDisplay& display, int steps) {
    for (int i = 0; i < steps && running(run); ++i) display.sleep_ms(PREVIEW_WAIT_STEP_MS);
}

}  // namespace

void preview_play(PreviewQueue& queue, PreviewRunState& run, PreviewDisplay& display,
                  const PreviewPlayback& playback) {
    run.playerDone.store(false);
    // Decided once per run; the blank picture then replaces the waiting picture each time frames
    // flow again.
    const bool blankWhilePlaying = playback.videoWidth <= PREVIEW_BLANK_MAX_VIDEO_WIDTH;

    wait_steps(run, display, playback.startWaitSteps);
    display.start_music();
    if (blankWhilePlaying) display.show_blank();

    while (running(run)) {
        // Read before taking: frames queued just before the producer ended must still be shown.
        const bool producerDone = run.producerDone.load();
        if (std::optional<PreviewFrame> frame = queue.pop()) {
            if (frame->is_repeat()) {
                display.sleep_ms(PREVIEW_FRAME_MS);
            } else {
                const int showMs = display.show_frame(frame->jpeg);
                frame.reset();
                if (int rest = preview_sleep_after_show(showMs); rest > 0) display.sleep_ms(rest);
            }
            continue;
        }
        // Reached only when the queue was empty after producerDone was already true, so no frame
        // of the producer can still be missing.
        if (producerDone) break;
        display.show_waiting();
        const bool musicWasPlaying = display.music_playing();
        if (musicWasPlaying) display.pause_music();
        wait_steps(run, display, playback.refillWaitSteps);
        if (musicWasPlaying) display.resume_music();
        if (blankWhilePlaying) display.show_blank();
    }

    // Closing here releases a producer still blocked in push, which otherwise could wait forever
    // for space.
    queue.close();
    if (display.music_playing()) display.stop_music();
    PreviewState expected = PreviewState::Running;
    // The exchange succeeds only if the window has not changed the state meanwhile, so the end
    // picture never appears over a closed preview.
    if (run.previewState.compare_exchange_strong(expected, PreviewState::Finished)) display.show_end();
    run.playerDone.store(true);
}

}  // namespace corvane
