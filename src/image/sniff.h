#pragma once
// Recognising a picture file by its first bytes and reading its size from the
// file header, without decoding any pixels.
#include <cstdint>
#include <string>

#include "image/picture_bytes.h"
#include "model/picture_type.h"
#include "support/result.h"

namespace corvane {

// The picture type named by the first two bytes ("BM", FF D8, "GI", 89 50),
// or Unknown. The extension plays no part.
PictureType picture_type_of_magic(const PictureBytes& bytes);

// Whether a JPEG's data runs up to its end marker; a file cut short decodes
// with its missing part grey, and is to be treated as damaged.
bool jpeg_reaches_its_end(const PictureBytes& bytes);

// The ImageMagick format name of a picture type ("JPEG", ...), or "".
const char* picture_format_name(PictureType type);

// The picture's type. A GIF is walked block by block to tell a single
// picture from an animation or a truncated file.
PictureType image_sniff_bytes(const PictureBytes& bytes);
PictureType image_sniff_type(const std::string& path);

struct ImageHeader {
    std::string type;            // "BMP", "JPEG", "GIF" or "PNG"
    int width = 0;
    int height = 0;
    std::int64_t file_size = 0;  // bytes; for a BMP the size its header declares
};

// The header of a recognised picture; the error code is 0 for a file that
// cannot be opened, an unknown type or an implausible header.
Result<ImageHeader> image_parse_header(const PictureBytes& bytes);
Result<ImageHeader> image_read_header(const std::string& path);

// "尺寸: ... 类型: ... 大小: ..." with the size in bytes, KB or MB.
std::string picture_info_text(int width, int height, const std::string& type, std::int64_t size);

// The information text from the header alone.
Result<std::string> image_header_info(const std::string& path);

}  // namespace corvane
