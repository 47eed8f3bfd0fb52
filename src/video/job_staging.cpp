/*
 * Makes and tracks the scratch entries of one video job. create first removes the leftovers
 * matched by job_leftover_kinds from the temporary folder and from the output's folder. It then
 * makes a private job folder and an exclusively created partial file. Later calls add a logo copy,
 * music symlinks and FIFOs inside the folder, each under a randomly numbered free name from
 * create_free_name. Every entry is registered through keep. The destructor removes the entries
 * newest first, and forget takes an entry out of removal, as publish does once the partial file is
 * renamed onto the target.
 */
#include "video/job_staging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>

#include "image/picture_bytes.h"
#include "image/sniff.h"
#include "support/files.h"
#include "support/numbers.h"
#include "support/unique_fd.h"
#include "video/output_name.h"

namespace corvane {
namespace {

constexpr const char* JOB_FOLDER_PREFIX = "job-";
// Numbers of the scratch names inside a job's folder.
constexpr int PIPE_NUMBER_MIN = 1;
// FIFOs are named "v1" to "v1000". The logo copy and the music links draw "temp_N" names with N
// from 10000 to 30000, which differ only by their suffix.
constexpr int PIPE_NUMBER_MAX = 1000;
constexpr int COPY_NUMBER_MIN = 10000;
constexpr int COPY_NUMBER_MAX = 30000;
// Also bounds the attempts at a unique job folder and partial file in create.
constexpr int NAME_DRAWS = 1000;  // draws before a folder counts as full

// The message is "<what>: <strerror text>", and the errno is kept in sysErrno.
Error system_error(const std::string& what, int code) {
    return Error{ErrorKind::Io, what + ": " + std::strerror(code), code};
}

// Creates a new entry "<folder>/<prefix><number><suffix>" with `create(path)`,
// which returns 0 or an errno value; draws another number while the name is
// taken. The error's errno is the last one.
template <typename Create>
Result<std::string> create_free_name(const std::string& folder, const char* prefix, int min, int max,
                                     const std::string& suffix, Create create) {
    // error starts as EEXIST so that the loop runs. The loop ends at the first error that is not
    // EEXIST and returns it. If every draw hits a taken name, the result is EEXIST.
    int error = EEXIST;
    for (int draw = 0; draw < NAME_DRAWS && error == EEXIST; ++draw) {
        std::string name = prefix + std::to_string(random_between(min, max)) + suffix;
        error = create(folder + "/" + name);
        if (error == 0) return name;
    }
    return system_error(folder, error);
}

// The extension the logo copy keeps: the file's own when it is plain letters
// and digits, so that the name is safe inside the encoder's filter text.
std::string logo_copy_extension(const std::string& logoPath) {
    // No extension, or one with any byte that is not a letter or digit, gives "png". "logo.PNG"
    // keeps "PNG".
    std::string extension(file_extension(logoPath));
    if (extension.empty()) return "png";
    for (unsigned char c : extension)
        if (!std::isalnum(c)) return "png";
    return extension;
}

// Copies the logo `from` to the new file `to`; returns 0 or an errno value
// (EEXIST when `to` exists). The copy must still be a still picture of a kind
// the encoder recognises by its first bytes, whatever was checked before. A
// copy that fails halfway is removed.
int copy_logo_to_new(const std::string& from, const std::string& to) {
    Result<std::string> bytes = read_file(from, MAX_PICTURE_FILE_BYTES);
    // A read failure without an errno becomes EIO. The EINVAL below for unrecognised content is
    // not EEXIST, so create_free_name stops at once instead of drawing again.
    if (!bytes) return bytes.error().sysErrno ? bytes.error().sysErrno : EIO;
    const std::span<const std::uint8_t> content(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    if (picture_type_of_magic(PictureBytes(content)) == PictureType::Unknown) return EINVAL;
    // O_EXCL gives EEXIST when the drawn name is taken, which makes create_free_name draw another
    // number.
    UniqueFd target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!target) return errno;
    if (Status written = write_all(target.get(), *bytes); !written) {
        ::unlink(to.c_str());
        return written.error().sysErrno ? written.error().sysErrno : EIO;
    }
    return 0;
}

// If absolute() fails, the path is used as given. Symlink targets need to be absolute because a
// relative target would resolve from inside the job folder.
std::string absolute_path(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.string();
}

// An empty text is not all digits, so a bare "v" or "temp_.mp3" does not match.
bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "<prefix><digits><suffix>"
bool numbered_name(std::string_view name, std::string_view prefix, std::string_view suffix) {
    // The size test requires at least one character between the prefix and the suffix. For
    // example, "temp_12000.mp3" matches ("12000"), while "temp_.mp3" does not.
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix) &&
           all_digits(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
}

// What a job's folder holds: FIFOs "vN", music links "temp_N.mp3" and the logo copy "temp_N.EXT".
bool job_folder_entry(std::string_view name, const struct stat& info) {
    // A regular file matches when its name before the last dot is "temp_<digits>", whatever the
    // extension, such as "temp_12000.png".
    if (S_ISFIFO(info.st_mode)) return numbered_name(name, "v", "");
    if (S_ISLNK(info.st_mode)) return numbered_name(name, "temp_", ".mp3");
    if (!S_ISREG(info.st_mode)) return false;
    const std::size_t point = name.rfind('.');
    return point != std::string_view::npos && numbered_name(name.substr(0, point), "temp_", "");
}

}  // namespace

// Gives two kinds of leftovers. The first is folders named with the job prefix, whose contents may
// only be job_folder_entry names. The second is regular files that partial_video_maker reads as
// partial videos.
std::vector<LeftoverKind> job_leftover_kinds() {
    LeftoverKind folders;
    folders.maker = [](std::string_view name, const struct stat& info) -> std::optional<pid_t> {
        return S_ISDIR(info.st_mode) ? maker_in_name(name, JOB_FOLDER_PREFIX) : std::nullopt;
    };
    folders.content = job_folder_entry;
    LeftoverKind partials;
    partials.maker = [](std::string_view name, const struct stat& info) -> std::optional<pid_t> {
        return S_ISREG(info.st_mode) ? partial_video_maker(name) : std::nullopt;
    };
    return {folders, partials};
}

Result<std::unique_ptr<JobStaging>> JobStaging::create(const std::string& tempDir, const std::string& outputPath) {
    // An output with no folder part lies in the current folder.
    std::string outputFolder(folder_part(outputPath));
    if (outputFolder.empty()) outputFolder = ".";
    const std::vector<LeftoverKind> kinds = job_leftover_kinds();
    remove_leftovers(tempDir, kinds);
    remove_leftovers(outputFolder, kinds);

    std::unique_ptr<JobStaging> staging(new JobStaging);
    staging->outputPath_ = outputPath;
    const std::string pid = std::to_string(::getpid());
    // mkdir fails with EEXIST when the random token is taken, and another token is drawn. Any
    // other error, or EEXIST on draw 1000, returns.
    for (int draw = 0; staging->folder_.empty(); ++draw) {
        const std::string folder = tempDir + "/" + JOB_FOLDER_PREFIX + pid + "-" + random_token(6);
        if (::mkdir(folder.c_str(), 0700) == 0) {
            staging->folder_ = folder;
        } else if (errno != EEXIST || draw == NAME_DRAWS) {
            return system_error(folder, errno);
        }
    }
    // The folder is registered first, so the destructor removes it last, after its contents. rmdir
    // only removes an empty folder.
    staging->keep(staging->folder_, true);

    // The name limit of the output's folder lets partial_video_path shorten the name. 255 is used
    // when the limit is unknown.
    const long nameMax = ::pathconf(outputFolder.c_str(), _PC_NAME_MAX);
    for (int draw = 0; staging->partialPath_.empty(); ++draw) {
        const std::string partial = partial_video_path(outputPath, ::getpid(), random_token(6),
                                                       nameMax > 0 ? static_cast<std::size_t>(nameMax) : 255);
        // O_EXCL makes this job the file's only maker. The descriptor closes at the end of the
        // iteration, and only the empty file's name is kept.
        UniqueFd fd(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd) {
            staging->partialPath_ = partial;
        } else if (errno != EEXIST || draw == NAME_DRAWS) {
            return system_error(outputPath, errno);
        }
    }
    staging->keep(staging->partialPath_);
    return staging;
}

// Walks the entries newest first: entries inside the folder are unlinked before the folder is
// removed.
JobStaging::~JobStaging() {
    for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
        if (made->folder)
            ::rmdir(made->path.c_str());
        else
            ::unlink(made->path.c_str());
    }
}

void JobStaging::keep(const std::string& path, bool folder) {
    made_.push_back({path, folder, ExitCleanupEntry::remove_path(path, folder)});
}

void JobStaging::forget(const std::string& path) {
    // Drops every entry with that path. The file itself is left in place.
    std::erase_if(made_, [&](const Made& made) { return made.path == path; });
}

Status JobStaging::copy_logo(const std::string& logoPath) {
    Result<std::string> name =
        create_free_name(folder_, "temp_", COPY_NUMBER_MIN, COPY_NUMBER_MAX, "." + logo_copy_extension(logoPath),
                         [&](const std::string& path) { return copy_logo_to_new(logoPath, path); });
    // Any failure reports the logo message with the last errno from the drawing.
    if (!name) return Error{ErrorKind::Io, translated(LOGO_COPY_FAILED_MESSAGE), name.error().sysErrno};
    logoName_ = *name;
    keep(folder_ + "/" + logoName_);
    return {};
}

Status JobStaging::link_music(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // Each music path becomes an absolute symlink target, in the order given. If a later link
        // fails, the links already made stay registered and go with the staging.
        const std::string target = absolute_path(path);
        Result<std::string> name =
            create_free_name(folder_, "temp_", COPY_NUMBER_MIN, COPY_NUMBER_MAX, ".mp3", [&](const std::string& link) {
                return ::symlink(target.c_str(), link.c_str()) == 0 ? 0 : errno;
            });
        if (!name) return name.error();
        musicNames_.push_back(*name);
        keep(folder_ + "/" + *name);
    }
    return {};
}

Result<std::string> JobStaging::make_named_pipe() {
    Result<std::string> name =
        create_free_name(folder_, "v", PIPE_NUMBER_MIN, PIPE_NUMBER_MAX, "", [](const std::string& path) {
            return ::mkfifo(path.c_str(), 0600) == 0 ? 0 : errno;
        });
    if (!name) return name.error();
    const std::string path = folder_ + "/" + *name;
    keep(path);
    // Unlike the logo and music names, the result is the full path.
    return path;
}

void JobStaging::remove_named_pipe(const std::string& path) {
    // The entry is dropped before the unlink, so the destructor does not try to remove the path
    // again.
    forget(path);
    ::unlink(path.c_str());
}

Status JobStaging::publish() {
    // The partial file sits beside the target, so the rename replaces the target in one step. If
    // the rename fails, the partial file stays registered and is removed with the staging.
    if (::rename(partialPath_.c_str(), outputPath_.c_str()) != 0) return system_error(outputPath_, errno);
    forget(partialPath_);
    return {};
}

}  // namespace corvane
