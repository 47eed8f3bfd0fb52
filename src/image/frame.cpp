/*
 * Implements the premultiplied BGRA Frame and the conversions around it. Pixels live in one zeroed
 * buffer aligned to 64 bytes, with each row's stride rounded up to a multiple of 64; pixman and
 * cairo views wrap that buffer in place. frame_place builds on pixman for clipped copies and
 * blends, and uses a plain row copy for opaque replacement. The image library exchanges tightly
 * packed straight-alpha pixels, so frame_from_wand and frame_to_wand convert through a temporary
 * buffer, premultiplying or unpremultiplying each pixel. JPEG encoding passes the frame rows and
 * stride to turbojpeg directly.
 */
#include "image/frame.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "image/yuv420.h"

namespace corvane {
namespace {

using TurboJpegPtr = UniqueHandle<tjhandle, &tjDestroy, nullptr>;
using TurboJpegBuffer = UniqueHandle<unsigned char*, &tjFree, nullptr>;

// Premultiplied channel of a straight `value` with alpha `alpha`, rounded.
std::uint8_t premultiply(std::uint8_t value, std::uint8_t alpha) {
    // Value 200 at alpha 128: (25600 + 127) / 255 = 100.
    return static_cast<std::uint8_t>((value * alpha + 127) / 255);
}

// Zero alpha has no recoverable colour, so 0 is returned; the min keeps a channel above its alpha
// from overflowing 255. 100 at alpha 128 gives (25500 + 64) / 128 = 199, so a round trip can lose
// a step.
std::uint8_t unpremultiply(std::uint8_t value, std::uint8_t alpha) {
    if (alpha == 0) return 0;
    return static_cast<std::uint8_t>(std::min(255, (value * 255 + alpha / 2) / alpha));
}

// The colour as pixman's a8r8g8b8 word, premultiplied.
std::uint32_t packed_premultiplied(Rgba c) {
    // Alpha fills the top byte; pure blue at alpha 128 packs to 0x80000080 since its blue
    // premultiplies to 128.
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{premultiply(c.r, c.a)} << 16) |
           (std::uint32_t{premultiply(c.g, c.a)} << 8) | premultiply(c.b, c.a);
}

// The -1 lets rgba_from_text reject the whole text on any non-hex character.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Error frame_error(std::string message) { return Error{ErrorKind::Failed, std::move(message)}; }

}  // namespace

Rgba rgba_from_text(const std::string& text) {
    // Every rejected text falls back to the default Rgba, opaque black.
    if (text.empty() || text[0] != '#') return {};
    const std::size_t digits = text.size() - 1;
    if (digits != 6 && digits != 3) return {};
    int values[6] = {};
    for (std::size_t i = 0; i < digits; ++i) {
        values[i] = hex_digit(text[i + 1]);
        if (values[i] < 0) return {};
    }
    // The short form repeats each digit, so "#a3f" gives 170, 51, 255.
    if (digits == 3) {
        return {static_cast<std::uint8_t>(values[0] * 17), static_cast<std::uint8_t>(values[1] * 17),
                static_cast<std::uint8_t>(values[2] * 17)};
    }
    return {static_cast<std::uint8_t>(values[0] * 16 + values[1]),
            static_cast<std::uint8_t>(values[2] * 16 + values[3]),
            static_cast<std::uint8_t>(values[4] * 16 + values[5])};
}

PixelRect rect_intersection(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    // Right and bottom edges are summed in long so that x + width cannot overflow int; {-5, 0, 10,
    // 10} with {0, 0, 4, 4} gives {0, 0, 4, 4}.
    const long right = std::min(static_cast<long>(a.x) + a.width, static_cast<long>(b.x) + b.width);
    const long bottom = std::min(static_cast<long>(a.y) + a.height, static_cast<long>(b.y) + b.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

// The buffer was allocated with 64-byte alignment, and aligned new must be matched by the aligned
// delete.
void Frame::FreeAligned::operator()(std::uint8_t* p) const noexcept {
    ::operator delete[](p, std::align_val_t{ROW_ALIGNMENT});
}

Frame::Frame(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    // Rows are padded to a multiple of 64 bytes: width 10 needs 40 bytes and gets a 64-byte
    // stride, width 100 needs 400 and gets 448.
    stride_ = (width * 4 + ROW_ALIGNMENT - 1) / ROW_ALIGNMENT * ROW_ALIGNMENT;
    pixels_.reset(static_cast<std::uint8_t*>(::operator new[](byte_size(), std::align_val_t{ROW_ALIGNMENT})));
    // Zeroed bytes are transparent black in premultiplied BGRA, including the row padding.
    std::memset(pixels_.get(), 0, byte_size());
}

// Zeroing the source's sizes makes it report empty, matching its now null buffer.
Frame::Frame(Frame&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      stride_(std::exchange(other.stride_, 0)),
      pixels_(std::move(other.pixels_)) {}

Frame& Frame::operator=(Frame&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        stride_ = std::exchange(other.stride_, 0);
        pixels_ = std::move(other.pixels_);
    }
    return *this;
}

Frame::Frame(int width, int height, Rgba color) : Frame(width, height) { fill(color); }

// An empty frame clones to another empty frame, since Frame(0, 0) allocates nothing.
Frame Frame::clone() const {
    Frame copy(width_, height_);
    if (!empty()) std::memcpy(copy.data(), data(), byte_size());
    return copy;
}

void Frame::copy_from(const Frame& source) {
    if (this == &source) return;
    // Differing sizes take a fresh buffer; equal sizes reuse this one with a single memcpy of
    // stride x height bytes.
    if (width_ != source.width_ || height_ != source.height_) {
        *this = source.clone();
        return;
    }
    if (!empty()) std::memcpy(data(), source.data(), byte_size());
}

Rgba Frame::pixel(int x, int y) const {
    // There is no bounds check; the bytes are stored B, G, R, A.
    const std::uint8_t* p = row(y) + x * 4;
    const std::uint8_t a = p[3];
    return {unpremultiply(p[2], a), unpremultiply(p[1], a), unpremultiply(p[0], a), a};
}

void Frame::fill(Rgba color) { fill(bounds(), color); }

void Frame::fill(const PixelRect& area, Rgba color) {
    const PixelRect r = rect_intersection(area, bounds());
    if (r.empty()) return;
    // pixman_fill takes its stride in 32-bit words and writes the colour over the area without
    // blending.
    pixman_fill(reinterpret_cast<std::uint32_t*>(data()), stride_ / 4, 32, r.x, r.y, r.width, r.height,
                packed_premultiplied(color));
}

// The pixman image wraps pixels_ in place with the frame's stride; it does not own them.
PixmanImagePtr Frame::pixman_view() const {
    if (empty()) return {};
    // pixman takes a non-const pointer; a view used as a source is only read.
    return PixmanImagePtr(pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_,
                                                   reinterpret_cast<std::uint32_t*>(pixels_.get()), stride_));
}

CairoSurfacePtr Frame::cairo_view() {
    if (empty()) return {};
    return CairoSurfacePtr(cairo_image_surface_create_for_data(data(), CAIRO_FORMAT_ARGB32, width_, height_, stride_));
}

void frame_place(Frame& target, int x, int y, const Frame& source, const PixelRect& area, BlendMode mode,
                 double opacity) {
    // The source rectangle clipped to the source, then its landing place to the target.
    const PixelRect from = rect_intersection(area, source.bounds());
    // Zero opacity with Over changes nothing; with Source it goes on, and the zero mask clears the
    // landing area to transparent.
    if (from.empty() || (opacity <= 0.0 && mode == BlendMode::Over)) return;
    const PixelRect to =
        rect_intersection({x + (from.x - area.x), y + (from.y - area.y), from.width, from.height}, target.bounds());
    if (to.empty()) return;
    // Clipping the landing place shifts the read start by the same amount: landing at -1 clipped
    // to 0 reads from source x 1.
    const int src_x = from.x + (to.x - (x + (from.x - area.x)));
    const int src_y = from.y + (to.y - (y + (from.y - area.y)));

    // Opacity 0.5 gives level lround(127.5) = 128.
    const int level = static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
    // Opaque replacement is a row-by-row memcpy of the clipped rectangle, skipping pixman.
    if (mode == BlendMode::Source && level == 255) {
        for (int row = 0; row < to.height; ++row) {
            std::memcpy(target.row(to.y + row) + to.x * 4, source.row(src_y + row) + src_x * 4,
                        static_cast<std::size_t>(to.width) * 4);
        }
        return;
    }
    PixmanImagePtr src = source.pixman_view();
    PixmanImagePtr dst = target.pixman_view();
    PixmanImagePtr mask;
    // A solid-alpha mask scales the source only when opacity is below full; times 257 maps 255 to
    // 65535.
    if (level < 255) {
        const pixman_color_t alpha{0, 0, 0, static_cast<std::uint16_t>(level * 257)};
        mask.reset(pixman_image_create_solid_fill(&alpha));
    }
    // pixman works in premultiplied a8r8g8b8, the layout every Frame already has.
    pixman_image_composite32(mode == BlendMode::Over ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, src.get(), mask.get(),
                             dst.get(), src_x, src_y, 0, 0, to.x, to.y, to.width, to.height);
}

void frame_place(Frame& target, int x, int y, const Frame& source, BlendMode mode, double opacity) {
    frame_place(target, x, y, source, source.bounds(), mode, opacity);
}

Frame frame_crop(const Frame& source, const PixelRect& area) {
    const PixelRect r = rect_intersection(area, source.bounds());
    // An area entirely outside the source yields an empty frame.
    if (r.empty()) return {};
    Frame out(r.width, r.height);
    frame_place(out, 0, 0, source, r, BlendMode::Source);
    return out;
}

Result<Frame> frame_from_wand(MagickWand* wand) {
    const auto width = static_cast<int>(MagickGetImageWidth(wand));
    const auto height = static_cast<int>(MagickGetImageHeight(wand));
    // An empty image is an error, not an empty frame.
    if (width <= 0 || height <= 0) return frame_error(translated("图像为空"));
    Frame frame(width, height);
    // The export is tightly packed at width x 4 bytes per row, unlike the frame's padded stride,
    // so rows are copied one by one while premultiplying.
    std::vector<std::uint8_t> straight(static_cast<std::size_t>(width) * height * 4);
    if (MagickExportImagePixels(wand, 0, 0, static_cast<size_t>(width), static_cast<size_t>(height), "BGRA",
                                CharPixel, straight.data()) == MagickFalse) {
        return frame_error(wand_error_text(wand));
    }
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = straight.data() + static_cast<std::size_t>(y) * width * 4;
        std::uint8_t* out = frame.row(y);
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            const std::uint8_t a = in[3];
            out[0] = premultiply(in[0], a);
            out[1] = premultiply(in[1], a);
            out[2] = premultiply(in[2], a);
            out[3] = a;
        }
    }
    return frame;
}

Result<MagickWandPtr> frame_to_wand(const Frame& frame) {
    if (frame.empty()) return frame_error(translated("图像为空"));
    const int width = frame.width();
    const int height = frame.height();
    // Tracks whether every pixel has alpha 255, to decide on dropping the alpha channel below.
    bool opaque = true;
    std::vector<std::uint8_t> straight(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = frame.row(y);
        std::uint8_t* out = straight.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            const std::uint8_t a = in[3];
            opaque = opaque && a == 255;
            out[0] = unpremultiply(in[0], a);
            out[1] = unpremultiply(in[1], a);
            out[2] = unpremultiply(in[2], a);
            out[3] = a;
        }
    }
    MagickWandPtr wand = wand_new();
    if (MagickConstituteImage(wand.get(), static_cast<size_t>(width), static_cast<size_t>(height), "BGRA", CharPixel,
                              straight.data()) == MagickFalse) {
        return frame_error(wand_error_text(wand.get()));
    }
    // A fully opaque frame yields a wand without an alpha channel.
    if (opaque) MagickSetImageAlphaChannel(wand.get(), DeactivateAlphaChannel);
    return wand;
}

Result<std::vector<std::uint8_t>> frame_encode_jpeg(const Frame& frame, int quality) {
    if (frame.empty()) return frame_error(translated("图像为空"));
    TurboJpegPtr encoder(tjInitCompress());
    if (!encoder) return frame_error(translated("无法压缩 JPEG 图像"));
    unsigned char* jpeg = nullptr;
    unsigned long jpeg_size = 0;
    // The frame's own stride is passed, so padded rows need no repacking; the alpha byte is
    // ignored by the encoder.
    const int failed = tjCompress2(encoder.get(), frame.data(), frame.width(), frame.stride(), frame.height(),
                                   TJPF_BGRA, &jpeg, &jpeg_size, TJSAMP_420, quality, 0);
    // turbojpeg allocates the output; taking ownership before the failure check frees it on every
    // path.
    TurboJpegBuffer owned(jpeg);
    if (failed != 0) return frame_error(translated("无法压缩 JPEG 图像: ") + std::string(tjGetErrorStr2(encoder.get())));
    return std::vector<std::uint8_t>(jpeg, jpeg + jpeg_size);
}

// 1920 x 1080 gives 2073600 + 2 x 518400 = 3110400 bytes; 5 x 3 rounds the chroma to 3 x 2, giving
// 15 + 12 = 27.
std::size_t yuv420p_size(int width, int height) {
    const std::size_t luma = static_cast<std::size_t>(width) * height;
    const std::size_t chroma = static_cast<std::size_t>((width + 1) / 2) * ((height + 1) / 2);
    return luma + 2 * chroma;
}

Status yuv420p_convert(const Frame& frame, std::vector<std::uint8_t>& out) {
    if (frame.empty()) return frame_error(translated("图像为空"));
    // Resizing before the conversion lets a reused vector keep its memory when the size stays the
    // same.
    out.resize(yuv420p_size(frame.width(), frame.height()));
    frame_to_yuv420p(frame, out.data());
    return Status::success();
}

}  // namespace corvane
