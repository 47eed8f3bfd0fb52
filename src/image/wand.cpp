#include "image/wand.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <utility>

namespace corvane {
namespace {

// The coders the program cannot work without, and what it does with them.
struct RequiredCoder {
    const char* name;
    PolicyRights rights;
};
constexpr RequiredCoder REQUIRED_CODERS[] = {
    {"JPEG", ReadPolicyRights}, {"JPEG", WritePolicyRights}, {"PNG", ReadPolicyRights},
    {"GIF", ReadPolicyRights},  {"BMP", ReadPolicyRights},
};

// The largest video canvas must fit inside the limits.
constexpr MagickSizeType MIN_WIDTH_LIMIT = 3840;
constexpr MagickSizeType MIN_HEIGHT_LIMIT = 2160;

// Decoded pictures, canvases and raw frames are megabytes each and come and go
// with every picture. Blocks from this size on get a mapping of their own,
// given back to the system when freed. Left to itself, the allocator raises
// this threshold to the size of the first such block freed and serves later
// ones from the heap, where freed blocks stay in the process, fragmented: a
// 4K album's job peaked at 266 MiB that way against 213 MiB this way.
constexpr int OWN_MAPPING_FROM_BYTES = 1 << 20;

void give_large_blocks_back_when_freed() { (void)mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_FROM_BYTES); }

void apply_limits(const ImageLimits& limits) {
    SetMagickResourceLimit(WidthResource, limits.width);
    SetMagickResourceLimit(HeightResource, limits.height);
    SetMagickResourceLimit(AreaResource, limits.area);
    SetMagickResourceLimit(MemoryResource, limits.memory);
    SetMagickResourceLimit(MapResource, limits.map);
    SetMagickResourceLimit(DiskResource, limits.disk);
    SetMagickResourceLimit(ListLengthResource, limits.list_length);
    SetMagickResourceLimit(ThreadResource, limits.threads);
    SetMagickResourceLimit(TimeResource, MagickResourceInfinity);
}

Status check_policy() {
    char text[256];
    for (const RequiredCoder& coder : REQUIRED_CODERS) {
        if (IsRightsAuthorized(CoderPolicyDomain, coder.rights, coder.name) == MagickFalse) {
                        // TRANSLATORS: "读取" or "写入" a kind of picture.
            std::snprintf(text, sizeof text, translated("图像库的安全策略禁止%s %s 图片，请检查 ImageMagick 的 policy.xml"),
                          translated(coder.rights == ReadPolicyRights ? N_("读取") : N_("写入")), coder.name);
            return Error{ErrorKind::Unsupported, text};
        }
    }
    if (GetMagickResourceLimit(TimeResource) != MagickResourceInfinity)
        return Error{ErrorKind::Limit,
                     translated("图像库的安全策略设置了时间限制，视频生成会被中途终止，请检查 ImageMagick 的 policy.xml")};
    if (GetMagickResourceLimit(WidthResource) < MIN_WIDTH_LIMIT ||
        GetMagickResourceLimit(HeightResource) < MIN_HEIGHT_LIMIT) {
        std::snprintf(text, sizeof text, translated("图像库的安全策略限制的图片尺寸小于 %d x %d，请检查 ImageMagick 的 policy.xml"),
                      static_cast<int>(MIN_WIDTH_LIMIT), static_cast<int>(MIN_HEIGHT_LIMIT));
        return Error{ErrorKind::Limit, text};
    }
    return Status::success();
}

// ImageMagick's start and stop are not counted: a second guard stopping it
// would pull the library from under the first one's users.
std::atomic<bool> library_running{false};

}  // namespace

Result<ImageLibrary> ImageLibrary::start(const ImageLimits& limits) {
    if (library_running.exchange(true)) return Error{ErrorKind::Usage, "the image library is already started"};
    give_large_blocks_back_when_freed();
    MagickWandGenesis();
    ImageLibrary library;
    library.running_ = true;
    apply_limits(limits);
    if (Status policy = check_policy(); !policy) return policy.error();
    return library;
}

ImageLibrary::ImageLibrary(ImageLibrary&& other) noexcept : running_(std::exchange(other.running_, false)) {}

ImageLibrary& ImageLibrary::operator=(ImageLibrary&& other) noexcept {
    if (this != &other) {
        stop();
        running_ = std::exchange(other.running_, false);
    }
    return *this;
}

ImageLibrary::~ImageLibrary() { stop(); }

void ImageLibrary::stop() noexcept {
    if (!std::exchange(running_, false)) return;
    MagickWandTerminus();
    library_running = false;
}

MagickWandPtr wand_new() { return MagickWandPtr(NewMagickWand()); }

MagickWandPtr wand_clone(const MagickWand* wand) { return MagickWandPtr(CloneMagickWand(wand)); }

PixelWandPtr pixel_wand_of(const std::string& color) {
    PixelWandPtr pixel(NewPixelWand());
    PixelSetColor(pixel.get(), color.c_str());
    return pixel;
}

Result<MagickWandPtr> wand_new_canvas(int width, int height, const std::string& color) {
    MagickWandPtr wand = wand_new();
    PixelWandPtr fill = pixel_wand_of(color);
    if (width <= 0 || height <= 0 ||
        MagickNewImage(wand.get(), static_cast<size_t>(width), static_cast<size_t>(height), fill.get()) ==
            MagickFalse)
        return Error{ErrorKind::Failed, wand_error_text(wand.get())};
    return wand;
}

Result<MagickWandPtr> wand_read_blob(std::span<const std::uint8_t> bytes, const std::string& format,
                                     const std::string& jpeg_size) {
    MagickWandPtr wand = wand_new();
    if (!jpeg_size.empty()) MagickSetOption(wand.get(), "jpeg:size", jpeg_size.c_str());
    // "FORMAT:" as the file name affirms the coder, so ImageMagick does not
    // look at the content to pick one of its own.
    MagickSetFilename(wand.get(), (format + ":").c_str());
    if (bytes.empty()) return Error{ErrorKind::Format, "empty file"};
    if (MagickReadImageBlob(wand.get(), bytes.data(), bytes.size()) == MagickFalse) {
        // Some coders drop their exception together with the half-read image.
        std::string reason = wand_error_text(wand.get());
        return Error{ErrorKind::Format, reason.empty() ? "corrupt image or unsupported " + format + " data" : reason};
    }
    MagickSetFilename(wand.get(), "");  // else the affirmed format would also choose the encoder later
    return wand;
}

Result<std::vector<std::uint8_t>> wand_write_blob(MagickWand* wand, const std::string& format) {
    if (MagickSetImageFormat(wand, format.c_str()) == MagickFalse) return Error{ErrorKind::Failed, wand_error_text(wand)};
    size_t length = 0;
    MagickMemory<unsigned char> data(MagickGetImageBlob(wand, &length));
    if (!data) return Error{ErrorKind::Failed, wand_error_text(wand)};
    return std::vector<std::uint8_t>(data.get(), data.get() + length);
}

std::string wand_error_text(MagickWand* wand) {
    ExceptionType severity = UndefinedException;
    MagickMemory<char> description(MagickGetException(wand, &severity));
    std::string text = description ? description.get() : "";
    MagickClearException(wand);
    return text;
}

}  // namespace corvane
