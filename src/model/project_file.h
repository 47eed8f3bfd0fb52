#pragma once
// The project file (.dat): one JSON object holding a whole album, GBK on disk
// (UTF-8 when some text has no GBK form). Building its text, reading it into
// an album with the rules of Open, writing it safely, and the change test.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/album.h"
#include "model/font_table.h"
#include "model/tables.h"
#include "support/language.h"
#include "support/result.h"

namespace corvane {

inline constexpr const char* PROJECT_OPEN_FAILED = N_("读取文件时出错, 无法打开文件句柄");
inline constexpr const char* PROJECT_READ_FAILED = N_("读取文件时出错");

// Largest project file read; a thousand pictures with long captions take far less.
inline constexpr std::uint64_t MAX_PROJECT_FILE_BYTES = 64ull << 20;
inline constexpr const char* PROJECT_FORMAT_WRONG = N_("文件格式不对！");
inline constexpr const char* PROJECT_CREATE_FAILED = N_("写入文件时出错，文件句柄打开出错");
inline constexpr const char* PROJECT_WRITE_FAILED = N_("写入文件时出错");
inline constexpr const char* PATH_NOT_UTF8_MESSAGE =
    N_("文件路径不是 UTF-8 编码，项目文件无法保存它（请把文件夹或文件改成 UTF-8 的名字）：");

// The exact bytes of the project file of `album`; Limit (JSON_OUT_OF_MEMORY)
// when memory ran out.
Result<std::string> project_to_json(const Album& album);

// What reading a project needs from the running program.
struct ProjectReadContext {
    const FontTable& fonts;     // the caption fonts of this computer
    VideoSizeList& videoSizes;  // the run's size list; a size not in it is added
    // Length in milliseconds of a music file, 0 when it holds no MPEG audio,
    // and its sample rate in Hz through `sampleRate`: mp3_measure.
    std::function<float(const std::string& path, int* sampleRate)> measure_music;
    // Display name of an animation code (animation_name_of).
    std::function<std::string(int code)> animation_name;
    // Whether the picture at `path` can join the album (the image list reads
    // it); the error's message is what to report. Empty: every picture joins.
    std::function<Status(const std::string& path)> check_picture;
};

// Something left out while reading, for the front end to show or not.
struct ProjectWarning {
    enum class Kind {
        MusicSkipped,      // not named .mp3, or no MPEG audio frame in it
        PictureSkipped,    // refused by check_picture; `message` says why
        VideoSizeRefused,  // not a usable size; no size is chosen instead
        CaptionFontMissing,  // captions were on, but this computer has no caption font
        PicturesOverLimit,   // `subject` pictures beyond MAX_PICTURES were left out
        PauseNotFitted,      // the pause could not follow the music and stays as read; `message` says why
    };
    Kind kind;
    std::string subject;  // the path, or the size text
    std::string message;
};

// Returns the album to the new-project state. Pictures, music, the caption
// style but its font size, logo, music switches, video size and pause go
// back to their start values; the preference fields stay.
void reset_to_new_project(Album& album);

// Reads the project text `bytes` into `album`, which is in the new-project
// state, by the rules of Open: music entries are measured and those that are
// not MP3 files skipped; pictures join in order with their own captions and
// animations, at most MAX_PICTURES of them (the rest is counted in one
// warning); then the settings apply in order. A missing required setting or
// a member of the wrong type gives PROJECT_FORMAT_WRONG; what was read before
// a missing setting stays in `album`. When the pause is to be fitted to the
// music, the caller fits it afterwards.
Status read_project(std::string_view bytes, Album& album, const ProjectReadContext& context,
                    std::vector<ProjectWarning>& warnings);

// The bytes of the project file at `path`, or Open's error to show:
// PROJECT_OPEN_FAILED (cannot be opened or too large), PROJECT_READ_FAILED (empty).
Result<std::string> read_project_bytes(const std::string& path);

struct LoadedProject {
    Album album;
    std::vector<ProjectWarning> warnings;
};

// Reads the project file at `path` into `start` (its preference fields are
// kept) and returns the album, or the error to show.
Result<LoadedProject> load_project_file(const std::string& path, const ProjectReadContext& context,
                                        Album start = {});

// Replaces the file at `path` with the project file of `album`. The old file
// stays intact until the new one is complete. An album holding a path that is
// not UTF-8 is refused before anything is written (Unsupported,
// PATH_NOT_UTF8_MESSAGE and the path).
Status project_write(const Album& album, const std::string& path);

// Whether the album should be offered for saving: it has pictures, none of
// them lies in `tempDir`, and it differs from the file at `projectPath` (an
// unreadable or unset file counts as different).
bool project_is_modified(const Album& album, const std::string& projectPath, const std::string& tempDir);

}  // namespace corvane
