#pragma once
// Pictures that live in the private temporary folder (GIF frames, downloaded
// product pictures) are deleted when the program ends. Saving a project that
// holds them first copies them into a folder beside the project file, so the
// saved project keeps every picture the album showed.
#include <map>
#include <string>

#include "model/album.h"
#include "support/result.h"

namespace corvane {

// Whether `path` lies inside `tempDir`.
bool is_temporary_picture(const std::string& path, const std::string& tempDir);
bool holds_temporary_pictures(const Album& album, const std::string& tempDir);

// The folder the temporary pictures of the project at `projectPath` are kept
// in: "<project name without .dat>_图片" beside it.
std::string kept_pictures_folder(const std::string& projectPath);

// Copies every picture of `album` inside the folder `from` into the folder
// `to` (made when missing) and points the picture at its copy (a name
// already taken there gets a number). `copied`, when given, remembers the
// copies across calls (picture → copy): a picture whose copy is still there
// is pointed at it instead of being copied again. On failure nothing of the
// album changes, the copies made are removed and the error says which file.
Status copy_pictures_between(Album& album, const std::string& from, const std::string& to,
                             std::map<std::string, std::string>* copied = nullptr);

// copy_pictures_between the temporary folder and kept_pictures_folder.
Status keep_temporary_pictures(Album& album, const std::string& projectPath, const std::string& tempDir,
                               std::map<std::string, std::string>* copied = nullptr);

}  // namespace corvane
