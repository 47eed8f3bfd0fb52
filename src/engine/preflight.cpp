#include "engine/preflight.h"

#include <filesystem>

#include "image/logo.h"
#include "model/durations.h"
#include "music/music_check.h"
#include "video/output_name.h"
#include "video/video_length.h"

namespace corvane {
namespace {

Preflight refused(PreflightCheck check, Error error) {
    Preflight result;
    result.refusal = std::move(error);
    result.refusedBy = check;
    return result;
}

}  // namespace

Preflight prepare_video(const Album& album, std::time_t now) {
    if (album.pictures.empty()) return refused(PreflightCheck::Pictures, Error{ErrorKind::Usage, NO_PICTURES_MESSAGE});
    const ProjectSettings& settings = album.settings;
    if (settings.videoSizeIndex == 0)
        return refused(PreflightCheck::VideoSize, Error{ErrorKind::Usage, NO_VIDEO_SIZE_MESSAGE});
    std::optional<PreviewLogo> unused;
    if (Status logo = logo_check(settings, false, unused); !logo) return refused(PreflightCheck::Logo, logo.error());
    const MusicCheck music = check_music(settings.bgsound, album.music);
    if (Status checked = music.status(); !checked) {
        Preflight result = refused(PreflightCheck::Music, checked.error());
        result.musicRow = music.row;
        return result;
    }

    Result<LoopCount> extent = stream_extent(album);
    if (!extent) return refused(PreflightCheck::Pictures, extent.error());
    Preflight result;
    result.plan.pictureLimit = extent->pictures;
    result.plan.seconds = extent->seconds;
    result.plan.durationText = format_duration_ms(extent->seconds);
    result.plan.mp3SampleRate = music.mp3SampleRate;
    result.plan.proposedName = proposed_video_name(settings.defaultNameMode, album.pictures, now);
    return result;
}

std::string video_file_path(const std::string& chosen) {
    const std::string path = video_output_path(chosen);
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

}  // namespace corvane
