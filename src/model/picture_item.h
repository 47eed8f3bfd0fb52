#pragma once
// The caption and the record a picture gets when it is added to the album.
#include <string>

#include "model/album.h"
#include "model/font_table.h"

namespace corvane {

// The caption of a new picture: the album's current caption switch, colour
// scheme and font (no font name when the table is empty), the middle-bottom
// position and no text.
CaptionInfo new_caption_info(const ProjectSettings& settings, const FontTable& fonts);

// A new picture of `path` without animation, with its display name (the part
// of the path after the last '/') and a new caption.
ImageItem new_image_item(std::string path, const ProjectSettings& settings, const FontTable& fonts);

// The message of a picture that cannot be read, naming it as `shown`.
std::string picture_unreadable_text(const std::string& shown);

}  // namespace corvane
