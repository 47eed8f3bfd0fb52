#pragma once
// What the generate and preview commands check before anything starts, and
// the plan of the video they would make: its picture count, length, audio
// sample rate and the file name offered in the save dialog.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "engine/session.h"
#include "support/language.h"
#include "support/result.h"

namespace corvane {

inline constexpr const char* NO_VIDEO_SIZE_MESSAGE = N_("请选择视频尺寸");
inline constexpr const char* NO_PICTURES_MESSAGE = "the album has no pictures";

// The checks, in the order they run; the front end puts the focus on the
// control of the one that refused.
enum class PreflightCheck {
    Pictures,   // the album must have pictures (the commands are disabled without), one of them still there
    VideoSize,  // "请选择视频尺寸", caption "提示"
    Logo,       // the logo check's text, caption logo_message_caption(kind)
    Music,      // the music check's text, caption "提示"; `musicRow` is the row to select
};

struct VideoPlan {
    int pictureLimit = 0;       // pictures the stream makes (the loop count over longer music)
    std::int64_t frames = 0;    // frames of those pictures
    float seconds = 0;          // the video's length
    std::string durationText;   // "HH:MM:SS.mmm"
    int mp3SampleRate = NO_SAMPLE_RATE;  // fixed by the music check
    std::string proposedName;   // for the save dialog, by the default-name preference
};

struct Preflight {
    std::optional<Error> refusal;  // none: every check passed and `plan` holds
    PreflightCheck refusedBy = PreflightCheck::Pictures;
    int musicRow = -1;
    VideoPlan plan;

    bool passed() const { return !refusal.has_value(); }
};

// The caption of the message box for a refused logo: "错误" for a file that
// is neither PNG nor JPEG, "提示" otherwise.
const char* logo_message_caption(ErrorKind kind);

// Runs the checks in order (pictures, video size, logo, music) and plans the
// video; `now` is the time a date-and-time name is made from.
Preflight prepare_video(const Album& album, std::time_t now);

// The plan alone, without the checks (the sample rate stays NO_SAMPLE_RATE): what the
// album's video would hold. Fails when a picture's frames cannot be counted.
Result<VideoPlan> plan_video(const Album& album, std::time_t now);

// Refuses, as a usage error, a chosen video name that names no file: empty,
// ending in '/', an existing folder (as chosen or with ".mp4" appended), or a
// name longer than its folder allows.
Status check_video_file(const std::string& chosen);

// The file the video is written to for a name chosen in the save dialog:
// ".mp4" appended unless it already ends in it, made absolute.
std::string video_file_path(const std::string& chosen);

}  // namespace corvane
