#include "cli/session.h"

#include <cstdio>
#include <filesystem>

#include "animations/catalogue.h"
#include "image/sniff.h"
#include "model/preferences.h"
#include "music/mp3.h"
#include "support/text.h"
#include "video/video_length.h"

namespace corvane::cli {

ProjectSettings preference_settings() {
    ProjectSettings settings;
    read_preferences(user_preference_sources(), settings);
    return settings;
}

Status picture_admission(const std::string& path) {
    switch (image_sniff_type(path)) {
        case PICTURE_UNREADABLE: return Error{ErrorKind::Io, "图片读取失败:\r\n" + path};
        case PICTURE_ANIMATION: return Error{ErrorKind::Animated, "不支持gif动画图片:\r\n" + path};
        case PICTURE_UNKNOWN: return Error{ErrorKind::Format, "无法识别的图片:\r\n" + path};
        default: return Status::success();
    }
}

namespace {

std::string describe(const ProjectWarning& warning) {
    switch (warning.kind) {
        case ProjectWarning::Kind::MusicSkipped: return "music left out: " + warning.subject;
        case ProjectWarning::Kind::PictureSkipped: return one_line(warning.message);
        case ProjectWarning::Kind::VideoSizeRefused: return "video size refused: " + warning.subject;
        case ProjectWarning::Kind::CaptionFontMissing: return "captions left out: no caption font on this computer";
        case ProjectWarning::Kind::PicturesOverLimit:
            return warning.subject + " pictures left out: an album holds at most " + std::to_string(MAX_PICTURES);
    }
    return warning.subject;
}

}  // namespace

Result<Album> open_album(const std::string& path, const FontTable& fonts) {
    VideoSizeList sizes;
    ProjectReadContext context{fonts, sizes, {}, {}, {}};
    context.measure_music = [](const std::string& file, int* sampleRate) { return mp3_measure(file, sampleRate); };
    context.animation_name = [](int code) { return animation_name_of(code); };
    context.check_picture = picture_admission;

    Album start;
    start.settings = preference_settings();
    Result<LoadedProject> loaded = load_project_file(path, context, std::move(start));
    if (!loaded) return loaded.error();
    for (const ProjectWarning& warning : loaded->warnings) warn(describe(warning));
    Album& album = loaded->album;
    // As after opening in the desktop program: the pause follows the music when asked to.
    const ProjectSettings& settings = album.settings;
    if (settings.bgsound && settings.bgsound_auto_set_pause_time && album.music.size() > 0) {
        Result<std::optional<PauseFit>> fitted = fit_pause_to_music(album);
        if (!fitted) return fitted.error();
    }
    return std::move(album);
}

std::string absolute_path(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

bool usable_video_size(VideoSize size) {
    return size.width % 2 == 0 && size.height % 2 == 0 && size.width >= CUSTOM_WIDTH_MIN &&
           size.width <= CUSTOM_WIDTH_MAX && size.height >= CUSTOM_HEIGHT_MIN && size.height <= CUSTOM_HEIGHT_MAX;
}

void set_video_size(ProjectSettings& settings, VideoSize size) {
    VideoSizeList sizes;
    settings.videoSizeIndex = sizes.add_custom(size);
    settings.videoWidth = size.width;
    settings.videoHeight = size.height;
}

std::string one_line(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool lineBreak = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        line += lineBreak ? ' ' : text[i];
        if (lineBreak) ++i;
    }
    return line;
}

void warn(const std::string& text) {
    std::fprintf(stderr, "corvane-render: warning: %s\n", shortened(text, MAX_SHOWN_BYTES).c_str());
}

}  // namespace corvane::cli
