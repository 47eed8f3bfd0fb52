#pragma once
// What the preview's player asks of the front end's window and music: the one
// interface between the player below the engine and the window above it.
#include <cstdint>
#include <span>

namespace corvane {

// Every call comes from the player's thread.
class PreviewDisplay {
public:
    virtual ~PreviewDisplay() = default;
    // Decodes and shows one JPEG frame; returns the milliseconds that took.
    virtual int show_frame(std::span<const std::uint8_t> jpeg) = 0;
    virtual void show_waiting() = 0;  // frames are not ready yet
    virtual void show_blank() = 0;    // in place of the waiting picture, for a video narrower than it
    virtual void show_end() = 0;      // every frame was shown

    // The music plays in the front end's thread; these only send the requests.
    virtual void start_music() = 0;  // from the first file of the list
    virtual void pause_music() = 0;
    virtual void resume_music() = 0;
    virtual void stop_music() = 0;
    virtual bool music_playing() const = 0;

    virtual void sleep_ms(int ms) = 0;
};

}  // namespace corvane
