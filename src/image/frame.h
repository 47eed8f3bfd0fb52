#pragma once
// The picture buffer every video frame is composed in: 8-bit premultiplied
// BGRA (pixman's a8r8g8b8, cairo's ARGB32 on this little-endian machine) in
// one owned buffer whose rows are aligned for SIMD, plus the operations the
// animations and the frame stream need. A frame is used by one thread at a
// time; the functions keep no state between calls and may run on any thread.
#include <cairo.h>
#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "image/wand.h"
#include "support/result.h"
#include "support/unique_handle.h"

namespace corvane {

using PixmanImagePtr = UniqueHandle<pixman_image_t*, &pixman_image_unref, nullptr>;
using CairoSurfacePtr = UniqueHandle<cairo_surface_t*, &cairo_surface_destroy, nullptr>;
using CairoPtr = UniqueHandle<cairo_t*, &cairo_destroy, nullptr>;

// A colour with straight (not premultiplied) channels.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// "#rrggbb" or "#rgb" (the colour texts of the album's settings); anything
// else is black.
Rgba rgba_from_text(const std::string& text);

// A rectangle in pixels; x and y may be negative.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The part of `a` that also lies in `b` (empty when they do not meet).
PixelRect rect_intersection(const PixelRect& a, const PixelRect& b);

class Frame {
public:
    static constexpr int ROW_ALIGNMENT = 64;  // bytes; pixman and cairo accept it

    // An empty frame (no pixels).
    Frame() = default;
    // A width x height frame, every pixel transparent black. Sizes below 1
    // give an empty frame.
    Frame(int width, int height);
    // A width x height frame filled with `color`.
    Frame(int width, int height, Rgba color);

    // A moved-from frame is empty.
    Frame(Frame&& other) noexcept;
    Frame& operator=(Frame&& other) noexcept;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }  // bytes from one row to the next
    bool empty() const { return width_ == 0; }
    PixelRect bounds() const { return {0, 0, width_, height_}; }
    std::size_t byte_size() const { return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_); }

    std::uint8_t* data() { return pixels_.get(); }
    const std::uint8_t* data() const { return pixels_.get(); }
    std::uint8_t* row(int y) { return data() + static_cast<std::ptrdiff_t>(y) * stride_; }
    const std::uint8_t* row(int y) const { return data() + static_cast<std::ptrdiff_t>(y) * stride_; }

    // A copy with its own buffer.
    Frame clone() const;
    // Becomes a copy of `source`, in its own buffer when the sizes agree: a
    // frame drawn anew for every step of a transition needs no new memory.
    void copy_from(const Frame& source);

    // The pixel at (x, y) with straight channels; (x, y) must lie inside.
    Rgba pixel(int x, int y) const;

    // Fills the whole frame, or the part of `area` inside it, with `color`
    // (replacing what was there).
    void fill(Rgba color);
    void fill(const PixelRect& area, Rgba color);

    // Views onto this frame's buffer without copying. They must not outlive
    // the frame; a cairo surface is flushed when its owner is released, and
    // pixels written around a live cairo surface need cairo_surface_mark_dirty.
    PixmanImagePtr pixman_view() const;
    CairoSurfacePtr cairo_view();

private:
    struct FreeAligned {
        void operator()(std::uint8_t* p) const noexcept;
    };
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::unique_ptr<std::uint8_t[], FreeAligned> pixels_;
};

// A picture decoded into a frame, perhaps at a reduced scale, and its size in
// the file.
struct DecodedPicture {
    Frame frame;
    int width = 0;
    int height = 0;
};

enum class BlendMode {
    Over,    // the source laid over what is there, by its alpha
    Source,  // the source replaces what is there
};

// Lays `area` of `source` (clipped to the source) onto `target` with its
// top-left corner at (x, y), clipped to the target. `opacity` in [0, 1]
// scales the source's alpha first (rounded to 1/255 steps).
void frame_place(Frame& target, int x, int y, const Frame& source, const PixelRect& area,
                 BlendMode mode = BlendMode::Over, double opacity = 1.0);
// The whole of `source`.
void frame_place(Frame& target, int x, int y, const Frame& source, BlendMode mode = BlendMode::Over,
                 double opacity = 1.0);

// A new frame holding the part of `area` inside `source` (empty when none).
Frame frame_crop(const Frame& source, const PixelRect& area);

// The wand's current image as a frame (alpha premultiplied).
Result<Frame> frame_from_wand(MagickWand* wand);
// A new wand holding the frame; it has an alpha channel only when some pixel
// is not opaque.
Result<MagickWandPtr> frame_to_wand(const Frame& frame);

inline constexpr int FRAME_JPEG_QUALITY = 92;

// The frame as a baseline JPEG, 4:2:0. Alpha is ignored: frames handed to
// the encoder or the preview are opaque.
Result<std::vector<std::uint8_t>> frame_encode_jpeg(const Frame& frame, int quality = FRAME_JPEG_QUALITY);

// Bytes of one width x height yuv420p picture (odd sizes round the chroma up).
std::size_t yuv420p_size(int width, int height);

// The frame as yuv420p (BT.601, limited range: what the encoder reads from
// `-pix_fmt yuv420p`), planes Y, U, V one after the other in `out`, which is
// resized to yuv420p_size. Alpha is ignored.
Status yuv420p_convert(const Frame& frame, std::vector<std::uint8_t>& out);

}  // namespace corvane
