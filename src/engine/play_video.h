#pragma once
// Showing a finished video: with the desktop's default program for MP4
// videos, or, when there is none, through a page written into the data
// folder and opened in the web browser.
#include <string>

#include "support/result.h"

namespace corvane {

inline constexpr const char* PLAY_PAGE_NAME = "play.html";

// The desktop's default program for video/mp4 (its desktop entry's name),
// or "" when none is set or it cannot be asked.
std::string default_video_player();

// The page that plays `videoPath` (an absolute path) in a browser, UTF-8.
// `playerPageUrl` is where the page's player link points ("" for no link).
std::string play_page_html(const std::string& videoPath, const std::string& playerPageUrl);

// Writes play_page_html to `pagePath`.
Status write_play_page(const std::string& pagePath, const std::string& videoPath,
                       const std::string& playerPageUrl);

enum class VideoViewing {
    opened_with_player,
    opened_play_page,
    play_page_failed,  // no player, and the page could not be written
    opened_folder,     // neither a player nor a browser: the video's folder is shown
    nothing_opened,    // not even the folder could be shown
};

// Opens the video with the default player when there is one, else writes
// <dataDir>/play.html and opens it in the web browser, else opens the
// video's folder. Each opening is given a moment to fail; none is waited for.
VideoViewing open_video_for_viewing(const std::string& videoPath, const std::string& dataDir,
                                    const std::string& playerPageUrl);

}  // namespace corvane
