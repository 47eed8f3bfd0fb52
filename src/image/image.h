#pragma once
// Decoding picture files for the video, fitting them onto the video canvas,
// the list thumbnail and the information text. Every function may be called
// from any thread once the ImageLibrary has started. Files are read by the
// program, recognised by their bytes and handed to ImageMagick as a blob with
// the format named, never by file name.
#include <cstdint>
#include <string>
#include <vector>

#include "image/frame.h"
#include "image/wand.h"
#include "model/thumbnail.h"
#include "support/result.h"

namespace corvane {

inline constexpr const char* THUMB_BORDER_COLOR = "#d4d0c8";

// Where a picture lands on the canvas: its size after shrinking and its top-left corner.
struct CanvasPlacement {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

// Decodes a picture for the video: profiles stripped, transparency flattened
// onto `fill_color` (a BMP's alpha is ignored instead), the first image of a
// PSD, CMYK converted to sRGB. A picture the image library cannot hold whole
// is refused. The error message is the read-failure text.
Result<MagickWandPtr> image_read_picture(const std::string& path, const std::string& fill_color);

// What fills the canvas beside a picture that does not cover it.
enum class CanvasFill {
    Color,    // the fill colour
    Blurred,  // a blurred, darkened copy of the picture (transparency is still flattened onto the colour)
};

// The picture decoded for the video and fitted onto a canvas_width x
// canvas_height frame of `fill_color`, as image_read_picture and
// image_fit_canvas make it, or over its blurred copy. A JPEG is decoded at a
// reduced scale that still covers its place on the canvas, and so is a PNG
// too large for the image library to hold whole. The error message is the
// read-failure text.
Result<Frame> image_fit_picture(const std::string& path, int canvas_width, int canvas_height,
                                const std::string& fill_color, CanvasFill fill = CanvasFill::Color);

// A w x h picture on a W x H canvas: shrunk to fit keeping its aspect ratio,
// never enlarged, centred.
CanvasPlacement image_fit_geometry(int canvas_width, int canvas_height, int width, int height);

// A new canvas_width x canvas_height image filled with `fill_color` with the
// picture on it. `picture` may be resized in place; the caller keeps it.
Result<MagickWandPtr> image_fit_canvas(int canvas_width, int canvas_height, MagickWand* picture,
                                       const std::string& fill_color);

// The size of a w x h picture inside a thumbnail box of box_width x box_height.
CanvasPlacement image_thumbnail_geometry(int box_width, int box_height, int width, int height);

// The list icon of a picture file, `width` x `height` with a one-pixel border.
// Fails with kind Animated for an animation, Limit for a picture past the
// size limits (its size in the message), Format for any other failure.
Result<Thumbnail> image_make_thumbnail(const std::string& path, int width = THUMB_WIDTH,
                                       int height = THUMB_HEIGHT);

// The information text from a full decode; error "注意: 这不是一个有效的图片".
Result<std::string> image_info_text(const std::string& path);

// True when the decoded picture is CMYK; false also when it cannot be decoded.
bool image_is_cmyk(const std::string& path);

// Every image of a picture file (all frames of a GIF), the iterator on the last.
Result<MagickWandPtr> image_read_file(const std::string& path);

// Writes the wand's current image to `path` in the format its extension names
// (jpg, jpeg, png, gif, bmp); the file appears whole or not at all, readable
// by its owner only.
Status image_write_file(MagickWand* wand, const std::string& path);

}  // namespace corvane
