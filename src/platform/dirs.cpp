/*
 * Finds the program's folders and tools and cleans up after earlier runs. Paths follow the XDG
 * variables, used only when absolute, with fallbacks under the home folder; temp_dir checks that
 * its folder is a private directory owned by this user before use. remove_leftovers removes
 * entries whose names carry the id of a process that has ended, using each LeftoverKind's
 * callbacks. find_ffmpeg looks beside the executable and then along PATH.
 */
#include "platform/dirs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/process.h"
#include "support/files.h"
#include "support/text.h"
#include "support/unique_fd.h"
#include "support/unique_handle.h"

namespace corvane {
namespace {

// An environment variable that holds an absolute path, else empty.
std::string absolute_env(const char* name) {
    const char* value = std::getenv(name);
    // A value such as "home/u", without a leading '/', is treated as unset.
    return (value && value[0] == '/') ? std::string(value) : std::string();
}

std::string xdg_base(const char* variable, const char* fallback_under_home) {
    std::string base = absolute_env(variable);
    // Example: XDG_CONFIG_HOME unset and HOME "/home/u" give "/home/u/.config".
    return base.empty() ? home_dir() + "/" + fallback_under_home : base;
}

// XDG_DESKTOP_DIR from user-dirs.dirs: "$HOME/..." or an absolute path.
std::string configured_desktop() {
    std::ifstream dirs(xdg_base("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        std::string_view entry = trim(line);
        if (!starts_with(entry, "XDG_DESKTOP_DIR=")) continue;
        std::string_view value = entry.substr(std::strlen("XDG_DESKTOP_DIR="));
        // Example: XDG_DESKTOP_DIR="$HOME/Desktop" with home "/home/u" gives "/home/u/Desktop";
        // the first such line decides, and a value that is neither "$HOME..." nor absolute gives
        // empty.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (starts_with(value, "$HOME")) return home_dir() + std::string(value.substr(5));
        if (!value.empty() && value.front() == '/') return std::string(value);
        return {};
    }
    return {};
}

bool is_executable_file(const std::string& path) {
    struct stat info{};
    // stat follows links, so a link to an executable file counts; access checks execute permission
    // for the real user id.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

void set_module_paths(const std::string& base) {
    ::setenv("MAGICK_CODER_MODULE_PATH", (base + "/modules/coders").c_str(), 1);
    ::setenv("MAGICK_CODER_FILTER_PATH", (base + "/modules/filters").c_str(), 1);
}

}  // namespace

std::string exe_dir() {
    char path[4096];
    // readlink adds no terminating zero, so the length read is passed on; on failure the working
    // folder, then ".", is used.
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        std::string_view folder = folder_part(std::string_view(path, static_cast<std::size_t>(length)));
        if (!folder.empty()) return std::string(folder);
    }
    if (::getcwd(path, sizeof path)) return path;
    return ".";
}

std::string home_dir() {
    std::string home = absolute_env("HOME");
    if (!home.empty()) return home;
    // Used when HOME is missing or relative: the password entry's folder if absolute, else "/".
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/') {
        return user->pw_dir;
    }
    return "/";
}

std::string config_dir() { return xdg_base("XDG_CONFIG_HOME", ".config") + "/" + APP_FOLDER_NAME; }

std::string user_data_dir() { return xdg_base("XDG_DATA_HOME", ".local/share") + "/" + APP_FOLDER_NAME; }

Status create_user_data_folders(const std::string& data_dir) {
    for (const char* name : {PROJECT_FOLDER_NAME, VIDEO_FOLDER_NAME, MUSIC_FOLDER_NAME}) {
        // Stops at the first folder that cannot be made; folders made before it stay.
        if (Status made = make_folders(data_dir + "/" + name); !made) return made;
    }
    return {};
}

std::string desktop_dir() {
    std::string configured = configured_desktop();
    // Order: the configured folder if it exists, then "~/Desktop", then the home folder itself.
    if (!configured.empty() && folder_exists(configured)) return configured;
    std::string fallback = home_dir() + "/Desktop";
    return folder_exists(fallback) ? fallback : home_dir();
}

Status ensure_private_folder(const std::string& path) {
    // EEXIST lets an existing folder through to the checks below, which it must pass like a new
    // one.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return Error{ErrorKind::Io, "cannot create the temporary folder " + path + ": " + std::strerror(errno), errno};
    }
    // Opened without following a link, then checked and tightened through the
    // descriptor, so that nothing can be swapped in between.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        return Error{ErrorKind::Io,
                     "the temporary folder " + path + " is a symbolic link or not a folder; it is not used", errno};
    }
    struct stat info{};
    if (::fstat(fd.get(), &info) != 0) return Error{ErrorKind::Io, "cannot inspect the temporary folder " + path, errno};
    // Comparing with the effective user id refuses a folder of that name made by another account.
    if (info.st_uid != ::geteuid()) {
        return Error{ErrorKind::Io, "the temporary folder " + path + " belongs to another user; it is not used", EPERM};
    }
    // The mask also takes in the setuid, setgid and sticky bits, so any extra bit triggers the
    // change back to exactly 0700.
    if ((info.st_mode & 07777) != 0700 && ::fchmod(fd.get(), 0700) != 0) {
        return Error{ErrorKind::Io, "cannot make the temporary folder " + path + " private", errno};
    }
    return {};
}

Result<std::string> temp_dir() {
    std::string runtime = absolute_env("XDG_RUNTIME_DIR");
    if (!runtime.empty()) {
        std::string candidate = runtime + "/CorvaneAlbumTemp";
        // A runtime folder that fails the checks is passed over silently for the per-user /tmp
        // folder, e.g. "/tmp/CorvaneAlbumTemp-1000" for effective user 1000, whose failure is
        // returned.
        if (ensure_private_folder(candidate)) return candidate;
    }
    std::string candidate = "/tmp/CorvaneAlbumTemp-" + std::to_string(::geteuid());
    if (Status made = ensure_private_folder(candidate); !made) return made.error();
    return candidate;
}

namespace {

// A live process's clock read and a file's time stamp can disagree by up
// to a second (the start time is kept in whole seconds); an entry is only
// taken for a reused id's when it is clearly older than the process.
constexpr std::time_t START_TIME_SLACK = 2;

void close_dir(DIR* dir) { ::closedir(dir); }
using UniqueDir = UniqueHandle<DIR*, close_dir>;

}  // namespace

std::optional<pid_t> maker_in_name(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    // Example with prefix "job-": "job-4242-a" gives 4242; "job--a" and "job-4242" give none, and
    // so does "job-42x-a", since parsing stops before the dash.
    if (dash == 0 || dash == std::string_view::npos) return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc() || end != name.data() + dash || pid <= 0) return std::nullopt;
    return pid;
}

bool maker_has_ended(pid_t maker, const struct stat& info) {
    if (!process_alive(maker)) return true;
    const std::optional<std::time_t> started = process_start_time(maker);
    // A live process with that id counts as the maker only if it started no more than two seconds
    // after the entry's time stamp: mtime 1000 with start 1003 means a reused id, start 1002 does
    // not. An unknown start time counts as still running.
    return started && info.st_mtime + START_TIME_SLACK < *started;
}

namespace {

// Removes the recognised entries of `folder`, then the folder; true when it is gone.
bool remove_folder_of_kind(const std::string& folder, const LeftoverKind& kind) {
    UniqueDir dir(::opendir(folder.c_str()));
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat info{};
        // lstat keeps links from being followed; folders and entries the kind does not recognise
        // stay, rmdir then fails, and the folder is kept.
        if (::lstat(path.c_str(), &info) == 0 && kind.content && kind.content(name, info) && !S_ISDIR(info.st_mode))
            ::unlink(path.c_str());
    }
    return ::rmdir(folder.c_str()) == 0;
}

// Removes `folder` and everything in it; links are removed, never followed.
bool remove_whole_folder(const std::string& folder) {
    std::error_code failed;
    std::filesystem::remove_all(folder, failed);
    return !failed;
}

}  // namespace

int remove_leftovers(const std::string& folder, const std::vector<LeftoverKind>& kinds) {
    UniqueDir dir(::opendir(folder.c_str()));
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat info{};
        // Entries owned by another user are never touched.
        if (::lstat(path.c_str(), &info) != 0 || info.st_uid != ::geteuid()) continue;
        for (const LeftoverKind& kind : kinds) {
            const std::optional<pid_t> maker = kind.maker(name, info);
            // A kind whose maker is missing or still running lets the next kind try; the first
            // kind with an ended maker decides, and the entry counts only if it was removed.
            if (!maker || !maker_has_ended(*maker, info)) continue;
            const bool gone = !S_ISDIR(info.st_mode) ? ::unlink(path.c_str()) == 0
                              : kind.whole           ? remove_whole_folder(path)
                                                     : remove_folder_of_kind(path, kind);
            removed += gone ? 1 : 0;
            break;
        }
    }
    return removed;
}

Result<std::string> find_ffmpeg(const std::string& exe_dir, const char* path_variable) {
    std::string bundled = exe_dir + "/tool/ffmpeg";
    if (is_executable_file(bundled)) return bundled;
    std::optional<std::string_view> cursor = std::string_view(path_variable ? path_variable : "");
    // A null PATH is read as empty, so only the bundled copy is looked for.
    while (auto folder = next_token(cursor, ":")) {
        // Relative entries would depend on the current folder; they are skipped.
        if (folder->empty() || folder->front() != '/') continue;
        std::string candidate = std::string(*folder) + "/ffmpeg";
        if (is_executable_file(candidate)) return candidate;
    }
    return Error{ErrorKind::NotFound, translated(FFMPEG_MISSING_MESSAGE)};
}

Result<std::string> find_ffmpeg(const std::string& exe_dir) { return find_ffmpeg(exe_dir, std::getenv("PATH")); }

bool check_imagemagick_environment(const std::string& exe_dir) {
    // The module paths are set only when the bundled coders folder exists; otherwise the
    // environment is left as it was.
    if (!folder_exists(exe_dir + "/modules/coders")) return false;
    set_module_paths(exe_dir);
    return true;
}

}  // namespace corvane
