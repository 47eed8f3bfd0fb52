/*
 * Builds the status-bar texts from the album: the picture count, the music length, the video
 * length and the selection part. It also decides whether the pause should be fitted to the music
 * and applies the fit. Errors from video_length, picture_frame_count and fit_pause_to_music are
 * passed on unchanged.
 */
#include "engine/status.h"

#include <cstdio>

#include "engine/file_inspection.h"
#include "model/durations.h"
#include "support/language.h"
#include "support/text.h"
#include "video/sequencer.h"
#include "video/video_length.h"

namespace corvane {

std::string picture_count_text(const Album& album) {
    // The count is widened to unsigned long to match the %lu conversion.
    const unsigned long count = album.pictures.size();
    // TRANSLATORS: the status bar's picture count, "12 张图片"
    return format_text(translated_plural("%lu 张图片", "%lu 张图片", count), count);
}

std::string audio_length_text(const MusicList& music) {
    // TRANSLATORS: the status bar's music length, "音频长度: 00:03:20"
    return translated_with(N_("音频长度: %s"), format_duration(music_length(music)));
}

Result<std::string> video_length_text(const Album& album) {
    // TRANSLATORS: the status bar's video length, "视频长度: 00:01:20"
    if (album.pictures.empty()) return translated_with(N_("视频长度: %s"), "00:00:00");
    Result<float> seconds = video_length(album);
    if (!seconds) return seconds.error();
    return translated_with(N_("视频长度: %s"), format_duration(*seconds));
}

Result<SelectionStatus> selection_status(const Album& album, const std::vector<int>& selected) {
    SelectionStatus status;
    // No selection yields an empty text and no information line.
    if (selected.empty()) return status;
    if (selected.size() > 1) {
        const unsigned long count = selected.size();
        status.text = format_text(translated_plural("选中了 %lu 张图片", "选中了 %lu 张图片", count), count);
        return status;
    }
    const int index = selected.front();
    // An index outside the picture list yields an empty status, not an error.
    if (index < 0 || index >= static_cast<int>(album.pictures.size())) return status;
    const ImageItem& item = album.pictures[static_cast<std::size_t>(index)];
    // An unreadable picture sets only the information line; its text stays empty, but the
    // animation length is still appended below.
    if (Result<std::string> info = picture_information(item.path))
        status.text = *info;
    else
        status.information = translated("无法识别的图片:") + std::string("\r\n") + item.path;
    Result<int> frames = picture_frame_count(album.settings, item);
    // A frame-count error discards the information gathered above.
    if (!frames) return frames.error();
    // TRANSLATORS: follows the picture's information in the status bar, ", 动画长度: 0.80秒"
    status.text += format_text(translated(", 动画长度: %0.2f秒"),
                               static_cast<double>(static_cast<float>(*frames) / static_cast<float>(FRAME_RATE)));
    return status;
}

bool pause_fit_due(const Album& album) {
    const ProjectSettings& settings = album.settings;
    // All three conditions must hold; music switched on with an empty list is not due.
    return settings.musicOn && settings.fitPauseToMusic && album.music.size() > 0;
}

Result<std::optional<PauseFit>> fit_pause_if_due(Album& album) {
    // When no fit is due, the result is an empty optional with success, and the album is left
    // untouched.
    if (!pause_fit_due(album)) return std::optional<PauseFit>();
    return fit_pause_to_music(album);
}

}  // namespace corvane
