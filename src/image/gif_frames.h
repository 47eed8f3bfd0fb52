#pragma once
// The frames of an animated GIF, each composed to a whole picture over the
// frames before it (as a viewer shows them), decoded one at a time so that a
// long animation never sits in memory all at once. Reading and encoding a
// frame need at most GIF_BYTES_PER_PIXEL bytes per pixel of the animation's
// canvas, and nothing of the image library's pixel cache.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/result.h"

namespace corvane {

// Largest animation canvas accepted, in pixels (each side and in all).
inline constexpr int GIF_MAX_SIDE = 16384;
inline constexpr std::int64_t GIF_MAX_AREA = 32ll << 20;
// The canvas and the copy a "restore previous" frame returns to, RGBA each.
inline constexpr int GIF_BYTES_PER_PIXEL = 8;

// One composed frame: straight (not premultiplied) RGBA, row by row.
struct GifFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool has_transparency() const;
};

class GifFrameReader {
public:
    // Opens the file and counts its frames. Fails with kind Format when it is
    // not a readable GIF or holds no frame, and with kind Limit (its size in
    // the message) when its canvas is larger than the limits.
    static Result<std::unique_ptr<GifFrameReader>> open(const std::string& path);
    ~GifFrameReader();
    GifFrameReader(const GifFrameReader&) = delete;
    GifFrameReader& operator=(const GifFrameReader&) = delete;

    int frame_count() const { return frameCount_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Composes the next frame; null after the last one. The frame stays the
    // reader's and is valid until the next call. An error when the file's
    // data is broken at that frame.
    Result<const GifFrame*> next();

private:
    struct Decoder;
    GifFrameReader() = default;
    std::unique_ptr<Decoder> decoder_;
    int frameCount_ = 0;
    int width_ = 0;
    int height_ = 0;
};

enum class GifFrameFormat { Png, Jpeg };

// The frame encoded as a PNG (with its alpha channel) or a JPEG (over white).
Result<std::vector<std::uint8_t>> encode_gif_frame(const GifFrame& frame, GifFrameFormat format);

}  // namespace corvane
