#pragma once
// Owners of ImageMagick's C handles, the library's start-up guard with the
// resource limits, and the small wand helpers the whole engine shares.
#include <wand/MagickWand.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/result.h"
#include "support/unique_handle.h"

namespace corvane {

using MagickWandPtr = UniqueHandle<MagickWand*, &DestroyMagickWand, nullptr>;
using DrawingWandPtr = UniqueHandle<DrawingWand*, &DestroyDrawingWand, nullptr>;
using PixelWandPtr = UniqueHandle<PixelWand*, &DestroyPixelWand, nullptr>;
// Memory ImageMagick hands out (encoded blobs, texts, font metrics).
template <typename T>
using MagickMemory = UniqueHandle<T*, &MagickRelinquishMemory, nullptr>;

// Limits that keep a hostile picture (a decompression bomb, a GIF with
// endless frames) from exhausting the machine: the decoder refuses it with a
// "limit exceeded" error instead. A system policy may lower them further.
struct ImageLimits {
    std::uint64_t width = 16384;              // pixels
    std::uint64_t height = 16384;             // pixels
    std::uint64_t area = 128ull << 20;        // pixels held in memory; larger images go to disk
    std::uint64_t memory = 256ull << 20;      // bytes of pixel cache in memory
    std::uint64_t map = 512ull << 20;         // bytes of memory-mapped pixel cache
    // Bytes of pixel cache on disk: no more than in memory, since the cache's
    // disk may itself be memory, and larger pictures are read reduced or refused.
    std::uint64_t disk = 256ull << 20;
    std::uint64_t list_length = 4096;         // images in one file
    // Worker threads of one operation: the cores are left to the video encoder.
    std::uint64_t threads = 1;
};

// Starts ImageMagick for the process and stops it when destroyed. One at a
// time: create it before any other thread uses a wand and keep it for the
// life of the program.
class ImageLibrary {
public:
    // Starts the library, applies `limits` and checks that the system policy
    // lets the program read its picture formats, write its frames, and sets no
    // time limit (which would end the process in the middle of a video).
    // Fails while another ImageLibrary is running.
    static Result<ImageLibrary> start(const ImageLimits& limits = {});

    ImageLibrary(ImageLibrary&& other) noexcept;
    ImageLibrary& operator=(ImageLibrary&& other) noexcept;
    ImageLibrary(const ImageLibrary&) = delete;
    ImageLibrary& operator=(const ImageLibrary&) = delete;
    ~ImageLibrary();

private:
    ImageLibrary() = default;
    void stop() noexcept;
    bool running_ = false;
};

// A new, empty wand (never null: ImageMagick aborts when memory runs out).
MagickWandPtr wand_new();

// A copy of `wand` with all its images.
MagickWandPtr wand_clone(const MagickWand* wand);

// A colour for drawing, from a colour text such as "#d4d0c8"; an unknown
// text gives black.
PixelWandPtr pixel_wand_of(const std::string& color);

// A new wand holding one width x height image filled with `color`.
Result<MagickWandPtr> wand_new_canvas(int width, int height, const std::string& color);

// Decodes `bytes` with the coder of `format` ("JPEG", "PNG", ...) only; the
// bytes' own content never chooses another coder. The wand holds every image
// of the file, its iterator on the last one. A `jpeg_size` such as "284x284"
// lets a JPEG decode at a reduced scale that still covers that size.
Result<MagickWandPtr> wand_read_blob(std::span<const std::uint8_t> bytes, const std::string& format,
                                     const std::string& jpeg_size = "");

// Encodes the wand's current image as `format`.
Result<std::vector<std::uint8_t>> wand_write_blob(MagickWand* wand, const std::string& format);

// ImageMagick's description of the wand's last error, and clears it.
std::string wand_error_text(MagickWand* wand);

}  // namespace corvane
