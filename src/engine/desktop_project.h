#pragma once
// Opening a project file in the desktop program: the album is read in place,
// so what was read before a format error stays, and it never grows past
// MAX_PICTURES.
#include <string>
#include <algorithm>
#include <vector>

#include "model/album.h"
#include "model/font_table.h"
#include "model/project_file.h"
#include "model/tables.h"
#include "support/result.h"

namespace corvane {

// The report text of a picture the list refuses, or success: recognised by
// its first bytes as a still BMP, JPEG, GIF or PNG.
Status picture_admission(const std::string& path);

struct ProjectOpening {
    std::vector<ProjectWarning> warnings;
    int leftOut = 0;  // pictures past MAX_PICTURES, not added
};

// Reads the project at `path` into `album`, which is in the new-project
// state. The error is the text to show; the album keeps what was read before it.
Status open_project_file(const std::string& path, Album& album, VideoSizeList& sizes, const FontTable& fonts,
                         ProjectOpening& opening);

}  // namespace corvane
