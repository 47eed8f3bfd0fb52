#pragma once
// The desktop program in its user's language: its own texts, Qt's standard
// dialogs and the engine's texts.
#include "engine/language.h"

namespace corvane::ui {

// Installs the catalogues of `language`, replacing those of an earlier call.
// Call before the windows are made: texts already shown stay as they are.
void install_language(Language language);

// The language picker's one message, in both languages, since the person
// who changes the language may read only the other one.
inline constexpr const char* LANGUAGE_MENU_TITLE = "语言 / Language";
inline constexpr const char* LANGUAGE_CHANGE_NOTICE =
    "新的语言在下次启动本程序时生效。\nThe new language takes effect the next time the program starts.";
inline constexpr const char* LANGUAGE_NOT_KEPT =
    "无法保存语言设置。\nThe language setting could not be saved.";

}  // namespace corvane::ui
