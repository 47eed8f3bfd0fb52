#include "engine/status.h"

#include <cstdio>

#include "engine/file_inspection.h"
#include "model/durations.h"
#include "video/sequencer.h"
#include "video/video_length.h"

namespace corvane {

std::string picture_count_text(const Album& album) {
    char text[32];
    std::snprintf(text, sizeof text, "%d 张图片", static_cast<int>(album.pictures.size()));
    return text;
}

std::string audio_length_text(const MusicList& music) { return "音频长度: " + format_duration(music_length(music)); }

Result<std::string> video_length_text(const Album& album) {
    if (album.pictures.empty()) return std::string("视频长度: 00:00:00");
    Result<float> seconds = video_length(album);
    if (!seconds) return seconds.error();
    return "视频长度: " + format_duration(*seconds);
}

Result<SelectionStatus> selection_status(const Album& album, const std::vector<int>& selected) {
    SelectionStatus status;
    char text[64];
    if (selected.empty()) return status;
    if (selected.size() > 1) {
        std::snprintf(text, sizeof text, "选中了 %d 张图片", static_cast<int>(selected.size()));
        status.text = text;
        return status;
    }
    const int index = selected.front();
    if (index < 0 || index >= static_cast<int>(album.pictures.size())) return status;
    const ImageItem& item = album.pictures[static_cast<std::size_t>(index)];
    if (Result<std::string> info = picture_information(item.path))
        status.text = *info;
    else
        status.information = "无法识别的图片:\r\n" + item.path;
    Result<int> frames = picture_frame_count(album.settings, item);
    if (!frames) return frames.error();
    std::snprintf(text, sizeof text, ", 动画长度: %0.2f秒",
                  static_cast<double>(static_cast<float>(*frames) / static_cast<float>(FRAME_RATE)));
    status.text += text;
    return status;
}

bool pause_fit_due(const Album& album) {
    const ProjectSettings& settings = album.settings;
    return settings.musicOn && settings.fitPauseToMusic && album.music.size() > 0;
}

Result<std::optional<PauseFit>> fit_pause_if_due(Album& album) {
    if (!pause_fit_due(album)) return std::optional<PauseFit>();
    return fit_pause_to_music(album);
}

}  // namespace corvane
