/*
 * Tests, lists, reads and writes files with POSIX calls. Probes open with O_NONBLOCK and check the
 * type on the open descriptor, so a FIFO never blocks; read_file builds on open_regular_file, and
 * write_file_atomic renames a flushed temporary file over its target.
 */
#include "support/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "support/text.h"
#include "support/unique_fd.h"
#include "support/unique_handle.h"

namespace corvane {
namespace {

void close_dir(DIR* dir) { ::closedir(dir); }
using UniqueDir = UniqueHandle<DIR*, close_dir>;

// ENOENT maps to NotFound so callers can tell a missing path from other failures; the errno is
// kept in the error.
Error errno_error(const std::string& what, int code) {
    return Error{code == ENOENT ? ErrorKind::NotFound : ErrorKind::Io, what + ": " + std::strerror(code), code};
}

Error too_large(const std::string& path, std::uint64_t limit) {
    return Error{ErrorKind::Limit, path + ": larger than the " + std::to_string(limit) + " bytes allowed"};
}

// stat follows links, so a link to a folder counts as a folder.
bool is_folder(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool is_regular_file(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool file_exists(const std::string& path) {
    // Non-blocking, so that probing a FIFO does not wait for a writer.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return false;
    struct stat info{};
    // A folder can be opened read-only, so the type check is what excludes it; a file without read
    // permission gives false.
    return ::fstat(fd.get(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool folder_exists(const std::string& path) { return is_folder(path); }

std::int64_t file_size(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return -1;
    struct stat info{};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

bool is_picture_extension(std::string_view name) {
    return std::any_of(std::begin(PICTURE_EXTENSIONS), std::end(PICTURE_EXTENSIONS),
                       [&](std::string_view extension) { return ends_with_ignore_case(name, extension); });
}

// readdir returns entries in no set order, hence the sort; "." and ".." never end in a picture
// extension, and the regular-file check drops folders or broken links with such a name.
Result<std::vector<std::string>> list_picture_files(const std::string& folder) {
    UniqueDir dir(::opendir(folder.c_str()));
    if (!dir) return errno_error(folder, errno);
    std::string prefix = folder;
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    std::vector<std::string> paths;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (!is_picture_extension(name)) continue;
        std::string path = prefix + std::string(name);
        if (is_regular_file(path)) paths.push_back(std::move(path));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

int remove_picture_files(const std::string& folder) {
    auto pictures = list_picture_files(folder);
    // A folder that cannot be listed yields 0; only deletions that succeed are counted.
    if (!pictures) return 0;
    int removed = 0;
    for (const std::string& path : *pictures) removed += ::unlink(path.c_str()) == 0 ? 1 : 0;
    return removed;
}

std::string_view file_name_part(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view file_extension(std::string_view path) {
    if (path.find('/') == std::string_view::npos) return {};
    std::string_view name = file_name_part(path);
    std::size_t point = name.rfind('.');
    // "/a/b.tar.gz" gives "gz", while "b.png" gives nothing because it has no '/'.
    return point == std::string_view::npos ? std::string_view{} : name.substr(point + 1);
}

std::string_view folder_part(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

Status make_folders(const std::string& path, unsigned mode) {
    if (path.empty()) return Error{ErrorKind::Usage, "empty folder path", EINVAL};
    // The search starts at index 1 so a leading '/' never yields an empty part; "/a/b" makes "/a"
    // then "/a/b", the last pass with slash at npos taking the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) {
            return errno_error(part, errno);
        }
        if (slash == std::string::npos) break;
    }
    // mkdir reports EEXIST for a file as well as a folder, so this check catches a path that
    // exists as something else.
    if (!is_folder(path)) return errno_error(path, ENOTDIR);
    return {};
}

Result<UniqueFd> open_regular_file(const std::string& path, std::uint64_t* size) {
    // Looked at before it is opened: opening a FIFO would wait for a writer,
    // and opening a device can have effects of its own.
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return errno_error(path, errno);
    if (!S_ISREG(info.st_mode)) return Error{ErrorKind::Unsupported, path + ": not a regular file"};
    // Not blocking, in case it was replaced by a FIFO meanwhile; checked again once open.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) return errno_error(path, errno);
    if (::fstat(fd.get(), &info) != 0) return errno_error(path, errno);
    if (!S_ISREG(info.st_mode)) return Error{ErrorKind::Unsupported, path + ": not a regular file"};
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    // The size comes from the open descriptor, not the earlier stat, in case the file was
    // replaced.
    if (size) *size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

Result<std::string> read_file(const std::string& path, std::uint64_t limit) {
    std::uint64_t size = 0;
    Result<UniqueFd> fd = open_regular_file(path, &size);
    if (!fd) return fd.error();
    if (size > limit) return too_large(path, limit);
    // One byte more than allowed is asked for, so that a file that grew meanwhile is seen.
    Result<std::string> content = read_all(fd->get(), static_cast<std::size_t>(limit) + 1);
    if (!content) return errno_error(path, content.error().sysErrno);
    // Reached when the file grew past limit after fstat reported its size.
    if (content->size() > limit) return too_large(path, limit);
    return content;
}

Status write_file_atomic(const std::string& path, std::string_view data, unsigned mode) {
    std::string folder(folder_part(path));
    if (folder.empty()) folder = ".";
    // For "/d/cfg" the temporary file is "/d/.cfg.tmp-XXXXXX", and mkostemp replaces the six X's
    // with a unique suffix.
    std::string temp = folder + "/." + std::string(file_name_part(path)) + ".tmp-XXXXXX";
    static_assert(WRITE_ATOMIC_NAME_EXTRA == std::string_view(".").size() + std::string_view(".tmp-XXXXXX").size());
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd) return errno_error(temp, errno);

    // Each failure after the temporary file exists deletes it, so the target and folder are left
    // as before.
    auto fail = [&](int code) {
        ::unlink(temp.c_str());
        return errno_error(path, code);
    };
    if (Status written = write_all(fd.get(), data); !written) return fail(written.error().sysErrno);
    // mkostemp creates the file with mode 0600, so the asked mode is set explicitly; fsync puts
    // the data on disk before the rename can expose it.
    if (::fchmod(fd.get(), mode) != 0 || ::fsync(fd.get()) != 0) return fail(errno);
    // The descriptor is released before close so its close error can be reported and it is not
    // closed twice.
    if (::close(fd.release()) != 0) return fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);

    // Make the rename itself durable.
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) ::fsync(dir.get());
    return {};
}

}  // namespace corvane
