#include "image/gif_frames.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "image/wand.h"

namespace corvane {

bool GifFrame::has_transparency() const {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 0xff) return true;
    return false;
}

namespace {

void close_gif(GifFileType* gif) {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
}
using GifHandle = UniqueHandle<GifFileType*, &close_gif, nullptr>;

Error gif_error(const std::string& what, int code) {
    const char* reason = GifErrorString(code);
    return Error{.message = what + ": " + (reason ? reason : "unknown error")};
}

Result<GifHandle> open_gif(const std::string& path) {
    int code = 0;
    GifHandle gif(DGifOpenFileName(path.c_str(), &code));
    if (!gif) return gif_error("not a readable GIF file", code);
    return gif;
}

// Reads and drops the sub-blocks that follow an extension's first block.
bool skip_extension_blocks(GifFileType* gif, GifByteType* block) {
    while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

// Counts the frames that can be read before the end or the first broken record.
int count_frames(GifFileType* gif) {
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
            while (block)
                if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return frames;
            ++frames;
        }
    }
}

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Row order of an interlaced image: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> row_order(int height, bool interlaced) {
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

}  // namespace

struct GifFrameReader::Decoder {
    GifHandle gif;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> canvas;  // RGBA of the animation so far
    std::vector<std::uint8_t> saved;   // the canvas to go back to after a "restore previous" frame
    GraphicsControlBlock control{};    // of the frame about to be read
    int disposal = DISPOSAL_UNSPECIFIED;  // of the frame shown last
    Rect lastRect;
    int framesLeft = 0;

    void reset_control() {
        control = GraphicsControlBlock{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
    }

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
        Rect r;
        r.left = std::clamp(image.Left, 0, width);
        r.top = std::clamp(image.Top, 0, height);
        r.width = std::clamp(image.Left + image.Width, 0, width) - r.left;
        r.height = std::clamp(image.Top + image.Height, 0, height) - r.top;
        return r;
    }

    Status draw_image() {
        const GifImageDesc& image = gif.get()->Image;
        if (image.Width <= 0 || image.Height <= 0 || image.Width > GIF_MAX_SIDE || image.Height > GIF_MAX_SIDE)
            return Error{.message = "a GIF frame has an impossible size"};
        const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif.get()->SColorMap;
        if (!colours) return Error{.message = "a GIF frame has no colour table"};

        dispose_last_frame();
        if (control.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;
        const Rect area = visible(image);
        std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
        for (int row : row_order(image.Height, image.Interlace)) {
            if (DGifGetLine(gif.get(), line.data(), image.Width) == GIF_ERROR)
                return gif_error("a GIF frame is broken", gif.get()->Error);
            const int y = image.Top + row;
            if (y < area.top || y >= area.top + area.height) continue;
            for (int x = area.left; x < area.left + area.width; ++x) {
                const int index = line[static_cast<std::size_t>(x - image.Left)];
                if (index == control.TransparentColor) continue;
                const GifColorType colour =
                    index < colours->ColorCount ? colours->Colors[index] : GifColorType{0, 0, 0};
                std::uint8_t* pixel = &canvas[(static_cast<std::size_t>(y) * width + x) * 4];
                pixel[0] = colour.Red;
                pixel[1] = colour.Green;
                pixel[2] = colour.Blue;
                pixel[3] = 0xff;
            }
        }
        disposal = control.DisposalMode;
        lastRect = area;
        reset_control();
        return Status::success();
    }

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
        Result<GifHandle> counting = open_gif(path);
        if (!counting) return counting.error();
        frames = count_frames(counting->get());
    }
    if (frames == 0) return Error{.message = "the GIF file holds no readable frame"};

    Result<GifHandle> gif = open_gif(path);
    if (!gif) return gif.error();
    const int width = gif->get()->SWidth;
    const int height = gif->get()->SHeight;
    if (width <= 0 || height <= 0 || width > GIF_MAX_SIDE || height > GIF_MAX_SIDE ||
        static_cast<std::int64_t>(width) * height > GIF_MAX_AREA)
        return Error{.message = "the GIF animation's size is not supported"};

    std::unique_ptr<GifFrameReader> reader(new GifFrameReader());
    reader->frameCount_ = frames;
    reader->width_ = width;
    reader->height_ = height;
    reader->decoder_ = std::make_unique<Decoder>();
    Decoder& decoder = *reader->decoder_;
    decoder.gif = std::move(*gif);
    decoder.width = width;
    decoder.height = height;
    decoder.canvas.assign(static_cast<std::size_t>(width) * height * 4, 0);
    decoder.framesLeft = frames;
    decoder.reset_control();
    return reader;
}

GifFrameReader::~GifFrameReader() = default;

Result<bool> GifFrameReader::next(GifFrame& frame) {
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
        frame.width = width_;
        frame.height = height_;
        frame.rgba = decoder.canvas;
        return true;
    }
    return false;
}

Result<std::vector<std::uint8_t>> encode_gif_frame(const GifFrame& frame, const std::string& format) {
    MagickWandPtr wand = wand_new();
    if (MagickConstituteImage(wand.get(), static_cast<size_t>(frame.width), static_cast<size_t>(frame.height),
                              "RGBA", CharPixel, frame.rgba.data()) == MagickFalse)
        return Error{.message = wand_error_text(wand.get())};
    if (format == "JPEG") {
        // The transparent parts become the white a viewer would show under them.
        PixelWandPtr white = pixel_wand_of("#ffffff");
        MagickSetImageBackgroundColor(wand.get(), white.get());
        MagickWandPtr flat(MagickMergeImageLayers(wand.get(), FlattenLayer));
        if (!flat) return Error{.message = wand_error_text(wand.get())};
        wand = std::move(flat);
        MagickSetImageCompressionQuality(wand.get(), 95);
    }
    return wand_write_blob(wand.get(), format);
}

}  // namespace corvane
