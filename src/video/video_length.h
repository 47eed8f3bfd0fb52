#pragma once
// How long the video will be, known before any frame is made: the counted
// frames of the album at 25 per second, the number of pictures when they
// repeat over longer music, the pause that makes the video about as long as
// the music.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/album.h"
#include "model/tables.h"
#include "support/result.h"

namespace corvane {

// Frames of every picture once, in list order (no loop animation).
Result<int> album_frame_count(const Album& album);

// Seconds of all music files (their lengths summed in single precision); 0 without music.
float music_length(const MusicList& music);

struct LoopCount {
    int pictures = 0;         // the stream's limit
    std::int64_t frames = 0;  // frames of those pictures
    float seconds = 0;        // the video's length: frames / 25
};

// The pictures to make when they repeat while the music is longer than the
// list: the stream's walk is followed until it first passes the music; the
// picture that passes it stays when it ends within the music's last whole
// second, and is dropped otherwise. Never fewer than the list's pictures.
Result<LoopCount> loop_picture_count(const Album& album);

// True when the pictures repeat over the music: music on, the loop switch on
// and music of positive length.
bool loops_over_music(const Album& album);

// The video's length in seconds: the loop length when the pictures repeat
// over the music, otherwise the counted frames / 25.
Result<float> video_length(const Album& album);

// The stream's limit and the video's length together, as the job and the preview need them.
Result<LoopCount> stream_extent(const Album& album);

// The longest pause the fitting gives: the longest whose two decimals the
// pause field shows in single precision.
inline constexpr float LONGEST_FITTED_PAUSE = 99999.99f;

// Fits the pause time so that the video is about as long as the music, and
// writes it into the album's pauseSeconds and pauseFrames (read back from the
// "%0.2f秒" text, so the pause has two decimals). None for an album without
// pictures, which is left as it is. Music too long for the longest fitted
// pause is refused (ErrorKind::Limit, saying so), the album's pause unchanged.
Result<std::optional<PauseFit>> fit_pause_to_music(Album& album);

}  // namespace corvane
