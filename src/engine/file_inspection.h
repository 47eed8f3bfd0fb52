#pragma once
// What the program makes of a single picture or music file, before it is
// part of any album.
#include <optional>
#include <string>

#include "model/picture_type.h"
#include "support/result.h"

namespace corvane {

// The picture type by the file's first bytes.
PictureType recognise_picture_file(const std::string& path);

// The information window's text of a picture ("尺寸: ... 类型: ... 大小: ..."):
// from its header, or from a full decode when the header does not tell.
Result<std::string> picture_information(const std::string& path);

// A file offered as the album's logo: its path, or the refusal to show (in a
// box captioned logo_message_caption(kind)): a picture neither PNG nor JPEG,
// or a CMYK JPEG.
Result<std::string> accept_logo_file(const std::string& path);

struct MusicLength {
    float milliseconds = 0;
    int sampleRate = 0;  // of the last frame; 0 when no frame told
};

// The length of an MP3 file; none when it holds no MPEG audio frame or cannot be read.
std::optional<MusicLength> measure_music_file(const std::string& path);

}  // namespace corvane
