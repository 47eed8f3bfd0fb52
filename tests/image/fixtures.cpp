/*
 * Helpers for the image tests: they make pictures with the image library, encode them to bytes,
 * keep scratch files in a folder of the process's own, read one pixel as 0–255 values, build a
 * frame with detail in every channel and compare two frames channel by channel.
 */
#include "fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace corvane::test {

MagickWandPtr make_picture(int width, int height, const std::string& color) {
    auto canvas = wand_new_canvas(width, height, color);
    // A failed canvas is recorded as a test failure with the library's message.
    EXPECT_TRUE(canvas.ok()) << canvas.message();
    return std::move(canvas).value();
}

std::vector<std::uint8_t> encode(MagickWand* wand, const std::string& format) {
    // The format is set on the wand first, so the blob is encoded in it; `length` receives the
    // byte count.
    MagickSetFormat(wand, format.c_str());
    size_t length = 0;
    MagickMemory<unsigned char> data(MagickGetImagesBlob(wand, &length));
    EXPECT_TRUE(data) << wand_error_text(wand);
    return std::vector<std::uint8_t>(data.get(), data.get() + length);
}

std::vector<std::uint8_t> encode_picture(const std::string& format, int width, int height, const std::string& color) {
    MagickWandPtr wand = make_picture(width, height, color);
    return encode(wand.get(), format);
}

namespace {

// A folder of this test program's own, removed when the program ends.
struct ScratchFolder {
    // The process id in the name keeps test programs running at once out of each other's files.
    std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / ("corvane-image-" + std::to_string(::getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string temp_path(const std::string& name) {
    // Made on first use and removed at program exit; each name maps to one path, and write_temp
    // truncates, so a second write replaces the file.
    static const ScratchFolder folder;
    return (folder.path / name).string();
}

std::string write_temp(const std::string& name, std::span<const std::uint8_t> bytes) {
    std::string path = temp_path(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::array<int, 4> pixel_at(MagickWand* wand, int x, int y) {
    PixelWandPtr pixel(NewPixelWand());
    MagickGetImagePixelColor(wand, x, y, pixel.get());
    // Channels come as fractions from 0 to 1; 0.5 scales to 0.5 × 255 + 0.5 = 128 after
    // truncation.
    auto scale = [](double value) { return static_cast<int>(value * 255 + 0.5); };
    return {scale(PixelGetRed(pixel.get())), scale(PixelGetGreen(pixel.get())), scale(PixelGetBlue(pixel.get())),
            scale(PixelGetAlpha(pixel.get()))};
}

Frame detailed_frame(int width, int height, int cell) {
    Frame frame(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = frame.row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            // Red ramps across the width, green steps at the middle column, and blue is a
            // checkerboard of `cell` squares above the middle and a ramp below; width and height
            // must exceed 1, as the ramps divide by size − 1.
            const bool checker = ((x / cell) + (y / cell)) % 2 == 0;
            p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<std::uint8_t>(x < width / 2 ? 40 : 220);
            p[2] = static_cast<std::uint8_t>(y < height / 2 ? (checker ? 255 : 0) : y * 255 / (height - 1));
            p[3] = 255;
        }
    }
    return frame;
}

int max_channel_difference(const Frame& a, const Frame& b) {
    // Both frames are read at a's size, so b must be at least as large; alpha counts like any
    // channel.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 0; i < a.width() * 4; ++i) worst = std::max(worst, std::abs(a.row(y)[i] - b.row(y)[i]));
    }
    return worst;
}

double mean_channel_difference(const Frame& a, const Frame& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 0; i < a.width() * 4; ++i) total += std::abs(a.row(y)[i] - b.row(y)[i]);
    }
    return total / (4.0 * a.width() * a.height());
}

}  // namespace corvane::test
