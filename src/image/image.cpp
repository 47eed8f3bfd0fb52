#include "image/image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <strings.h>

#include "image/blurred_fill.h"
#include "image/frame_scale.h"
#include "image/jpeg_decode.h"
#include "image/picture_bytes.h"
#include "image/png_decode.h"
#include "image/sniff.h"
#include "support/files.h"
#include "support/language.h"

namespace corvane {
namespace {

constexpr const char* NOT_A_PICTURE = N_("注意: 这不是一个有效的图片");
constexpr unsigned OWNER_ONLY_MODE = 0600;  // permissions of the picture files the program writes
// What the image library's pixel cache takes for a pixel: four 16-bit
// channels, and the colour index of a CMYK or palette image.
constexpr std::uint64_t PIXEL_CACHE_BYTES = 10;

// The read-failure text, naming this layer's source and its read step.
Error read_error(const std::string& description) {
    char text[1024];
    std::snprintf(text, sizeof text, translated("MagickReadImage() 发生错误：\n\n%s %s %lu %s"), "image", "unknown", 205ul,
                  description.c_str());
    return Error{ErrorKind::Format, text};
}

Error thumbnail_read_error(const std::string& description) {
    std::string text = translated_with(N_("图片读取失败@生成缩略图：\n\n%s\n\n可能当前系统不支持软件在[含有中文的文件夹]中运行！"),
                                       description);
    return Error{ErrorKind::Format, std::move(text)};
}

// The format ImageMagick is told to decode, from the file's first bytes:
// the four picture types, and PSD (its first image is the merged picture).
std::string decode_format_of(std::span<const std::uint8_t> bytes) {
    const char* name = picture_format_name(picture_type_of_magic(PictureBytes(bytes)));
    if (*name != '\0') return name;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "8BPS", 4) == 0) return "PSD";
    return "";
}

struct DecodedFile {
    MagickWandPtr wand;
    std::string format;
    std::uint64_t file_size = 0;
    int width = 0;  // of the picture in the file, whatever scale it was decoded at
    int height = 0;
};

// Refuses a picture whose pixels would pass the library's limits, with its
// size in the message (the coders only say that something failed).
Status check_pixel_limits(std::uint64_t width, std::uint64_t height) {
    const MagickSizeType max_width = GetMagickResourceLimit(WidthResource);
    const MagickSizeType max_height = GetMagickResourceLimit(HeightResource);
    const MagickSizeType max_area = GetMagickResourceLimit(AreaResource);
    if (width <= max_width && height <= max_height && width * height <= max_area) return Status::success();
    char text[200];
    std::snprintf(text, sizeof text, "picture of %llu x %llu pixels exceeds the limit of %llu x %llu and %llu pixels",
                  static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                  static_cast<unsigned long long>(max_width), static_cast<unsigned long long>(max_height),
                  static_cast<unsigned long long>(max_area));
    return Error{ErrorKind::Limit, text};
}

// The pixels of all images of a file, as far as the coder or the header tells
// them before decoding.
struct PixelCount {
    std::uint64_t width = 0;  // of the first image
    std::uint64_t height = 0;
    std::uint64_t images = 0;
    std::uint64_t pixels = 0;  // of all images
    void add(std::uint64_t image_width, std::uint64_t image_height) {
        if (images++ == 0) width = image_width, height = image_height;
        pixels += image_width * image_height;
    }
};

// The sizes the coder finds without decoding pixels, all within the limits,
// added to `count`. A file the coder cannot even ping is left for the decoder
// to refuse.
Status check_pinged_size(std::span<const std::uint8_t> bytes, const std::string& format, PixelCount& count) {
    MagickWandPtr ping = wand_new();
    MagickSetFilename(ping.get(), (format + ":").c_str());
    if (MagickPingImageBlob(ping.get(), bytes.data(), bytes.size()) == MagickFalse) return Status::success();
    MagickResetIterator(ping.get());
    while (MagickNextImage(ping.get()) != MagickFalse) {
        const std::uint64_t width = MagickGetImageWidth(ping.get()), height = MagickGetImageHeight(ping.get());
        Status status = check_pixel_limits(width, height);
        if (!status) return status;
        count.add(width, height);
    }
    return Status::success();
}

// The image library keeps a decoded picture whole, in memory or on disk, each
// within its limit: a picture that fits neither is refused before decoding.
Status check_pixel_cache(const PixelCount& count) {
    const std::uint64_t room =
        std::max(GetMagickResourceLimit(MemoryResource), GetMagickResourceLimit(DiskResource));
    if (count.pixels <= room / PIXEL_CACHE_BYTES) return Status::success();
    constexpr std::uint64_t MIB = 1 << 20;
    char text[240];
    std::snprintf(text, sizeof text, "picture of %llu x %llu pixels%s needs %llu MiB, more than the %llu MiB the image "
                  "library may hold",
                  static_cast<unsigned long long>(count.width), static_cast<unsigned long long>(count.height),
                  count.images > 1 ? " (with its other images)" : "",
                  static_cast<unsigned long long>(count.pixels * PIXEL_CACHE_BYTES / MIB),
                  static_cast<unsigned long long>(room / MIB));
    return Error{ErrorKind::Limit, text};
}

// A picture file read into memory and recognised, its size within the limits.
struct CheckedFile {
    std::vector<std::uint8_t> bytes;
    std::string format;
    std::optional<ImageHeader> header;  // when the header reader knows the format
    PixelCount count;                   // what a whole decode would hold
};

// Reads the file and checks what can be checked before any pixel is decoded.
// The error message is a description for the caller's own failure text.
Result<CheckedFile> read_checked_file(const std::string& path) {
    auto bytes = read_picture_file(path);
    if (!bytes) return bytes.error();
    std::string format = decode_format_of(*bytes);
    if (format.empty()) return Error{ErrorKind::Unsupported, "no decode delegate for this image format '" + path + "'"};
    // A JPEG cut short decodes with its lost part grey, and no coder says so.
    if (format == "JPEG" && !jpeg_reaches_its_end(PictureBytes(*bytes)))
        return Error{ErrorKind::Format, "premature end of JPEG file '" + path + "'"};
    CheckedFile file{std::move(bytes).value(), std::move(format), std::nullopt, {}};
    // The header catches what even a ping refuses without saying why.
    auto header = image_parse_header(PictureBytes(file.bytes));
    if (header) {
        Status status = check_pixel_limits(static_cast<std::uint64_t>(header->width),
                                           static_cast<std::uint64_t>(header->height));
        if (!status) return status.error();
        file.header = *header;
    }
    if (Status status = check_pinged_size(file.bytes, file.format, file.count); !status) return status.error();
    if (file.count.images == 0 && file.header)
        file.count.add(static_cast<std::uint64_t>(file.header->width), static_cast<std::uint64_t>(file.header->height));
    return file;
}

// Decodes a checked file with its format's coder only. With `jpeg_size`, a
// JPEG may be decoded at a reduced scale covering that size. Refuses a
// picture that the library could not hold whole.
Result<DecodedFile> decode_checked(const CheckedFile& file, const std::string& jpeg_size = "") {
    const bool reduced = file.format == "JPEG" && !jpeg_size.empty();
    if (!reduced)
        if (Status status = check_pixel_cache(file.count); !status) return status.error();
    auto wand = wand_read_blob(file.bytes, file.format, reduced ? jpeg_size : "");
    if (!wand) return wand.error();
    DecodedFile decoded{std::move(wand).value(), file.format, file.bytes.size()};
    decoded.width = static_cast<int>(MagickGetImageWidth(decoded.wand.get()));
    decoded.height = static_cast<int>(MagickGetImageHeight(decoded.wand.get()));
    if (reduced && file.header) {
        decoded.width = file.header->width;
        decoded.height = file.header->height;
    }
    return decoded;
}

// Reads the file, recognises it and decodes it with that format's coder only.
Result<DecodedFile> decode_file(const std::string& path, const std::string& jpeg_size = "") {
    auto file = read_checked_file(path);
    if (!file) return file.error();
    return decode_checked(*file, jpeg_size);
}

// Decodes a checked file for a use that needs no more of it than
// cover_width x cover_height: a JPEG at the DCT scale that still covers
// that, and a PNG too large for the library's pixel cache as the means of
// blocks that still cover it, flattened onto `background`. Other pictures
// are decoded whole.
Result<DecodedFile> decode_covering(const CheckedFile& file, int cover_width, int cover_height, Rgba background) {
    if (cover_width <= 0 || cover_height <= 0) return decode_checked(file);  // its size is not known
    if (file.format == "PNG" && !check_pixel_cache(file.count)) {
        auto reduced = png_decode_covering(file.bytes, cover_width, cover_height, background);
        if (!reduced) return reduced.error();
        auto wand = frame_to_wand(reduced->frame);
        if (!wand) return wand.error();
        return DecodedFile{std::move(wand).value(), file.format, file.bytes.size(), reduced->width, reduced->height};
    }
    char jpeg_size[32];
    std::snprintf(jpeg_size, sizeof jpeg_size, "%dx%d", cover_width, cover_height);
    return decode_checked(file, jpeg_size);
}

// A PSD's first image is its merged picture; the others are its layers.
void use_first_image_of_psd(const DecodedFile& decoded) {
    if (decoded.format == "PSD") MagickResetIterator(decoded.wand.get());
}

bool convert_cmyk_to_srgb(MagickWand* wand) {
    if (MagickGetImageColorspace(wand) != CMYKColorspace) return true;
    return MagickTransformImageColorspace(wand, sRGBColorspace) != MagickFalse;
}

// BMP writers often leave garbage in the fourth byte: its alpha is ignored,
// not applied. Making it opaque first keeps a later step that switches alpha
// back on from uncovering the old values.
bool ignore_bmp_alpha(const DecodedFile& decoded) {
    MagickWand* wand = decoded.wand.get();
    if (decoded.format != "BMP" || MagickGetImageAlphaChannel(wand) == MagickFalse) return true;
    return MagickSetImageAlphaChannel(wand, OpaqueAlphaChannel) != MagickFalse &&
           MagickSetImageAlphaChannel(wand, DeactivateAlphaChannel) != MagickFalse;
}

bool flatten_alpha(const DecodedFile& decoded, const std::string& fill_color) {
    MagickWand* wand = decoded.wand.get();
    if (MagickGetImageAlphaChannel(wand) == MagickFalse) return true;
    PixelWandPtr fill = pixel_wand_of(fill_color);
    MagickSetImageBackgroundColor(wand, fill.get());
    if (decoded.format == "BMP") return ignore_bmp_alpha(decoded);
    return MagickSetImageAlphaChannel(wand, RemoveAlphaChannel) != MagickFalse;
}

int round_half_up(double value) { return static_cast<int>(std::floor(value + 0.5)); }

const char* format_of_extension(const std::string& path) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return nullptr;
    const char* extension = path.c_str() + dot + 1;
    static constexpr std::pair<const char*, const char*> FORMATS[] = {
        {"jpg", "JPEG"}, {"jpeg", "JPEG"}, {"png", "PNG"}, {"gif", "GIF"}, {"bmp", "BMP"}};
    for (const auto& [name, format] : FORMATS)
        if (strcasecmp(extension, name) == 0) return format;
    return nullptr;
}

// Everything of the video's decode after reading: the first image of a PSD,
// no profiles, transparency flattened onto the fill colour, CMYK as sRGB.
Result<MagickWandPtr> prepare_for_video(DecodedFile decoded, const std::string& fill_color) {
    use_first_image_of_psd(decoded);
    MagickWand* wand = decoded.wand.get();
    MagickStripImage(wand);
    if (!flatten_alpha(decoded, fill_color) || !convert_cmyk_to_srgb(wand)) return read_error(wand_error_text(wand));
    return std::move(decoded.wand);
}

// A picture on the canvas and where it lies there.
struct FittedCanvas {
    Frame canvas;
    CanvasPlacement placement;
};

// A JPEG through the fast decoder, at the scale that still covers its place
// on the canvas, then fitted with the same Lanczos; none when the decoder
// refuses it.
std::optional<FittedCanvas> fit_jpeg(const CheckedFile& file, int canvas_width, int canvas_height, Rgba fill) {
    if (file.format != "JPEG" || !file.header) return std::nullopt;
    const CanvasPlacement wanted =
        image_fit_geometry(canvas_width, canvas_height, file.header->width, file.header->height);
    auto decoded = jpeg_decode_covering(file.bytes, wanted.width, wanted.height);
    if (!decoded) return std::nullopt;
    const CanvasPlacement placement = image_fit_geometry(canvas_width, canvas_height, decoded->width, decoded->height);
    Frame picture = std::move(decoded->frame);
    if (placement.width != picture.width() || placement.height != picture.height()) {
        auto fitted = frame_resize(picture, placement.width, placement.height);
        if (!fitted) return std::nullopt;
        picture = std::move(*fitted);  // the decoded size goes before the canvas comes
    }
    Frame canvas(canvas_width, canvas_height, fill);
    frame_place(canvas, placement.x, placement.y, picture);
    return FittedCanvas{std::move(canvas), placement};
}

// The picture on a canvas of the fill colour.
Result<FittedCanvas> fit_on_color(const std::string& path, int canvas_width, int canvas_height,
                                  const std::string& fill_color) {
    auto file = read_checked_file(path);
    if (!file) return read_error(file.message());
    if (std::optional<FittedCanvas> fast = fit_jpeg(*file, canvas_width, canvas_height, rgba_from_text(fill_color)))
        return std::move(*fast);

    const CanvasPlacement wanted = image_fit_geometry(canvas_width, canvas_height, static_cast<int>(file->count.width),
                                                      static_cast<int>(file->count.height));
    auto decoded = decode_covering(*file, wanted.width, wanted.height, rgba_from_text(fill_color));
    if (!decoded) return read_error(decoded.message());
    auto picture = prepare_for_video(std::move(decoded).value(), fill_color);
    if (!picture) return picture.error();
    const CanvasPlacement placement =
        image_fit_geometry(canvas_width, canvas_height, static_cast<int>(MagickGetImageWidth(picture->get())),
                           static_cast<int>(MagickGetImageHeight(picture->get())));
    // The image library fits it (one resize of a picture it already holds),
    // and the canvas crosses over once.
    auto canvas = image_fit_canvas(canvas_width, canvas_height, picture->get(), fill_color);
    if (!canvas) return canvas.error();
    auto frame = frame_from_wand(canvas->get());
    if (!frame) return frame.error();
    return FittedCanvas{std::move(*frame), placement};
}

// The fitted picture over a blurred copy of itself, unless it covers the canvas.
Result<Frame> over_blurred_backdrop(FittedCanvas fitted) {
    const CanvasPlacement& at = fitted.placement;
    const Frame& canvas = fitted.canvas;
    if (at.x <= 0 && at.y <= 0 && at.width >= canvas.width() && at.height >= canvas.height())
        return std::move(fitted.canvas);
    const PixelRect area{at.x, at.y, at.width, at.height};
    Result<Frame> backdrop = blurred_backdrop(frame_crop(canvas, area), canvas.width(), canvas.height());
    if (!backdrop) return backdrop.error();
    frame_place(*backdrop, at.x, at.y, canvas, area, BlendMode::Source);
    return backdrop;
}

}  // namespace

Result<MagickWandPtr> image_read_picture(const std::string& path, const std::string& fill_color) {
    auto decoded = decode_file(path);
    if (!decoded) return read_error(decoded.message());
    return prepare_for_video(std::move(decoded).value(), fill_color);
}

Result<Frame> image_fit_picture(const std::string& path, int canvas_width, int canvas_height,
                                const std::string& fill_color, CanvasFill fill) {
    Result<FittedCanvas> fitted = fit_on_color(path, canvas_width, canvas_height, fill_color);
    if (!fitted) return fitted.error();
    if (fill == CanvasFill::Blurred) return over_blurred_backdrop(std::move(*fitted));
    return std::move(fitted->canvas);
}

CanvasPlacement image_fit_geometry(int canvas_width, int canvas_height, int width, int height) {
    CanvasPlacement placement{width, height, 0, 0};
    if (height > canvas_height || width > canvas_width) {
        // Ratios in single precision, products rounded half up.
        float to_height = static_cast<float>(canvas_height) / static_cast<float>(height);
        int scaled_width = round_half_up(width * static_cast<double>(to_height));
        if (scaled_width < canvas_width) {
            placement.width = std::max(scaled_width, 1);
            placement.height = canvas_height;
        } else {
            float to_width = static_cast<float>(canvas_width) / static_cast<float>(width);
            placement.width = canvas_width;
            placement.height = std::max(round_half_up(height * static_cast<double>(to_width)), 1);
        }
    }
    placement.x = (canvas_width - placement.width) / 2;
    placement.y = (canvas_height - placement.height) / 2;
    return placement;
}

Result<MagickWandPtr> image_fit_canvas(int canvas_width, int canvas_height, MagickWand* picture,
                                       const std::string& fill_color) {
    auto canvas = wand_new_canvas(canvas_width, canvas_height, fill_color);
    if (!canvas) return canvas.error();
    int width = static_cast<int>(MagickGetImageWidth(picture));
    int height = static_cast<int>(MagickGetImageHeight(picture));
    CanvasPlacement placement = image_fit_geometry(canvas_width, canvas_height, width, height);
    if ((placement.width != width || placement.height != height) &&
        MagickResizeImage(picture, static_cast<size_t>(placement.width), static_cast<size_t>(placement.height),
                          LanczosFilter, 1.0) == MagickFalse)
        return Error{ErrorKind::Failed, wand_error_text(picture)};
    if (MagickCompositeImage(canvas->get(), picture, OverCompositeOp, placement.x, placement.y) == MagickFalse)
        return Error{ErrorKind::Failed, wand_error_text(canvas->get())};
    return canvas;
}

CanvasPlacement image_thumbnail_geometry(int box_width, int box_height, int width, int height) {
    CanvasPlacement placement{width, height, 0, 0};
    if (width > box_width || height > box_height) {
        if (width / height == 0) {  // taller than wide
            placement.width = std::max(width * box_height / height, 1);
            placement.height = box_height;
        } else {
            placement.width = box_width;
            placement.height = std::max(height * box_width / width, 1);
        }
    }
    placement.x = (box_width - placement.width) / 2;
    placement.y = (box_height - placement.height) / 2;
    return placement;
}

Result<Thumbnail> image_make_thumbnail(const std::string& path, int width, int height) {
    auto file = read_checked_file(path);
    if (!file && file.kind() == ErrorKind::Limit) return file.error();  // too large, not broken
    if (!file) return thumbnail_read_error(file.message());
    // Decoded no larger than twice the box where it can be; its transparency
    // goes onto the thumbnail's white.
    auto decoded = decode_covering(*file, 2 * width, 2 * height, Rgba{255, 255, 255, 255});
    if (!decoded && decoded.kind() == ErrorKind::Limit) return decoded.error();
    if (!decoded) return thumbnail_read_error(decoded.message());
    MagickWand* wand = decoded->wand.get();
    if (MagickGetNumberImages(wand) > 1 && MagickGetImageDelay(wand) != 0)
        return Error{ErrorKind::Animated, "animation"};
    use_first_image_of_psd(*decoded);
    if (!ignore_bmp_alpha(*decoded) || !convert_cmyk_to_srgb(wand)) return Error{ErrorKind::Failed, wand_error_text(wand)};

    const int box_width = width - 2, box_height = height - 2;
    CanvasPlacement placement = image_thumbnail_geometry(box_width, box_height, decoded->width, decoded->height);
    if (static_cast<size_t>(placement.width) != MagickGetImageWidth(wand) ||
        static_cast<size_t>(placement.height) != MagickGetImageHeight(wand)) {
        if (MagickThumbnailImage(wand, static_cast<size_t>(placement.width), static_cast<size_t>(placement.height)) ==
            MagickFalse)
            return Error{ErrorKind::Failed, wand_error_text(wand)};
    }
    auto canvas = wand_new_canvas(box_width, box_height, "#FFFFFF");
    if (!canvas) return canvas.error();
    PixelWandPtr border = pixel_wand_of(THUMB_BORDER_COLOR);
    if (MagickCompositeImage(canvas->get(), wand, OverCompositeOp, placement.x, placement.y) == MagickFalse ||
        MagickBorderImage(canvas->get(), border.get(), 1, 1) == MagickFalse)
        return Error{ErrorKind::Failed, wand_error_text(canvas->get())};

    Thumbnail thumbnail{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    if (MagickExportImagePixels(canvas->get(), 0, 0, static_cast<size_t>(width), static_cast<size_t>(height), "RGBA",
                                CharPixel, thumbnail.rgba.data()) == MagickFalse)
        return Error{ErrorKind::Failed, wand_error_text(canvas->get())};
    return thumbnail;
}

Result<std::string> image_info_text(const std::string& path) {
    auto decoded = decode_file(path);
    if (!decoded) return Error{ErrorKind::Format, translated(NOT_A_PICTURE)};
    use_first_image_of_psd(*decoded);
    MagickWand* wand = decoded->wand.get();
    return picture_info_text(static_cast<int>(MagickGetImageWidth(wand)), static_cast<int>(MagickGetImageHeight(wand)),
                             decoded->format, static_cast<std::int64_t>(decoded->file_size));
}

bool image_is_cmyk(const std::string& path) {
    auto decoded = decode_file(path);
    return decoded && MagickGetImageColorspace(decoded->wand.get()) == CMYKColorspace;
}

Result<MagickWandPtr> image_read_file(const std::string& path) {
    auto decoded = decode_file(path);
    if (!decoded) return decoded.error();
    return std::move(decoded->wand);
}

Status image_write_file(MagickWand* wand, const std::string& path) {
    const char* format = format_of_extension(path);
    if (format == nullptr) return Error{ErrorKind::Unsupported, "no encoder for the extension of '" + path + "'"};
    auto bytes = wand_write_blob(wand, format);
    if (!bytes) return bytes.status();
    const std::vector<std::uint8_t>& data = *bytes;
    return write_file_atomic(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                             OWNER_ONLY_MODE);
}

}  // namespace corvane
