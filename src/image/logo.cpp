/*
 * Checks logo files. Only files whose header says PNG or JPEG are accepted, and when a logo is
 * chosen a CMYK JPEG is also refused. Before a video or preview, the logo must exist and must be
 * no larger than the video. With preview on, it is decoded and placed in a corner by
 * logo_location. Every message shown to the user passes through translated.
 */
#include "image/logo.h"

#include <cstdio>

#include "image/image.h"
#include "image/sniff.h"
#include "model/tables.h"
#include "support/files.h"
#include "support/language.h"

namespace corvane {
namespace {

Error unsupported() {
    return Error{ErrorKind::Unsupported, translated("选中的文件格式不受支持，请选择 PNG 或 JPG 格式的图片。")};
}

// The logo's header, refused unless it is a PNG or a JPEG.
Result<ImageHeader> logo_header(const std::string& path) {
    auto header = image_read_header(path);
    if (!header || (header->type != "PNG" && header->type != "JPEG")) return unsupported();
    return header;
}

}  // namespace

// For example, a 200x100 logo at the bottom right of a 1920x1080 frame lands at (1720, 980). A
// corner value the switch does not match falls back to the top-right corner.
LogoPosition logo_location(int location, int width, int height, int logoWidth, int logoHeight) {
    switch (logo_corner(location)) {
        case LOGO_TOP_LEFT: return {0, 0};
        case LOGO_BOTTOM_LEFT: return {0, height - logoHeight};
        case LOGO_TOP_RIGHT: return {width - logoWidth, 0};
        case LOGO_BOTTOM_RIGHT: return {width - logoWidth, height - logoHeight};
    }
    return {width - logoWidth, 0};
}

Result<std::string> logo_choose(const std::string& path) {
    auto header = logo_header(path);
    if (!header) return header.error();
    // This needs a full decode, so it is done only for JPEGs. A JPEG that cannot be decoded counts
    // as not CMYK and is accepted here.
    if (header->type == "JPEG" && image_is_cmyk(path))
        return Error{ErrorKind::Format,
                     translated("选择的图标文件是一个使用了[CMYK颜色模式]的JPG图片，请先将图标文件转换成[RGB颜色模式]后再使用。")};
    return path;
}

Status logo_check(const ProjectSettings& settings, bool preview, std::optional<PreviewLogo>& previewLogo) {
    // With no logo in use, the file is never touched.
    if (!settings.logoOn || settings.logoPath.empty()) {
        previewLogo.reset();
        return Status::success();
    }
    const std::string& path = settings.logoPath;
    if (!is_regular_file(path)) return Error{ErrorKind::NotFound, translated("选择的图标文件不存在，请重新选择")};
    auto header = logo_header(path);
    if (!header) return header.error();
    // The check uses the header's size, before any decode, and a logo exactly the video's size
    // passes.
    if (header->width > settings.videoWidth || header->height > settings.videoHeight) {
        // A message longer than the buffer is cut short by snprintf.
        char text[256];
        std::snprintf(text, sizeof text, translated("选择的图标尺寸过大(%d x %d)，请选择一个不大于 %d x %d 的图标。"),
                      header->width, header->height, settings.videoWidth, settings.videoHeight);
        return Error{ErrorKind::Limit, text};
    }
    if (preview) {
        // A decode failure keeps the previous preview logo and still reports success.
        if (auto logo = image_read_file(path)) {
            // The position comes from the decoded image's size, not from the header's size.
            int width = static_cast<int>(MagickGetImageWidth(logo->get()));
            int height = static_cast<int>(MagickGetImageHeight(logo->get()));
            LogoPosition at =
                logo_location(settings.logoPosition, settings.videoWidth, settings.videoHeight, width, height);
            previewLogo = PreviewLogo{std::move(logo).value(), at.x, at.y};
        }
    }
    return Status::success();
}

}  // namespace corvane
