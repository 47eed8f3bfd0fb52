#include "image/frame_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "image/pixel_vector.h"
#include <string>
#include <utility>

namespace corvane {
namespace {

using pixel_vector::Channels;
using pixel_vector::load;
using pixel_vector::store;

constexpr double LOBES = 3.0;
// The image library nudges every sampling centre by this much, which decides
// the first tap where a centre falls exactly on a pixel edge.
constexpr double CENTRE_NUDGE = 1.0e-12;
// Intermediate values are kept at 16 bits a channel, 8-bit values times 257.
constexpr float EIGHT_TO_SIXTEEN = 257.0f;
// Output rows resized together in two passes: the intermediate holds the
// source rows (or the output rows) of one band only.
constexpr int BAND_ROWS = 256;

Error scale_error(std::string message) { return Error{ErrorKind::Failed, std::move(message)}; }

double sinc(double x) {
    if (x == 0.0) return 1.0;
    x *= M_PI;
    return std::sin(x) / x;
}

double lanczos(double x) {
    x = std::abs(x);
    return x < LOBES ? sinc(x) * sinc(x / LOBES) : 0.0;
}

// The source pixels (a run) and their weights that make each output pixel of
// one axis, for the outputs first .. first + count - 1.
struct Taps {
    int first = 0;
    int widest = 0;              // the longest run
    std::vector<int> start;      // per output
    std::vector<int> length;     // per output
    std::vector<float> weights;  // widest per output

    int source_begin() const { return start.front(); }
    int source_end() const { return start.back() + length.back(); }
};

// Lanczos taps for resizing `source_size` pixels to `size`, scaled by `gain`.
Taps lanczos_taps(int source_size, int size, int first, int count, float gain) {
    const double factor = static_cast<double>(size) / source_size;
    // Reducing widens the filter by the reduction; enlarging keeps it at three lobes.
    const double widen = std::max(1.0 / factor + CENTRE_NUDGE, 1.0);
    const double support = widen * LOBES;
    Taps taps;
    taps.first = first;
    taps.widest = static_cast<int>(std::ceil(2.0 * support)) + 2;
    taps.start.resize(static_cast<std::size_t>(count));
    taps.length.resize(static_cast<std::size_t>(count));
    taps.weights.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(taps.widest), 0.0f);
    std::vector<double> w(static_cast<std::size_t>(taps.widest));
    for (int i = 0; i < count; ++i) {
        const double centre = (first + i + 0.5) / factor + CENTRE_NUDGE;
        const int start = static_cast<int>(std::max(centre - support + 0.5, 0.0));
        const int stop = std::min(static_cast<int>(std::max(centre + support + 0.5, 0.0)), source_size);
        const int n = std::clamp(stop - start, 1, taps.widest);
        double density = 0.0;
        for (int k = 0; k < n; ++k) {
            w[static_cast<std::size_t>(k)] = lanczos((start + k - centre + 0.5) / widen);
            density += w[static_cast<std::size_t>(k)];
        }
        const double normal = density != 0.0 ? 1.0 / density : 1.0;
        float* out = taps.weights.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(taps.widest);
        for (int k = 0; k < n; ++k) out[k] = static_cast<float>(w[static_cast<std::size_t>(k)] * normal) * gain;
        taps.start[static_cast<std::size_t>(i)] = std::min(start, source_size - n);
        taps.length[static_cast<std::size_t>(i)] = n;
    }
    return taps;
}

// A block of pixels at 8 or 16 bits a channel, BGRA, rows `stride` values apart.
template <typename Value>
struct Plane {
    Value* data = nullptr;
    std::ptrdiff_t stride = 0;  // values
    Value* row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
};

// Output columns taps.first .. of rows 0 .. rows-1: each a weighted run of its
// row, read from a copy of the row in single precision.
template <typename In, typename Out>
void horizontal_pass(const Plane<In>& in, int in_x, const Plane<Out>& out, int rows, const Taps& taps) {
    const int columns = static_cast<int>(taps.start.size());
    const int begin = taps.source_begin();
    std::vector<Channels> line(static_cast<std::size_t>(taps.source_end() - begin));
    for (int y = 0; y < rows; ++y) {
        const In* source = in.row(y) + static_cast<std::ptrdiff_t>(begin - in_x) * 4;
        for (std::size_t x = 0; x < line.size(); ++x) line[x] = load(source + x * 4);
        Out* target = out.row(y);
        for (int i = 0; i < columns; ++i) {
            const float* w = taps.weights.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(taps.widest);
            const Channels* p = line.data() + (taps.start[static_cast<std::size_t>(i)] - begin);
            Channels sum{};
            for (int k = 0, n = taps.length[static_cast<std::size_t>(i)]; k < n; ++k) sum += w[k] * p[k];
            store(sum, target + static_cast<std::ptrdiff_t>(i) * 4);
        }
    }
}

// Output rows taps.first .. of `width` pixels: each pixel a weighted run of
// the pixels above one another, summed in a register.
template <typename In, typename Out>
void vertical_pass(const Plane<In>& in, int in_y, const Plane<Out>& out, int width, const Taps& taps) {
    std::vector<const In*> sources(static_cast<std::size_t>(taps.widest));
    const int rows = static_cast<int>(taps.start.size());
    for (int i = 0; i < rows; ++i) {
        const float* w = taps.weights.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(taps.widest);
        const int n = taps.length[static_cast<std::size_t>(i)];
        for (int k = 0; k < n; ++k)
            sources[static_cast<std::size_t>(k)] = in.row(taps.start[static_cast<std::size_t>(i)] + k - in_y);
        Out* target = out.row(i);
        for (std::ptrdiff_t x = 0; x < width * 4; x += 4) {
            Channels sum{};
            for (int k = 0; k < n; ++k) sum += w[k] * load(sources[static_cast<std::size_t>(k)] + x);
            store(sum, target + x);
        }
    }
}

Plane<std::uint8_t> plane_of(const Frame& frame, int x = 0, int y = 0) {
    return {const_cast<std::uint8_t*>(frame.row(y)) + x * 4, frame.stride()};
}

// Output rows of one band: the part `part` of the picture resized to width x
// height, written to `out`. Two passes in the image library's order (the
// cheaper one first), the first kept at 16 bits a channel and clamped as its
// pixels are.
void resize_two_pass(const Frame& source, int width, int height, const PixelRect& part,
                     const Plane<std::uint8_t>& out) {
    const auto w = static_cast<std::uint64_t>(width);
    const auto h = static_cast<std::uint64_t>(height);
    const bool horizontal_first = w * (static_cast<std::uint64_t>(source.height()) + h) >
                                  h * (static_cast<std::uint64_t>(source.width()) + w);
    std::vector<std::uint16_t> between;
    if (horizontal_first) {
        // The rows the vertical pass reads, at the output's columns.
        const Taps rows = lanczos_taps(source.height(), height, part.y, part.height, 1.0f);
        const int first_row = rows.source_begin();
        const int row_count = rows.source_end() - first_row;
        const Taps wide = lanczos_taps(source.width(), width, part.x, part.width, EIGHT_TO_SIXTEEN);
        between.resize(static_cast<std::size_t>(row_count) * static_cast<std::size_t>(part.width) * 4);
        const Plane<std::uint16_t> mid{between.data(), static_cast<std::ptrdiff_t>(part.width) * 4};
        horizontal_pass(plane_of(source, 0, first_row), 0, mid, row_count, wide);
        const Taps narrow = lanczos_taps(source.height(), height, part.y, part.height, 1.0f / EIGHT_TO_SIXTEEN);
        vertical_pass(mid, first_row, out, part.width, narrow);
    } else {
        // The columns the horizontal pass reads, at the output's rows.
        const Taps columns = lanczos_taps(source.width(), width, part.x, part.width, 1.0f);
        const int first_column = columns.source_begin();
        const int column_count = columns.source_end() - first_column;
        const Taps tall = lanczos_taps(source.height(), height, part.y, part.height, EIGHT_TO_SIXTEEN);
        between.resize(static_cast<std::size_t>(part.height) * static_cast<std::size_t>(column_count) * 4);
        const Plane<std::uint16_t> mid{between.data(), static_cast<std::ptrdiff_t>(column_count) * 4};
        vertical_pass(plane_of(source, first_column, 0), 0, mid, column_count, tall);
        const Taps narrow = lanczos_taps(source.width(), width, part.x, part.width, 1.0f / EIGHT_TO_SIXTEEN);
        horizontal_pass(mid, first_column, out, part.height, narrow);
    }
}

}  // namespace

Result<Frame> frame_resize_part(const Frame& source, int width, int height, const PixelRect& window) {
    if (source.empty() || width <= 0 || height <= 0) return scale_error(translated("无法缩放空的图像"));
    const PixelRect part = rect_intersection(window, {0, 0, width, height});
    if (part.empty()) return scale_error(translated("无法缩放空的图像"));
    Frame out(part.width, part.height);
    const bool same_width = width == source.width();
    const bool same_height = height == source.height();
    if (same_width && same_height) {
        frame_place(out, 0, 0, source, part, BlendMode::Source);
        return out;
    }
    // An axis whose size stays takes every pixel as it is (the filter's
    // weights there are one and zeros).
    if (same_height) {
        horizontal_pass(plane_of(source, 0, part.y), 0, plane_of(out), part.height,
                        lanczos_taps(source.width(), width, part.x, part.width, 1.0f));
        return out;
    }
    if (same_width) {
        vertical_pass(plane_of(source, part.x, 0), 0, plane_of(out), part.width,
                      lanczos_taps(source.height(), height, part.y, part.height, 1.0f));
        return out;
    }
    // Two passes, band after band of output rows, so that the intermediate
    // stays small whatever the picture's size.
    for (int band = 0; band < part.height; band += BAND_ROWS) {
        const PixelRect rows_of_band{part.x, part.y + band, part.width, std::min(BAND_ROWS, part.height - band)};
        resize_two_pass(source, width, height, rows_of_band, plane_of(out, 0, band));
    }
    return out;
}

Result<Frame> frame_resize(const Frame& source, int width, int height) {
    return frame_resize_part(source, width, height, {0, 0, width, height});
}

Result<Frame> PictureScaler::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const Frame* from = picture_;
    for (std::size_t k = 0;; ++k) {
        if (from->width() < 4 * width || from->height() < 4 * height) break;
        if (k == reduced_.size()) {
            Result<Frame> half = frame_resize(*from, (from->width() + 1) / 2, (from->height() + 1) / 2);
            if (!half) return half;
            reduced_.push_back(std::move(*half));
        }
        from = &reduced_[k];
    }
    return frame_resize(*from, width, height);
}

}  // namespace corvane
