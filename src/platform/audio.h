#pragma once
// The program's one music channel: one file open at a time, played with a
// notification when it ends, paused, resumed and closed. The audition of the
// music list and the preview's music share it.
//
// Threads: every member is called from one thread (the GUI's). The finished
// handler runs on the mixer's own thread; it must only hand the news over to
// the owner's thread (post an event) and never call back into the device.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "support/result.h"

namespace corvane {

class AudioDevice {
public:
    // Given the number of the playback that ended (see current_playback).
    using FinishedHandler = std::function<void(std::uint64_t playback)>;

    AudioDevice();
    ~AudioDevice();  // closes the file and the output
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the sound output if needed and loads the file, closing one that
    // was open. Fails with the mixer's reason when the file cannot be played.
    Status open(const std::string& path);
    // Plays the open file from its start; `onFinished` is called once when it
    // has played to its end (not when it is closed before).
    Status play(FinishedHandler onFinished);
    void pause();
    void resume();
    // Stops and unloads the file; nothing is notified. Harmless when nothing is open.
    void close();

    bool is_open() const;
    bool is_paused() const;
    // Grows with every play and close: a finished notice whose number is not
    // the current one is about a playback that was replaced meanwhile.
    std::uint64_t current_playback() const { return playback_; }

private:
    struct Output;
    std::unique_ptr<Output> output_;  // the opened sound output and the loaded file
    std::uint64_t playback_ = 0;
};

}  // namespace corvane
