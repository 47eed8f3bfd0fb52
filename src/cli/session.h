#pragma once
// What the commands share: an engine session as the desktop program starts
// one (the user's preferences, the fonts), opening a project into it, and
// printing the engine's texts.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "support/result.h"

namespace corvane::cli {

// A session whose album is a new project with the user's preferences applied
// (fill colour, loop animation, caption margins, default name mode). With
// `withEncoder` it also finds the encoder and the temporary folder.
Result<std::unique_ptr<Session>> start_session(bool withEncoder = false);

// Opens a project file into the session as the desktop program does; what it
// leaves out is reported on stderr.
Status open_album(Session& session, const std::string& path);

// `path` made absolute against the current folder, "." and ".." taken out.
std::string absolute_path(const std::string& path);

// A text of the engine on one line ("\r\n" becomes a space).
std::string one_line(const std::string& text);

// The most of one message printed; a text from a file can be of any length.
inline constexpr std::size_t MAX_SHOWN_BYTES = 2000;

// Prints "corvane-render: warning: TEXT" to stderr, TEXT shortened to MAX_SHOWN_BYTES.
void warn(const std::string& text);

}  // namespace corvane::cli
