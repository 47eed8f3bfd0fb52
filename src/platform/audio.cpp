/*
 * Plays music through SDL_mixer. Output opens the audio subsystem and the mixer on first use and
 * owns the loaded music. Because the finished hook is process-wide, the handler of the latest play
 * waits in shared variables under a mutex with its playback number. play arms that handler before
 * starting, and close disarms it before halting, so a halt never reports a finish.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>
#include <utility>

namespace corvane {

namespace {

// The mixer has one music stream and one finished hook for the whole
// process; the handler armed by the latest play waits here for it.
std::mutex armedMutex;
AudioDevice::FinishedHandler armedHandler;
std::uint64_t armedPlayback = 0;

// Runs on the mixer's thread, also from inside Mix_HaltMusic: takes the armed
// handler, if any, and calls it outside the lock.
void music_finished() {
    AudioDevice::FinishedHandler handler;
    std::uint64_t playback = 0;
    {
        std::lock_guard lock(armedMutex);
        // Emptying the slot makes each armed handler run at most once.
        handler = std::exchange(armedHandler, nullptr);
        playback = armedPlayback;
    }
    // Called outside the lock so the handler cannot deadlock with arm or disarm running on another
    // thread.
    if (handler) handler(playback);
}

void arm(AudioDevice::FinishedHandler handler, std::uint64_t playback) {
    std::lock_guard lock(armedMutex);
    armedHandler = std::move(handler);
    armedPlayback = playback;
}

void disarm() { arm(nullptr, 0); }

Error mixer_error(const char* what) {
    return Error{.message = std::string(what) + ": " + Mix_GetError()};
}

void free_music(Mix_Music* music) { Mix_FreeMusic(music); }

}  // namespace

struct AudioDevice::Output {
    bool outputOpen = false;
    std::unique_ptr<Mix_Music, decltype(&free_music)> music{nullptr, &free_music};

    // The music is freed before the mixer closes; the mixer and SDL audio are shut down only if
    // ensure_output had opened them.
    ~Output() {
        music.reset();
        if (outputOpen) {
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    Status ensure_output() {
        if (outputOpen) return Status::success();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return Error{.message = std::string("no sound output: ") + SDL_GetError()};
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            Status failed = mixer_error("no sound output");
            // Both are shut down again on failure, so the next open starts from scratch.
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return failed;
        }
        Mix_HookMusicFinished(&music_finished);
        outputOpen = true;
        return Status::success();
    }
};

AudioDevice::AudioDevice() : output_(std::make_unique<Output>()) {}

AudioDevice::~AudioDevice() { close(); }

Status AudioDevice::open(const std::string& path) {
    close();
    if (Status ready = output_->ensure_output(); !ready) return ready;
    output_->music.reset(Mix_LoadMUS(path.c_str()));
    if (!output_->music) return mixer_error("cannot open the music file");
    return Status::success();
}

Status AudioDevice::play(FinishedHandler onFinished) {
    if (!output_->music) return Error{.message = "no music file is open"};
    // The number grows before arming so the handler gets this playback's number; arming comes
    // before Mix_PlayMusic so a file that ends at once still finds it.
    ++playback_;
    arm(std::move(onFinished), playback_);
    if (Mix_PlayMusic(output_->music.get(), 1) != 0) {
        disarm();
        return mixer_error("cannot play the music file");
    }
    return Status::success();
}

void AudioDevice::pause() {
    if (output_->music) Mix_PauseMusic();
}

void AudioDevice::resume() {
    if (output_->music) Mix_ResumeMusic();
}

void AudioDevice::close() {
    // Raised even when nothing is open, so a notice already on its way carries an outdated number.
    ++playback_;
    if (!output_->music) return;
    disarm();
    Mix_HaltMusic();
    output_->music.reset();
}

bool AudioDevice::is_open() const { return static_cast<bool>(output_->music); }

bool AudioDevice::is_paused() const { return output_->music && Mix_PausedMusic() == 1; }

}  // namespace corvane
