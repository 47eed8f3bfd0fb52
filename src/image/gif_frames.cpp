/*
 * Reads an animated GIF through giflib and turns each frame into a whole RGBA picture. Opening
 * reads the file twice: one pass counts the frames without decoding them, and a second handle is
 * kept in the reader's Decoder, which draws one frame onto a single canvas each time next() is
 * called. Before a frame is drawn, the previous frame is disposed of as its graphics control block
 * asked, and a "restore previous" frame first saves a copy of the canvas. A control block read
 * from an extension applies only to the next image and is reset after that image is drawn.
 * Composed frames are encoded either as a PNG, with zlib writing rows into IDAT chunks as it goes,
 * or as a JPEG through libjpeg-turbo, with any transparency first flattened over white.
 */
#include "image/gif_frames.h"

#include <gif_lib.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "support/unique_handle.h"

namespace corvane {

// Looks at the alpha byte of each pixel, starting at offset 3 and stepping by 4. An empty buffer
// returns false.
bool GifFrame::has_transparency() const {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 0xff) return true;
    return false;
}

namespace {

// DGifCloseFile needs an error out-parameter, but a deleter has no way to report it, so its value
// is dropped.
void close_gif(GifFileType* gif) {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
}
using GifHandle = UniqueHandle<GifFileType*, &close_gif, nullptr>;

// GifErrorString can give null for a code it does not know, and a generic text is used then.
Error gif_error(const std::string& what, int code) {
    const char* reason = GifErrorString(code);
    return Error{.message = what + ": " + (reason ? reason : "unknown error")};
}

// On failure the handle is null and `code` holds giflib's reason, which goes into the message.
Result<GifHandle> open_gif(const std::string& path) {
    int code = 0;
    GifHandle gif(DGifOpenFileName(path.c_str(), &code));
    if (!gif) return gif_error("not a readable GIF file", code);
    return gif;
}

// Reads and drops the sub-blocks that follow an extension's first block.
bool skip_extension_blocks(GifFileType* gif, GifByteType* block) {
    // DGifGetExtensionNext sets `block` to null after the last sub-block, and that ends the loop.
    while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

// Counts the frames that can be read before the end or the first broken record.
int count_frames(GifFileType* gif) {
    // A read error or a broken record ends the count instead of failing. A truncated file
    // therefore still counts the frames before the break, and next() stops after that many.
    int frames = 0;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return frames;
        if (type == TERMINATE_RECORD_TYPE) return frames;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR || !skip_extension_blocks(gif, block))
                return frames;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR) return frames;
            int codeSize = 0;
            GifByteType* block = nullptr;
            if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return frames;
            // The compressed data must be read through to reach the next record. A frame counts
            // only once all of its code blocks were read.
            while (block)
                if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return frames;
            ++frames;
        }
    }
}

// A rectangle in canvas pixels. The decoder keeps the clipped area of the last drawn frame in one
// of these.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Row order of an interlaced image: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> row_order(int height, bool interlaced) {
    // Maps each line read, in file order, to its row in the image. For example, height 10
    // interlaced gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
    return rows;
}

// Wraps deflateEnd so that zlib's state is released on every return path of encode_png.
void end_deflate(z_stream* stream) { deflateEnd(stream); }
using DeflateStream = UniqueHandle<z_stream*, &end_deflate, nullptr>;
using JpegCompressor = UniqueHandle<tjhandle, &tjDestroy, nullptr>;
using JpegBuffer = UniqueHandle<unsigned char*, &tjFree, nullptr>;

constexpr int JPEG_QUALITY = 95;
constexpr int PNG_COMPRESSION = 1;              // fast: frames are large and mostly flat
constexpr std::size_t PNG_DATA_CHUNK = 1 << 16;  // bytes of compressed data per IDAT chunk

// PNG needs lengths and CRCs with the most significant byte first. For example, 640 is written as
// 00 00 02 80.
void append_big_endian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk is length, type, data, then CRC. The CRC covers the type and the data but not the
// length, which is why `start` is taken after the length is appended.
void append_png_chunk(std::vector<std::uint8_t>& png, const char (&type)[5], const std::uint8_t* data,
                      std::size_t size) {
    append_big_endian(png, static_cast<std::uint32_t>(size));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data, data + size);
    append_big_endian(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// An 8-bit RGBA PNG, compressed a row at a time: beside the frame it needs
// only the compressed result.
Result<std::vector<std::uint8_t>> encode_png(const GifFrame& frame) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    append_big_endian(header, static_cast<std::uint32_t>(frame.width));
    append_big_endian(header, static_cast<std::uint32_t>(frame.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    append_png_chunk(png, "IHDR", header.data(), header.size());

    // Zero-initialised, so zalloc and zfree are null and zlib uses its default allocator.
    z_stream stream{};
    if (deflateInit(&stream, PNG_COMPRESSION) != Z_OK) return Error{.message = "cannot compress a PNG"};
    DeflateStream owner(&stream);
    std::vector<std::uint8_t> compressed(PNG_DATA_CHUNK);
    const std::size_t row_bytes = static_cast<std::size_t>(frame.width) * 4;
    // Each row starts with filter type 0 (None). This fits the header's adaptive filter method
    // while filtering no row.
    std::uint8_t no_filter = 0;
    // Feeds `data` to deflate and writes each batch of output as its own IDAT chunk. The loop runs
    // again whenever the buffer was filled to the end, since more output may be waiting. Under
    // Z_FINISH it keeps going until deflate leaves room, which means the stream has ended.
    auto pump = [&](const std::uint8_t* data, std::size_t size, int flush) {
        stream.next_in = const_cast<std::uint8_t*>(data);
        stream.avail_in = static_cast<uInt>(size);
        do {
            stream.next_out = compressed.data();
            stream.avail_out = static_cast<uInt>(compressed.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR) return false;
            const std::size_t made = compressed.size() - stream.avail_out;
            if (made > 0) append_png_chunk(png, "IDAT", compressed.data(), made);
        } while (stream.avail_out == 0);
        return true;
    };
    for (int y = 0; y < frame.height; ++y) {
        // `row_bytes` is a size_t, so the row offset is computed without int overflow.
        if (!pump(&no_filter, 1, Z_NO_FLUSH) || !pump(&frame.rgba[y * row_bytes], row_bytes, Z_NO_FLUSH))
            return Error{.message = "cannot compress a PNG"};
    }
    // Empty input with Z_FINISH flushes whatever deflate still holds and ends the stream.
    if (!pump(nullptr, 0, Z_FINISH)) return Error{.message = "cannot compress a PNG"};
    append_png_chunk(png, "IEND", nullptr, 0);
    return png;
}

// A JPEG of the frame; transparent parts show the white a viewer puts under them.
Result<std::vector<std::uint8_t>> encode_jpeg(const GifFrame& frame) {
    // This copy is made only when some pixel is not fully opaque. Otherwise the RGBA buffer is
    // used directly.
    std::vector<std::uint8_t> flattened;
    const std::uint8_t* pixels = frame.rgba.data();
    // TJPF_RGBX reads four bytes per pixel and ignores the fourth, so an opaque frame needs no
    // copy.
    int pixel_format = TJPF_RGBX;
    if (frame.has_transparency()) {
        flattened.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
        for (std::size_t i = 0, o = 0; i < frame.rgba.size(); i += 4, o += 3) {
            const unsigned alpha = frame.rgba[i + 3];
            for (int c = 0; c < 3; ++c)
                flattened[o + c] = static_cast<std::uint8_t>((frame.rgba[i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
        }
        pixels = flattened.data();
        pixel_format = TJPF_RGB;
    }
    JpegCompressor compressor(tjInitCompress());
    if (!compressor) return Error{.message = "cannot compress a JPEG"};
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // A pitch of 0 means tightly packed rows. TJSAMP_420 halves the chroma resolution each way.
    const int failed = tjCompress2(compressor.get(), pixels, frame.width, 0, frame.height, pixel_format, &jpeg, &size,
                                   TJSAMP_420, JPEG_QUALITY, 0);
    // The buffer is owned before the failure check, so it is freed either way.
    JpegBuffer owned(jpeg);
    if (failed != 0) return Error{.message = std::string("cannot compress a JPEG: ") + tjGetErrorStr2(compressor.get())};
    return std::vector<std::uint8_t>(jpeg, jpeg + size);
}

}  // namespace

// Holds all the state carried from one next() call to the next.
struct GifFrameReader::Decoder {
    GifHandle gif;
    int width = 0;
    int height = 0;
    GifFrame frame;                    // the animation so far
    // An alias of frame.rgba. Drawing on the canvas changes the frame that next() hands out.
    std::vector<std::uint8_t>& canvas = frame.rgba;
    std::vector<std::uint8_t> saved;   // the canvas to go back to after a "restore previous" frame
    GraphicsControlBlock control{};    // of the frame about to be read
    // Two separate controls are kept because the last frame's disposal is applied only when the
    // following image arrives, while `control` already describes that following image.
    int disposal = DISPOSAL_UNSPECIFIED;  // of the frame shown last
    Rect lastRect;
    int framesLeft = 0;

    // These are the defaults for an image with no graphics control extension: no disposal and no
    // transparent index.
    void reset_control() {
        control = GraphicsControlBlock{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
    }

    // `lastRect` is already clipped to the canvas, so the memset stays inside it. Other disposal
    // modes leave the canvas as it is, and so does "restore previous" when nothing was saved.
    void dispose_last_frame() {
        if (disposal == DISPOSE_BACKGROUND) {
            // Cleared to transparency, as composing viewers do.
            for (int y = lastRect.top; y < lastRect.top + lastRect.height; ++y)
                std::memset(&canvas[(static_cast<std::size_t>(y) * width + lastRect.left) * 4], 0,
                            static_cast<std::size_t>(lastRect.width) * 4);
        } else if (disposal == DISPOSE_PREVIOUS && !saved.empty()) {
            canvas = saved;
        }
    }

    // The part of the image's rectangle that lies on the canvas.
    Rect visible(const GifImageDesc& image) const {
        // Each edge is clamped to the canvas. For example, on a canvas 100 wide, Left 90 and Width
        // 20 give left 90 and width 100 - 90 = 10. An image wholly off the canvas gets a width or
        // height of 0.
        Rect r;
        r.left = std::clamp(image.Left, 0, width);
        r.top = std::clamp(image.Top, 0, height);
        r.width = std::clamp(image.Left + image.Width, 0, width) - r.left;
        r.height = std::clamp(image.Top + image.Height, 0, height) - r.top;
        return r;
    }

    Status draw_image() {
        const GifImageDesc& image = gif.get()->Image;
        // The size is checked before `line` is allocated from it.
        if (image.Width <= 0 || image.Height <= 0 || image.Width > GIF_MAX_SIDE || image.Height > GIF_MAX_SIDE)
            return Error{.message = "a GIF frame has an impossible size"};
        // A frame's own colour table takes priority over the global one.
        const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif.get()->SColorMap;
        if (!colours) return Error{.message = "a GIF frame has no colour table"};

        // The order matters here. The previous frame is disposed of first, then the canvas is
        // saved for a "restore previous" frame, then the new image is drawn. So the saved copy
        // already has the previous disposal applied.
        dispose_last_frame();
        if (control.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;
        const Rect area = visible(image);
        std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
        // Every row is read from the stream, even one that is off the canvas, to keep the decoder
        // in step. Rows off the canvas are skipped only after they are read.
        for (int row : row_order(image.Height, image.Interlace)) {
            if (DGifGetLine(gif.get(), line.data(), image.Width) == GIF_ERROR)
                return gif_error("a GIF frame is broken", gif.get()->Error);
            const int y = image.Top + row;
            if (y < area.top || y >= area.top + area.height) continue;
            for (int x = area.left; x < area.left + area.width; ++x) {
                // `area` lies inside the image's rectangle, so x - image.Left stays within [0,
                // Width).
                const int index = line[static_cast<std::size_t>(x - image.Left)];
                if (index == control.TransparentColor) continue;
                const GifColorType colour =
                    index < colours->ColorCount ? colours->Colors[index] : GifColorType{0, 0, 0};
                std::uint8_t* pixel = &canvas[(static_cast<std::size_t>(y) * width + x) * 4];
                pixel[0] = colour.Red;
                pixel[1] = colour.Green;
                pixel[2] = colour.Blue;
                // Pixels are drawn opaque. A transparent index leaves the canvas pixel beneath it
                // showing.
                pixel[3] = 0xff;
            }
        }
        disposal = control.DisposalMode;
        lastRect = area;
        reset_control();
        return Status::success();
    }

    // Only a graphics control extension with at least 4 data bytes changes `control`. Every other
    // extension is read through and dropped.
    Status read_extension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
            return gif_error("a GIF extension is broken", gif.get()->Error);
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
            DGifExtensionToGCB(block[0], block + 1, &control);
        if (!skip_extension_blocks(gif.get(), block)) return gif_error("a GIF extension is broken", gif.get()->Error);
        return Status::success();
    }
};

Result<std::unique_ptr<GifFrameReader>> GifFrameReader::open(const std::string& path) {
    // First pass: the number of frames, without decoding any picture data.
    int frames = 0;
    {
        // This handle is closed at the end of the block, before the file is opened again.
        Result<GifHandle> counting = open_gif(path);
        if (!counting) return counting.error();
        frames = count_frames(counting->get());
    }
    if (frames == 0) return Error{ErrorKind::Format, "the GIF file holds no readable frame"};

    Result<GifHandle> gif = open_gif(path);
    if (!gif) return gif.error();
    const int width = gif->get()->SWidth;
    const int height = gif->get()->SHeight;
    if (width <= 0 || height <= 0) return Error{ErrorKind::Format, "the GIF animation has no size"};
    // The sides are checked first, so the product is formed in 64 bits only for sides up to 16384.
    // For example, 8000 x 5000 = 40,000,000 fits both sides but exceeds the 33,554,432-pixel area
    // limit.
    if (width > GIF_MAX_SIDE || height > GIF_MAX_SIDE || static_cast<std::int64_t>(width) * height > GIF_MAX_AREA) {
        char text[160];
        std::snprintf(text, sizeof text, "%d x %d pixels, more than the %d x %d and %lld pixels allowed", width, height,
                      GIF_MAX_SIDE, GIF_MAX_SIDE, static_cast<long long>(GIF_MAX_AREA));
        return Error{ErrorKind::Limit, text};
    }

    // The constructor is private, so make_unique cannot reach it and `new` is used.
    std::unique_ptr<GifFrameReader> reader(new GifFrameReader());
    reader->frameCount_ = frames;
    reader->width_ = width;
    reader->height_ = height;
    reader->decoder_ = std::make_unique<Decoder>();
    Decoder& decoder = *reader->decoder_;
    decoder.gif = std::move(*gif);
    decoder.width = width;
    decoder.height = height;
    decoder.frame.width = width;
    decoder.frame.height = height;
    // The canvas starts fully transparent.
    decoder.canvas.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // This bounds next() by the first pass's count, so records past a break that the counter found
    // are never read.
    decoder.framesLeft = frames;
    decoder.reset_control();
    return reader;
}

GifFrameReader::~GifFrameReader() = default;

// Reads records until an image is drawn. Extensions update the pending control block, and records
// of other types are skipped. It returns null at the terminator, or once the counted frames are
// used up.
Result<const GifFrame*> GifFrameReader::next() {
    Decoder& decoder = *decoder_;
    while (decoder.framesLeft > 0) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(decoder.gif.get(), &type) == GIF_ERROR)
            return gif_error("the GIF file is broken", decoder.gif.get()->Error);
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            if (Status read = decoder.read_extension(); !read) return read.error();
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(decoder.gif.get()) == GIF_ERROR)
            return gif_error("a GIF frame is broken", decoder.gif.get()->Error);
        if (Status drawn = decoder.draw_image(); !drawn) return drawn.error();
        --decoder.framesLeft;
        // This points at the decoder's single frame, which the next call draws over.
        return &decoder.frame;
    }
    return nullptr;
}

Result<std::vector<std::uint8_t>> encode_gif_frame(const GifFrame& frame, GifFrameFormat format) {
    // The buffer must match the dimensions exactly, because both encoders index it by row and
    // pixel.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() != static_cast<std::size_t>(frame.width) * frame.height * 4)
        return Error{.message = "a GIF frame without pixels"};
    // Any format other than Png gets a JPEG.
    return format == GifFrameFormat::Png ? encode_png(frame) : encode_jpeg(frame);
}

}  // namespace corvane
