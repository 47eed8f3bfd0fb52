#pragma once
// The desktop shortcut: a launcher file "Corvane电子相册.desktop" on the
// desktop that starts this program from its own folder.
#include <string>

#include <QString>

#include "support/result.h"

namespace corvane::ui {

inline constexpr const char* SHORTCUT_NAME = "Corvane电子相册";

// The launcher's text for the program at `programPath` with `iconPath`.
QString desktop_entry_text(const QString& programPath, const QString& iconPath);

// Writes (or replaces) the launcher in `desktopDir` and marks it executable;
// the program's icon is saved beside the preferences for it to show.
Status write_desktop_shortcut(const std::string& desktopDir);

}  // namespace corvane::ui
