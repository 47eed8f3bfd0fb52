#pragma once
// Start-up facts of the desktop: how many rows the animation chooser shows on
// this screen, the interface font and the screen's metrics.
#include <QFont>

#include "support/language.h"

namespace corvane::ui {

struct ScreenFacts;

// Rows the in-place animation chooser shows when dropped, by screen height.
int animation_chooser_rows(int screenHeight);

// The interface font: "宋体" at normal weight, found through fontconfig's
// equivalents, at the same pixel height on every screen; for English a sans
// face of the same height.
QFont interface_font(Language language);

// The primary screen's dots per inch and a horizontal scroll bar's height.
ScreenFacts screen_facts();
int screen_height();

}  // namespace corvane::ui
