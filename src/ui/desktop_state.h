#pragma once
// What the desktop program keeps for its whole run: the album, the run's
// video-size list, the caption fonts of this computer, the preferences and
// the folders, and the current project file.
#include <string>

#include "engine/desktop_model.h"
#include "engine/service_tasks.h"

namespace corvane::ui {

struct DesktopState {
    Album album;
    VideoSizeList videoSizes;
    FontTable fonts;
    Preferences preferences;
    std::string preferencesFile;
    std::string dataDir;
    std::string tempDir;
    std::string serviceBaseUrl;  // empty: the maker's services are not called
    std::string sid;             // this installation's name towards the maker's services; may be empty
    ServiceSettings services;    // the product import's settings and the default caption margins
    std::string projectPath;     // empty for a project never saved
    std::string ffmpegPath;
    EncoderModeMemory encoderMode;  // how frames reach the encoder for the rest of the run
};

}  // namespace corvane::ui
