#pragma once
// The texts the front end shows about the album in its status bar, and the
// pause fitted to the music when the album asks for it.
#include <optional>
#include <string>
#include <vector>

#include "model/album.h"
#include "model/durations.h"  // the texts every length is shown with
#include "model/tables.h"
#include "support/result.h"

namespace corvane {

// "%d 张图片".
std::string picture_count_text(const Album& album);

// "音频长度: %s".
std::string audio_length_text(const MusicList& music);

// "视频长度: %s"; "视频长度: 00:00:00" for an album without pictures.
Result<std::string> video_length_text(const Album& album);

struct SelectionStatus {
    std::string text;                        // the status bar's selection part
    std::optional<std::string> information;  // a line for the information window
};

// The selection part of the status bar for the selected pictures (indices
// into the album's list): empty, "选中了 %d 张图片", or the one picture's
// information text with its animation length.
Result<SelectionStatus> selection_status(const Album& album, const std::vector<int>& selected);

// Whether the pause follows the music: music and its pause switch on, and music listed.
bool pause_fit_due(const Album& album);

// When pause_fit_due, fits the pause so that the video is about as long as
// the music and writes it into the album; none when it is not due or the
// album has no pictures.
Result<std::optional<PauseFit>> fit_pause_if_due(Album& album);

}  // namespace corvane
