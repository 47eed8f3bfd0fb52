#pragma once
// Pictures that live in the private temporary folder (GIF frames, downloaded
// product pictures) are deleted when the program ends. Saving a project that
// holds them first copies them into a folder beside the project file, so the
// saved project keeps every picture the album showed.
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

// Copies every temporary picture of `album` into kept_pictures_folder and
// points the picture at its copy (a name already taken there gets a number).
// On failure nothing of the album changes and the error says which file.
Status keep_temporary_pictures(Album& album, const std::string& projectPath, const std::string& tempDir);

}  // namespace corvane
