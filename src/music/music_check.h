#pragma once
// The check of the background music before a video or a preview is made:
// every listed file must still exist, and the sample rate of the music track
// is fixed.
#include <string>

#include "model/album.h"
#include "support/result.h"

namespace corvane {

// The rate the encoder gets when NO_SAMPLE_RATE is required.
inline constexpr int DEFAULT_SAMPLE_RATE = 44100;

// The rates a music track is resampled to, in order of preference.
inline constexpr int STANDARD_SAMPLE_RATES[] = {44100, 48000, 32000, 24000, 22050};

struct MusicCheck {
    bool passed = true;
    int mp3SampleRate = NO_SAMPLE_RATE;  // the rate the video's music track must use
    std::string message;                 // the warning ("提示") when not passed
    int row = -1;                        // the list row to select when not passed

    // The outcome as an error record: NotFound with `message` when not passed.
    Status status() const { return passed ? Status() : Status(Error{ErrorKind::NotFound, message}); }
};

// Checks the music the video will use (`musicOn` is the music switch). Files
// of differing sample rates are all resampled to one rate: the first standard
// rate that one of them uses, else 44100.
MusicCheck check_music(bool musicOn, const MusicList& music);

// The rate given to the encoder: the checked rate, or 44100 when none is required.
int encoder_sample_rate(int mp3SampleRate);

}  // namespace corvane
