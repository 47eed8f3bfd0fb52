/*
 * Finds album pictures that lie inside a temporary folder and copies them to a folder next to the
 * project file, then points the album at the copies. copy_pictures_between copies every such
 * picture first and rewrites the paths only after all copies succeed. An optional map carries the
 * copies across calls so unchanged pictures are reused. keep_temporary_pictures supplies the
 * folders.
 */
#include "engine/temporary_pictures.h"

#include <fcntl.h>
#include <cerrno>
#include <unistd.h>

#include <map>
#include <vector>

#include "image/picture_bytes.h"
#include "support/files.h"
#include "support/language.h"
#include "support/text.h"
#include "support/unique_fd.h"

namespace corvane {

namespace {

// Copies `from` into a new file `to`; never replaces an existing file.
Status copy_new_file(const std::string& from, const std::string& to) {
    // The read is capped at MAX_PICTURE_FILE_BYTES, and a read failure returns before any file is
    // created.
    Result<std::string> bytes = read_file(from, MAX_PICTURE_FILE_BYTES);
    if (!bytes) return bytes.status();
    // O_EXCL makes the open fail if the name already exists, so an existing file is never
    // overwritten.
    UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.get() < 0) return Error{ErrorKind::Io, translated("无法创建文件: ") + to, errno};
    if (Status written = write_all(out.get(), *bytes); !written) {
        ::unlink(to.c_str());
        return Error{ErrorKind::Io, translated("写入文件时出错: ") + to, written.error().sysErrno};
    }
    return {};
}

// A name in `folder` for a copy of `fileName` that no file has yet.
std::string free_name(const std::string& folder, std::string_view fileName) {
    // A dot at index 0 counts as no extension. For example, "a.jpg" gives stem "a" and extension
    // ".jpg", so the candidates are "a.jpg", "a_2.jpg", "a_3.jpg"; ".cfg" gives ".cfg_2".
    const std::size_t dot = fileName.rfind('.');
    std::string_view stem = fileName.substr(0, dot == std::string_view::npos || dot == 0 ? fileName.size() : dot);
    std::string_view extension = fileName.substr(stem.size());  // with its '.'
    std::string candidate = folder + "/" + std::string(fileName);
    for (int number = 2; file_exists(candidate); ++number)
        candidate = folder + "/" + std::string(stem) + "_" + std::to_string(number) + std::string(extension);
    return candidate;
}

}  // namespace

bool is_temporary_picture(const std::string& path, const std::string& tempDir) {
    // The separator check keeps "/t/run10/x" from counting as inside "/t/run1". The length test
    // excludes the folder path itself.
    return !tempDir.empty() && path.size() > tempDir.size() && starts_with(path, tempDir) &&
           path[tempDir.size()] == '/';
}

bool holds_temporary_pictures(const Album& album, const std::string& tempDir) {
    for (const ImageItem& item : album.pictures)
        if (is_temporary_picture(item.path, tempDir)) return true;
    return false;
}

std::string kept_pictures_folder(const std::string& projectPath) {
    std::string_view name = file_name_part(projectPath);
    // ".dat" is removed in any case: "/p/Show.DAT" gives a folder starting "/p/Show". A path with
    // no folder part uses ".".
    if (ends_with_ignore_case(name, ".dat")) name.remove_suffix(4);
    std::string folder(folder_part(projectPath));
    return (folder.empty() ? std::string(".") : folder) + "/" + std::string(name) + "_图片";
}

Status copy_pictures_between(Album& album, const std::string& from, const std::string& to,
                             std::map<std::string, std::string>* copied) {
    // Without temporary pictures, not even the target folder is made.
    if (!holds_temporary_pictures(album, from)) return {};
    if (Status made = make_folders(to); !made) return made;
    // Phase one records (index, copy) pairs; the album changes only in the loop below. Reused
    // copies are not added to `made`, so a failure never deletes them.
    std::vector<std::pair<std::size_t, std::string>> copies;
    std::vector<std::string> made;
    for (std::size_t i = 0; i < album.pictures.size(); ++i) {
        const std::string& path = album.pictures[i].path;
        if (!is_temporary_picture(path, from)) continue;
        if (copied) {
            auto earlier = copied->find(path);
            // An earlier copy is reused only while it is still a regular file; otherwise the
            // picture is copied again.
            if (earlier != copied->end() && is_regular_file(earlier->second)) {
                copies.emplace_back(i, earlier->second);
                continue;
            }
        }
        // free_name checks the disk, so copies already written in this call keep later names from
        // clashing.
        std::string copy = free_name(to, file_name_part(path));
        if (Status done = copy_new_file(path, copy); !done) {
            for (const std::string& file : made) ::unlink(file.c_str());
            return done;
        }
        made.push_back(copy);
        copies.emplace_back(i, std::move(copy));
    }
    for (auto& [index, copy] : copies) {
        // The map is keyed by the old temporary path, so it must be updated before the path is
        // replaced.
        if (copied) (*copied)[album.pictures[index].path] = copy;
        album.pictures[index].path = std::move(copy);
    }
    return {};
}

Status keep_temporary_pictures(Album& album, const std::string& projectPath, const std::string& tempDir,
                               std::map<std::string, std::string>* copied) {
    return copy_pictures_between(album, tempDir, kept_pictures_folder(projectPath), copied);
}

}  // namespace corvane
