#pragma once
// The program's icons, drawn in code at 32 x 32 with transparency.
#include <QIcon>

namespace corvane::ui {

enum class ToolIcon {
    Project,
    AddPicture,
    LoadProduct,
    RemovePicture,
    ImportGif,
    MoveLeft,
    MoveRight,
    Preview,
    Generate,
    Shortcut,
    Website,
    About,
    Settings,
    Program,  // the window's and the notification area's icon
};

QIcon tool_icon(ToolIcon icon);

}  // namespace corvane::ui
