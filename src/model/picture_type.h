#pragma once
// What a picture file is, judged by its first bytes. The numbers are the
// type codes the program shows.

namespace corvane {

enum class PictureType {
    Jpeg = 113,
    Png = 114,
    Gif = 115,
    Bmp = 116,
    Animation = -1,  // a GIF with more than one image
    Unknown = -2,    // not a recognised picture
    Unreadable = 0,  // the file cannot be opened
};

// Whether a picture of this type can be used in an album.
constexpr bool is_usable_picture(PictureType type) { return static_cast<int>(type) > 0; }

}  // namespace corvane
