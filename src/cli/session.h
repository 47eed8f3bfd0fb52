#pragma once
// What the commands share: the album as the desktop program would hold it
// (the user's preferences, then the project), and printing the engine's texts.
#include <string>

#include "model/album.h"
#include "model/font_table.h"
#include "model/project_file.h"
#include "model/tables.h"
#include "support/result.h"

namespace corvane::cli {

// The start values of a new album with the user's preferences applied (fill
// colour, loop animation, caption margins, default name mode).
ProjectSettings preference_settings();

// Whether a picture file can join an album, as the picture list decides it
// from the file's first bytes; the error carries the list's report text.
Status picture_admission(const std::string& path);

// Reads a project file as the desktop program opens it; what it leaves out
// is reported on stderr.
Result<Album> open_album(const std::string& path, const FontTable& fonts);

// `path` made absolute against the current folder, "." and ".." taken out.
std::string absolute_path(const std::string& path);

// Whether --size may give the video this size: even, within the bounds the
// size list accepts for a size of the user's own.
bool usable_video_size(VideoSize size);
// Makes `size` the album's video size, as the size list's own entry.
void set_video_size(ProjectSettings& settings, VideoSize size);

// A text of the engine on one line ("\r\n" becomes a space).
std::string one_line(const std::string& text);

// The most of one message printed; a text from a file can be of any length.
inline constexpr std::size_t MAX_SHOWN_BYTES = 2000;

// Prints "corvane-render: warning: TEXT" to stderr, TEXT shortened to MAX_SHOWN_BYTES.
void warn(const std::string& text);

}  // namespace corvane::cli
