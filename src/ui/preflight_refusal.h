#pragma once
// Why the checks before a video or a preview refused, in a message box, and
// the focus put on the control the refusal concerns.
#include <functional>

#include "engine/preflight.h"

class QWidget;

namespace corvane::ui {

struct RefusalFocus {
    std::function<void()> videoSizeList = [] {};
    std::function<void(int row)> musicRow = [](int) {};  // the music list selects the refused file's row
};

void show_preflight_refusal(QWidget* owner, const Preflight& checked, const RefusalFocus& focus);

}  // namespace corvane::ui
