/*
 * Opens a desktop project file: the whole file is read up to MAX_PROJECT_FILE_BYTES, then passed
 * to read_project with callbacks for music, animation names and picture checks. The warnings that
 * come back are sorted: the over-limit count becomes a number, and the rest are kept for the
 * caller.
 */
#include "engine/desktop_project.h"

#include "animations/catalogue.h"
#include "image/sniff.h"
#include "music/mp3.h"
#include "support/files.h"

namespace corvane {

Status picture_admission(const std::string& path) {
    // Unreadable, animated and unrecognised pictures each get their own error kind, with the path
    // on the line after "\r\n"; any other sniffed type is admitted.
    switch (image_sniff_type(path)) {
    case PICTURE_UNREADABLE: return Error{ErrorKind::Io, "图片读取失败:\r\n" + path};
    case PICTURE_ANIMATION: return Error{ErrorKind::Animated, "不支持gif动画图片:\r\n" + path};
    case PICTURE_UNKNOWN: return Error{ErrorKind::Format, "无法识别的图片:\r\n" + path};
    default: return {};
    }
}

Status open_project_file(const std::string& path, Album& album, VideoSizeList& sizes, const FontTable& fonts,
                         ProjectOpening& opening) {
    Result<std::string> bytes = read_file(path, MAX_PROJECT_FILE_BYTES);
    // The read's error kind and errno are kept under the open-failure text.
    if (!bytes) return Error{bytes.kind(), PROJECT_OPEN_FAILED, bytes.error().sysErrno};
    // An empty file is reported as a read failure rather than an open failure.
    if (bytes->empty()) return Error{ErrorKind::Io, PROJECT_READ_FAILED};

    ProjectReadContext context{fonts, sizes, {}, {}, {}};
    context.measure_music = [](const std::string& file, int* sampleRate) { return mp3_measure(file, sampleRate); };
    context.animation_name = [](int code) { return animation_name_of(code); };
    context.check_picture = picture_admission;
    std::vector<ProjectWarning> warnings;
    Status read = read_project(*bytes, album, context, warnings);
    for (ProjectWarning& warning : warnings) {
        if (warning.kind == ProjectWarning::Kind::PicturesOverLimit)
            opening.leftOut = std::stoi(warning.subject);
        else
            opening.warnings.push_back(std::move(warning));
    }
    // Returned after the warnings are sorted, so they reach the caller even when the read failed.
    return read;
}

}  // namespace corvane
