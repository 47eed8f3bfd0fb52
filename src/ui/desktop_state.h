#pragma once
// What the desktop program keeps for its whole run: the engine's session
// (album, preferences, fonts, video sizes, project file, folders) and what
// only the desktop needs beside it.
#include "engine/engine.h"
#include "engine/service_tasks.h"

namespace corvane::ui {

struct DesktopState : Session {
    ServiceSettings services;  // the product import's settings and the default caption margins
};

}  // namespace corvane::ui
