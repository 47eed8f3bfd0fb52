/*
 * Helpers that write solid-colour JPEG files, build album items and read back one pixel of a
 * recorded frame.
 */
#include "video_fixtures.h"

#include <gtest/gtest.h>

namespace corvane::testing {

void write_solid_jpeg(const std::string& path, int width, int height, const char* colour) {
    MagickWandPtr picture = solid_image(width, height, colour);
    MagickSetImageFormat(picture.get(), "JPEG");
    ASSERT_EQ(MagickWriteImage(picture.get(), path.c_str()), MagickTrue) << path;
}

ImageItem plain_item(const std::string& path, int code) {
    ImageItem item;
    item.path = path;
    item.animationIndex = code;
    // The file name is what follows the last '/'; a path without one keeps its whole text, since
    // npos + 1 wraps to 0.
    item.fileName = path.substr(path.rfind('/') + 1);
    return item;
}

Rgb frame_pixel(const RecordedFrame& frame, int x, int y) { return pixel_at(decode_frame(frame).get(), x, y); }

}  // namespace corvane::testing
