/*
 * Makes the starting caption and record of a picture added to the album, and the message shown for
 * a picture that cannot be read; new_image_item takes its caption from new_caption_info, which
 * copies the caption switch, colour scheme and font from the project settings and font table.
 */
#include "model/picture_item.h"

#include <utility>

#include "model/tables.h"
#include "support/files.h"
#include "support/language.h"

namespace corvane {

CaptionInfo new_caption_info(const ProjectSettings& settings, const FontTable& fonts) {
    CaptionInfo caption;
    caption.enabled = settings.captionsOn ? 1 : 0;
    caption.position = NEW_CAPTION_POSITION;
    const CaptionColorScheme& scheme = caption_color_scheme(settings.captionColorScheme);
    caption.backgroundColor = scheme.boxColor;
    caption.textColor = scheme.textColor;
    int font = settings.captionFont;
    // An index outside the table falls back to its first entry; with no fonts, fontName stays as
    // CaptionInfo leaves it.
    if (font >= 0 && font < static_cast<int>(fonts.entries.size()))
        caption.fontName = fonts.entries[static_cast<std::size_t>(font)].displayName;
    else if (!fonts.empty())
        caption.fontName = fonts.entries.front().displayName;
    return caption;
}

ImageItem new_image_item(std::string path, const ProjectSettings& settings, const FontTable& fonts) {
    ImageItem item;
    item.fileName = std::string(file_name_part(path));
    item.path = std::move(path);
    item.animationIndex = ANIM_NONE;
    item.animationName = NO_ANIMATION_NAME;
    item.caption = new_caption_info(settings, fonts);
    return item;
}

std::string picture_unreadable_text(const std::string& shown) {
    return translated("图片读取失败:") + std::string("\r\n") + shown;
}

}  // namespace corvane
