/*
 * Checks an album before a video is generated or previewed, and builds its VideoPlan.
 * prepare_video runs the pictures, video size, logo and music checks in that order and stops at
 * the first refusal, recording which check refused. Only after all of them pass does it call
 * plan_video and add the music check's sample rate. video_file_path and check_video_file turn the
 * save dialog's choice into the output path through the video output helpers.
 */
#include "engine/preflight.h"

#include <algorithm>
#include <filesystem>

#include "image/logo.h"
#include "model/durations.h"
#include "music/music_check.h"
#include "support/files.h"
#include "video/output_name.h"
#include "video/sequencer.h"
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

const char* logo_message_caption(ErrorKind kind) { return translated(kind == ErrorKind::Unsupported ? N_("错误") : N_("提示"));
}

Preflight prepare_video(const Album& album, std::time_t now) {
    // An empty album is refused before any file is touched.
    if (album.pictures.empty()) return refused(PreflightCheck::Pictures, Error{ErrorKind::Usage, NO_PICTURES_MESSAGE});
    // Pictures deleted or moved since they were added would only give a video of the fill colour.
    const auto present = [](const ImageItem& item) { return is_regular_file(item.path); };
    // Refused only when no picture file is left; an album with some missing pictures passes.
    if (std::none_of(album.pictures.begin(), album.pictures.end(), present))
        return refused(PreflightCheck::Pictures, Error{ErrorKind::NotFound, translated(NO_PICTURE_READABLE_MESSAGE)});
    const ProjectSettings& settings = album.settings;
    // Index 0 is taken as no size chosen.
    if (settings.videoSizeIndex == 0)
        return refused(PreflightCheck::VideoSize, Error{ErrorKind::Usage, translated(NO_VIDEO_SIZE_MESSAGE)});
    std::optional<PreviewLogo> unused;
    // Only the logo check's status is kept; the preview it may fill goes into a local that is
    // discarded.
    if (Status logo = logo_check(settings, false, unused); !logo) return refused(PreflightCheck::Logo, logo.error());
    const MusicCheck music = check_music(settings.musicOn, album.music);
    if (Status checked = music.status(); !checked) {
        Preflight result = refused(PreflightCheck::Music, checked.error());
        // The music check's row goes with its refusal, so the front end can select that row.
        result.musicRow = music.row;
        return result;
    }

    Result<VideoPlan> plan = plan_video(album, now);
    // A planning failure is attributed to the Pictures check.
    if (!plan) return refused(PreflightCheck::Pictures, plan.error());
    Preflight result;
    result.plan = std::move(plan).value();
    // plan_video leaves NO_SAMPLE_RATE, so the rate found by the music check is filled in here.
    result.plan.mp3SampleRate = music.mp3SampleRate;
    return result;
}

Result<VideoPlan> plan_video(const Album& album, std::time_t now) {
    Result<LoopCount> extent = stream_extent(album);
    if (!extent) return extent.error();
    VideoPlan plan;
    plan.pictureLimit = extent->pictures;
    plan.frames = extent->frames;
    plan.seconds = extent->seconds;
    plan.durationText = format_duration_ms(extent->seconds);
    plan.proposedName = proposed_video_name(album.settings.defaultNameMode, album.pictures, now);
    return plan;
}

Status check_video_file(const std::string& path) { return check_video_output(path); }

std::string video_file_path(const std::string& chosen) {
    const std::string path = video_output_path(chosen);
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    // When absolute fails its error is ignored and the unresolved path is returned. Otherwise it
    // is normalised: "a/../b.mp4" becomes the working directory plus "/b.mp4".
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

}  // namespace corvane
