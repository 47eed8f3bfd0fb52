#pragma once
// The folders the program works in: its own folder, the user's data,
// configuration, desktop and private temporary folders, and the encoder.
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"
#include "support/language.h"

namespace corvane {

inline constexpr const char* APP_FOLDER_NAME = "CorvaneAlbum";
inline constexpr const char* PROJECT_FOLDER_NAME = "我的项目";
inline constexpr const char* VIDEO_FOLDER_NAME = "我的视频";
inline constexpr const char* MUSIC_FOLDER_NAME = "mp3";

inline constexpr const char* FFMPEG_MISSING_MESSAGE =
    N_("找不到 ffmpeg 文件，可能是没有对下载的软件压缩包进行正确的解压缩。\n\n"
       "点击[确定]按钮，查看正确的解压缩方式。");

// Folder of the running program file; the current folder when that is unknown.
std::string exe_dir();

// $HOME, else the password database's home folder, else "/".
std::string home_dir();

// $XDG_CONFIG_HOME/CorvaneAlbum (default ~/.config/CorvaneAlbum); not created.
std::string config_dir();

// $XDG_DATA_HOME/CorvaneAlbum (default ~/.local/share/CorvaneAlbum); not created.
std::string user_data_dir();

// Creates `data_dir` with its project, video and music folders where missing.
Status create_user_data_folders(const std::string& data_dir);

// The user's desktop folder: XDG_DESKTOP_DIR of user-dirs.dirs when it names
// an existing folder, else ~/Desktop when it exists, else the home folder.
std::string desktop_dir();

// Makes sure `path` is a folder of this user, reachable by nobody else (mode
// 0700), creating it when missing. A symbolic link, a non-folder or a folder
// owned by another user is refused.
Status ensure_private_folder(const std::string& path);

// The private temporary folder: $XDG_RUNTIME_DIR/CorvaneAlbumTemp, else
// /tmp/CorvaneAlbumTemp-<uid>; created and checked by ensure_private_folder.
Result<std::string> temp_dir();

// A kind of scratch entry the program leaves in a folder while it works.
struct LeftoverKind {
    // The id of the process that made an entry of this name and type, or
    // nothing when the entry is not of this kind.
    std::function<std::optional<pid_t>(std::string_view name, const struct stat& info)> maker;
    // For a folder of this kind: the entries inside it that go with it. A
    // folder holding anything else is left in place.
    std::function<bool(std::string_view name, const struct stat& info)> content;
    // A folder of this kind goes with everything inside it (`content` is not asked).
    bool whole = false;
};

// The process id in a scratch entry's name "<prefix>PID-<anything>", or none
// when the name is not of that form.
std::optional<pid_t> maker_in_name(std::string_view name, std::string_view prefix);

// Whether the process `maker` that made an entry with `info` has ended: no
// process of that id lives, or the one that does started after the entry was
// last changed (the id was reused).
bool maker_has_ended(pid_t maker, const struct stat& info);

// Removes the entries directly inside `folder` of one of `kinds` that belong
// to this user and whose maker has ended: no process of that id lives, or
// the one that does started after the entry was last changed (the id was
// reused). Returns how many were removed.
int remove_leftovers(const std::string& folder, const std::vector<LeftoverKind>& kinds);

// The encoder: <exe_dir>/tool/ffmpeg when it is executable, else the first
// executable "ffmpeg" in the absolute folders of `path_variable`. The error
// carries the start-up failure text.
Result<std::string> find_ffmpeg(const std::string& exe_dir, const char* path_variable);
Result<std::string> find_ffmpeg(const std::string& exe_dir);  // with $PATH

// Points ImageMagick at <exe_dir>/modules/coders and .../filters when they
// exist; call at start-up, before the library and any other thread start.
// Returns whether it did.
bool check_imagemagick_environment(const std::string& exe_dir);

}  // namespace corvane
