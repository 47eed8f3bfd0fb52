#include "engine/status.h"

#include <cstdio>

namespace corvane {

std::string picture_count_text(const Album& album) {
    char text[32];
    std::snprintf(text, sizeof text, "%d 张图片", static_cast<int>(album.pictures.size()));
    return text;
}

bool pause_fit_due(const Album& album) {
    const ProjectSettings& settings = album.settings;
    return settings.musicOn && settings.fitPauseToMusic && album.music.size() > 0;
}

Result<ListRefresh> refresh_after_list_change(Album& album) {
    ListRefresh refresh;
    refresh.pictureCountText = picture_count_text(album);
    if (pause_fit_due(album)) {
        Result<std::optional<PauseFit>> fitted = fit_pause_to_music(album);
        if (!fitted) return fitted.error();
        refresh.pauseFit = *fitted;
    }
    Result<std::string> length = video_length_text(album);
    if (!length) return length.error();
    refresh.videoLengthText = std::move(length).value();
    return refresh;
}

}  // namespace corvane
