#pragma once
// Tests and queries on files and folders. Paths use '/'.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"
#include "support/unique_fd.h"

namespace corvane {

// Lower-case extensions of the picture files the program accepts.
inline constexpr std::string_view PICTURE_EXTENSIONS[] = {".jpg", ".jpeg", ".png", ".bmp", ".gif",
                                                          ".tif", ".tiff", ".psd", ".tbi"};

// True when `path` can be opened for reading and is not a folder.
bool file_exists(const std::string& path);
bool folder_exists(const std::string& path);
// True when `path` names a regular file (after links), readable or not.
bool is_regular_file(const std::string& path);
// Size in bytes, or -1 when the file cannot be opened.
std::int64_t file_size(const std::string& path);

// True when the name ends with a picture extension, whatever its letter case.
bool is_picture_extension(std::string_view name);

// Full paths of the picture files directly inside `folder` (no subfolders),
// sorted by name; an error when the folder cannot be listed.
Result<std::vector<std::string>> list_picture_files(const std::string& folder);

// Deletes the picture files directly inside `folder` (other files and the
// folder stay) and returns how many were deleted.
int remove_picture_files(const std::string& folder);

// The text after the last '/', or the whole text when there is none.
std::string_view file_name_part(std::string_view path);
// The text after the last '.' of file_name_part; empty when the path has no
// '/' or the name has no '.'.
std::string_view file_extension(std::string_view path);
// The text before the last '/' ("/" for a file in the root); empty without a '/'.
std::string_view folder_part(std::string_view path);

// Creates `path` and its missing parents with `mode`; fine when it exists as a folder.
Status make_folders(const std::string& path, unsigned mode = 0755);

// Opens an existing regular file for reading, and stores its size when asked.
// Anything else (a folder, a FIFO, a device, a link to one) is refused
// before it is opened, so that nothing waits for a writer or reads forever.
Result<UniqueFd> open_regular_file(const std::string& path, std::uint64_t* size = nullptr);

// Reads the whole regular file; a file larger than `limit` bytes is refused
// (ErrorKind::Limit) without being read.
Result<std::string> read_file(const std::string& path, std::uint64_t limit);

// Replaces `path` with `data` through a temporary file in the same folder,
// flushed to disk before it is renamed over `path`: a reader sees either the
// old or the new content, and a failure leaves the old file untouched.
// The temporary file's name is the target's name plus WRITE_ATOMIC_NAME_EXTRA
// bytes, so a name can be written this way only when that still fits.
inline constexpr std::size_t WRITE_ATOMIC_NAME_EXTRA = 12;  // "." before, ".tmp-XXXXXX" behind
Status write_file_atomic(const std::string& path, std::string_view data, unsigned mode = 0644);

}  // namespace corvane
