#include "image/png_decode.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace corvane {
namespace {

constexpr std::uint32_t CHANNELS = 4;  // rows as libpng hands them here: R, G, B, A, 8 bits each
// Blocks of at most this side keep a block's sum of 255s within 32 bits.
constexpr std::uint32_t MAX_FACTOR = 4096;

std::uint32_t covering_factor(std::uint32_t width, std::uint32_t height, int cover_width, int cover_height) {
    const std::uint32_t by_width = width / static_cast<std::uint32_t>(std::max(cover_width, 1));
    const std::uint32_t by_height = height / static_cast<std::uint32_t>(std::max(cover_height, 1));
    return std::clamp(std::min(by_width, by_height), 1u, MAX_FACTOR);
}

// The rows of one pass of an interlaced file, or all rows of another, and
// where their pixels lie in the picture.
struct Pass {
    int number = -1;  // of the interlaced file's seven passes; -1 when not interlaced
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;

    static Pass whole(std::uint32_t width, std::uint32_t height) { return {-1, width, height}; }
    static Pass interlaced(int number, std::uint32_t width, std::uint32_t height) {
        return {number, PNG_PASS_COLS(width, number), PNG_PASS_ROWS(height, number)};
    }
    std::uint32_t x_of(std::uint32_t column) const {
        return number < 0 ? column : PNG_COL_FROM_PASS_COL(column, number);
    }
    std::uint32_t y_of(std::uint32_t row) const { return number < 0 ? row : PNG_ROW_FROM_PASS_ROW(row, number); }
};

// The sums of each block's pixels, flattened onto the background, in any
// order of rows and columns; then their means as a frame.
class BlockMeans {
public:
    BlockMeans(std::uint32_t width, std::uint32_t height, std::uint32_t factor, Rgba background)
        : width_(width),
          height_(height),
          factor_(factor),
          columns_((width + factor - 1) / factor),
          rows_((height + factor - 1) / factor),
          background_(background),
          sums_(static_cast<std::size_t>(columns_) * rows_ * 3, 0),
          blockOfColumn_(width, 0) {}

    // Before the rows of `pass`; allocates nothing.
    void start(const Pass& pass) {
        for (std::uint32_t column = 0; column < pass.columns; ++column)
            blockOfColumn_[column] = pass.x_of(column) / factor_;
    }

    void add_row(const std::uint8_t* rgba, const Pass& pass, std::uint32_t row) {
        std::uint32_t* sums = &sums_[static_cast<std::size_t>(pass.y_of(row) / factor_) * columns_ * 3];
        for (std::uint32_t column = 0; column < pass.columns; ++column, rgba += CHANNELS) {
            std::uint32_t* block = sums + static_cast<std::size_t>(blockOfColumn_[column]) * 3;
            const std::uint32_t alpha = rgba[3];
            if (alpha == 255) {
                block[0] += rgba[0];
                block[1] += rgba[1];
                block[2] += rgba[2];
            } else {
                block[0] += over(rgba[0], alpha, background_.r);
                block[1] += over(rgba[1], alpha, background_.g);
                block[2] += over(rgba[2], alpha, background_.b);
            }
        }
    }

    Frame frame() const {
        Frame frame(static_cast<int>(columns_), static_cast<int>(rows_));
        for (std::uint32_t y = 0; y < rows_; ++y) {
            const std::uint32_t block_height = std::min(factor_, height_ - y * factor_);
            const std::uint32_t* sums = &sums_[static_cast<std::size_t>(y) * columns_ * 3];
            std::uint8_t* out = frame.row(static_cast<int>(y));
            for (std::uint32_t x = 0; x < columns_; ++x, sums += 3, out += 4) {
                const std::uint32_t count = std::min(factor_, width_ - x * factor_) * block_height;
                out[0] = static_cast<std::uint8_t>((sums[2] + count / 2) / count);  // the frame is BGRA
                out[1] = static_cast<std::uint8_t>((sums[1] + count / 2) / count);
                out[2] = static_cast<std::uint8_t>((sums[0] + count / 2) / count);
                out[3] = 255;
            }
        }
        return frame;
    }

private:
    static std::uint32_t over(std::uint32_t value, std::uint32_t alpha, std::uint32_t background) {
        return (value * alpha + background * (255 - alpha) + 127) / 255;
    }

    std::uint32_t width_, height_, factor_, columns_, rows_;
    Rgba background_;
    std::vector<std::uint32_t> sums_;  // R, G, B of each block, row by row
    std::vector<std::uint32_t> blockOfColumn_;
};

// libpng reading from memory. Its failures jump back to the setjmp of the
// step that was running: the steps below hold nothing that needs destroying.
class PngReader {
public:
    explicit PngReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngReader::on_error, &PngReader::on_warning);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
        if (info_ != nullptr) png_set_read_fn(png_, this, &PngReader::read_bytes);
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool created() const { return info_ != nullptr; }
    const std::string& reason() const { return reason_; }
    std::uint32_t width() const { return png_get_image_width(png_, info_); }
    std::uint32_t height() const { return png_get_image_height(png_, info_); }
    bool interlaced() const { return png_get_interlace_type(png_, info_) == PNG_INTERLACE_ADAM7; }
    std::size_t row_bytes() const { return png_get_rowbytes(png_, info_); }

    // Reads the header and asks for every row as 8-bit RGBA.
    bool read_header() {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_info(png_, info_);
        png_set_expand(png_);  // palettes, low-bit greys and tRNS become plain channels and alpha
        png_set_scale_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_filler(png_, 0xff, PNG_FILLER_AFTER);  // opaque files get an alpha of their own
        png_read_update_info(png_, info_);
        return true;
    }

    // Reads every row of every pass into `means`; `row` holds one row.
    bool read_pixels(BlockMeans& means, std::uint8_t* row) {
        if (setjmp(png_jmpbuf(png_))) return false;
        const int passes = interlaced() ? PNG_INTERLACE_ADAM7_PASSES : 1;
        for (int number = 0; number < passes; ++number) {
            const Pass pass = interlaced() ? Pass::interlaced(number, width(), height()) : Pass::whole(width(), height());
            if (pass.columns == 0 || pass.rows == 0) continue;  // libpng skips the passes a small picture lacks
            means.start(pass);
            for (std::uint32_t y = 0; y < pass.rows; ++y) {
                png_read_row(png_, row, nullptr);
                means.add_row(row, pass, y);
            }
        }
        return true;
    }

private:
    [[noreturn]] static void on_error(png_structp png, png_const_charp message) {
        static_cast<PngReader*>(png_get_error_ptr(png))->reason_ = message;
        png_longjmp(png, 1);
    }
    static void on_warning(png_structp, png_const_charp) {}
    static void read_bytes(png_structp png, png_bytep data, std::size_t length) {
        auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
        if (reader->bytes_.size() - reader->offset_ < length) png_error(png, "file cut short");
        std::memcpy(data, reader->bytes_.data() + reader->offset_, length);
        reader->offset_ += length;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::string reason_;
};

Error refused(const PngReader& reader) { return Error{ErrorKind::Format, "PNG: " + reader.reason()}; }

}  // namespace

Result<DecodedPicture> png_decode_covering(std::span<const std::uint8_t> bytes, int cover_width, int cover_height,
                                           Rgba background) {
    PngReader reader(bytes);
    if (!reader.created()) return Error{ErrorKind::Failed, "PNG: no decoder"};
    if (!reader.read_header()) return refused(reader);
    const std::uint32_t width = reader.width(), height = reader.height();
    if (reader.row_bytes() != static_cast<std::size_t>(width) * CHANNELS)
        return Error{ErrorKind::Unsupported, "PNG: unexpected row layout"};

    BlockMeans means(width, height, covering_factor(width, height, cover_width, cover_height), background);
    std::vector<std::uint8_t> row(reader.row_bytes());
    if (!reader.read_pixels(means, row.data())) return refused(reader);
    return DecodedPicture{means.frame(), static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace corvane
