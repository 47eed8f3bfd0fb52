#pragma once
// The project commands over the session's album and project file: New, Open,
// Save, Save as, the change test behind "项目已更改，是否保存更改？" and the
// window title. The questions and dialogs are the front end's; these run once
// the user has answered.
#include <string>
#include <string_view>
#include <vector>

#include "engine/picture_list.h"
#include "engine/session.h"
#include "model/project_file.h"
#include "support/language.h"

namespace corvane {

inline constexpr const char* PRODUCT_NAME = N_("Corvane电子相册制作工具");
inline constexpr const char* SAVE_CHANGES_QUESTION = N_("项目已更改，是否保存更改？");

// The longest start of `text`, in whole characters, that a project file's
// field of `width` bytes holds (CAPTION_TEXT_WIDTH, FONT_NAME_WIDTH ...).
std::string fit_to_project_field(std::string_view text, int width);

// "Corvane电子相册制作工具 V6.5 - <project name>".
std::string window_title(const Session& session);

// Whether the album should be offered for saving before it is replaced: it
// has pictures and differs byte for byte from its project file (a missing
// file counts as different). Pictures of the temporary folder count like any
// other: saving keeps them.
bool project_is_changed(const Session& session);

// Back to a new, untitled project; the preference fields of the album stay.
void project_new(Session& session);

// What Open left out or noticed, for the front end to show.
struct OpenReport {
    // In reading order. A skipped picture's message is its line for the
    // information window (empty: not reported).
    std::vector<ProjectWarning> warnings;
    // Icons of the pictures added, one per picture in album order (WithThumbnail only).
    std::vector<Thumbnail> thumbnails;
};

// Opens the project file at `path`: the session becomes a new, untitled
// project first, then the file's music, pictures (through the picture door,
// at most MAX_PICTURES) and settings are read in. On "文件格式不对！" what was
// read before the fault stays and the project stays untitled; on success the
// project takes the file's path and name. When the pause follows the music,
// it is fitted afterwards.
Status project_open(Session& session, const std::string& path, OpenReport& report,
                    Admission admission = Admission::WithThumbnail);

// `chosen` with ".dat" appended unless it already ends in it (ASCII case ignored).
std::string project_file_path(const std::string& chosen);

// Writes the album to `path` (Save, or Save as once a name is chosen); the
// project takes that path and name. Pictures of the temporary folder, which
// go when the program ends, are first copied beside the project
// (keep_temporary_pictures). The old file stays intact on failure.
Status project_save_to(Session& session, const std::string& path);

}  // namespace corvane
