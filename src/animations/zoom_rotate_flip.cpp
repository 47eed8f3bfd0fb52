// Zooms, rotations, flips and the cross-fade: the whole picture is
// transformed (opacity, scale, rotation, perspective) rather than uncovered.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "animations/families.h"
#include "image/pixel_vector.h"

namespace corvane {

namespace {

// ------------------------------------------------------------------- fade

// The old frame fades out over the new picture: opacity 100 - c, 100 - 2c, ... percent.
AnimationOutcome fade_cross(const AnimationCall& call, Frame prev, int* countOut) {
    int c = call.params.step;
    if (c < 1 || c > 20) c = 6;
    const int fading = 99 / c;  // levels above 0
    return run_fresh(call, std::move(prev), fading + 1, countOut, [&](Frame& frame, Frame& old, int step) {
        const int d = 100 - (step + 1) * c;
        if (d / 100.0 > 0.01) frame_place(frame, 0, 0, old, BlendMode::Over, d / 100.0);
        return Status();
    });
}

// ------------------------------------------------------------------- zoom

}  // namespace

Result<Frame> zoom_canvas(int W, int H, const Frame& image, int d) {
    Frame frame(W, H, Rgba{255, 255, 255, 255});
    const float q = static_cast<float>(H) / static_cast<float>(W);
    const int width = std::max(image.width() + d, 1);
    const double exactHeight = image.height() + d * static_cast<double>(q);
    int height = static_cast<int>(exactHeight);
    if (exactHeight - height >= 0.5) ++height;
    height = std::max(height, 1);
    // Only the part of the enlargement that lands on the frame is computed.
    const int x = (W - width) / 2, y = (H - height) / 2;
    const PixelRect seen = rect_intersection({-x, -y, W, H}, {0, 0, width, height});
    if (seen.empty()) return frame;
    Result<Frame> zoomed = frame_resize_part(image, width, height, seen);
    if (!zoomed) return zoomed.error();
    frame_place(frame, x + seen.x, y + seen.y, *zoomed);
    return frame;
}

namespace {

enum class ZoomDirection {
    Out,  // from an enlargement back to the picture
    In,   // from the picture to an enlargement
};

AnimationOutcome zoom_picture(const ZoomDirection& direction, const AnimationCall& call, Frame prev,
                              int* countOut) {
    const int n = call.params.step;
    const int s = even_step(call.params.second);
    if (n < 0) return refused_steps(call);
    if (count_only(call, n + 1, countOut)) return AnimationOutcome::counted();
    float level = 10.0f;
    Frame frame;
    for (int step = 0; step <= n; ++step) {
        const int k = direction == ZoomDirection::Out ? n - step : step;
        Result<Frame> zoomed = zoom_canvas(call.W, call.H, *call.canvas, s * k);
        if (!zoomed) return zoomed.error();
        frame = std::move(*zoomed);
        level -= 1.5f;
        const double opacity = level * 0.1;
        if (!prev.empty() && opacity > 0.1) frame_place(frame, 0, 0, prev, BlendMode::Over, opacity);
        if (step == n) break;
        if (Delivery written = emit_frame(frame, *call.output); !written) return written;
    }
    prev = Frame();
    return finish_transition(call, std::move(frame));
}

// --------------------------------------------------------------- rotations

// Lays `image` turned by `degrees` clockwise about its centre onto the frame,
// centred, at the given opacity; the corners it uncovers stay as they were.
Status place_turned(Frame& frame, const Frame& image, double degrees, double opacity) {
    CairoSurfacePtr target = frame.cairo_view();
    CairoSurfacePtr source(cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(image.data()),
                                                               CAIRO_FORMAT_ARGB32, image.width(), image.height(),
                                                               image.stride()));
    CairoPtr cr(cairo_create(target.get()));
    cairo_translate(cr.get(), frame.width() / 2.0, frame.height() / 2.0);
    cairo_rotate(cr.get(), degrees * M_PI / 180.0);
    cairo_set_source_surface(cr.get(), source.get(), -image.width() / 2.0, -image.height() / 2.0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr.get(), opacity);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        return drawing_error(cairo_status_to_string(cairo_status(cr.get())));
    return {};
}

// The angle of the spinning picture at step i, growing (clockwise) or shrinking.
double clockwise_degrees(int i) { return 18.0 * i; }
double anticlockwise_degrees(int i) { return 360.0 - 18.0 * i; }
using DegreesOf = double (*)(int i);

// The new picture spins in, growing over the old frame.
AnimationOutcome rotate_in(const DegreesOf& degrees, const AnimationCall& call, Frame prev, int* countOut) {
    const int a = call.W / 20, b = call.H / 20;
    double opacity = 0.05;
    std::optional<PictureScaler> picture;
    return run_per_frame(call, std::move(prev), 20, countOut, FrameBase::OldFrame, [&](Frame& frame, Frame&, int step) {
        const int i = step + 1;
        if (!picture) picture.emplace(*call.canvas);
        Result<Frame> small = picture->resize(i * a, i * b);
        if (!small) return small.status();
        opacity += 0.05;
        return place_turned(frame, *small, degrees(i), std::min(opacity, 1.0));
    });
}

// The old frame spins out, shrinking over the new picture.
AnimationOutcome rotate_out(const DegreesOf& degrees, const AnimationCall& call, Frame prev, int* countOut) {
    const int a = call.W / 20, b = call.H / 20;
    double opacity = 1.0;
    std::optional<PictureScaler> oldFrame;
    return run_fresh(call, std::move(prev), 20, countOut, [&](Frame& frame, Frame& old, int step) {
        const int k = 19 - step;
        if (!oldFrame) oldFrame.emplace(old);
        Result<Frame> small = oldFrame->resize(k * a, k * b);
        if (!small) return small.status();
        opacity -= 0.05;
        // An opacity that has run out leaves the picture as it was.
        return place_turned(frame, *small, degrees(k), opacity > 0 ? opacity : 1.0);
    });
}

// -------------------------------------------------------------------- flips

// One step of a flip: where the picture's corners land on the frame.
struct FlipStep {
    std::array<double, 16> points;  // (source x, y, destination x, y) for four corners
};

// The two ends of the free edge at step i, across the hinge direction around
// `centre`: the edge starts length / 2.3 long and widens to the full length.
struct FreeEdge {
    double nearEnd, farEnd;
};

FreeEdge free_edge(int i, double length, double centre) {
    const double shortSide = length / 2.3;
    const double d = (length - shortSide) * 0.5 / 18;
    return {centre - shortSide / 2 - i * d, centre + shortSide / 2 + i * d};
}

// Where the corners land at step i, for a hinge on each side.
using FlipStepOf = FlipStep (*)(int W, int H, int i);

FlipStep hinge_left(int W, int H, int i) {
    const double w = W, h = H;
    const double x = W / 8.0 + i * ((W - W / 8.0) / 18);
    const auto [top, bottom] = free_edge(i, H, H / 2);
    return {{0, 0, 0, 0, 0, h, 0, h, w, 0, x, top, w, h, x, bottom}};
}

FlipStep hinge_right(int W, int H, int i) {
    const double w = W, h = H;
    const double sevenEighths = W - W * 0.125;
    const int x = static_cast<int>(sevenEighths - i * (sevenEighths / 18));
    const auto [top, bottom] = free_edge(i, H, H / 2);
    return {{0, 0, double(x), top, 0, h, double(x), bottom, w, h, w, h, w, 0, w, 0}};
}

FlipStep hinge_top(int W, int H, int i) {
    const double w = W, h = H;
    const double y = H / 8.0 + i * ((H - H / 8.0) / 18);
    const auto [left, right] = free_edge(i, W, W / 2);
    return {{0, 0, 0, 0, w, 0, w, 0, w, h, right, y, 0, h, left, y}};
}

FlipStep hinge_bottom(int W, int H, int i) {
    const double w = W, h = H;
    const double sevenEighths = H - H * 0.125;
    const int y = static_cast<int>(sevenEighths - i * (sevenEighths / 18));
    const auto [left, right] = free_edge(i, W, W / 2);
    return {{0, 0, left, double(y), 0, h, 0, h, w, h, w, h, w, 0, right, double(y)}};
}

// The projective map taking the four destination corners to the source corners.
struct Homography {
    double m[9];
    PathPoint apply(double x, double y) const {
        const double w = m[6] * x + m[7] * y + m[8];
        return {(m[0] * x + m[1] * y + m[2]) / w, (m[3] * x + m[4] * y + m[5]) / w};
    }
};

// Solves for the map from (dx, dy) to (sx, sy) of four (sx, sy, dx, dy) pairs; false when degenerate.
bool destination_to_source(const std::array<double, 16>& points, Homography& h) {
    double a[8][9] = {};
    for (int k = 0; k < 4; ++k) {
        const double sx = points[4 * k], sy = points[4 * k + 1], x = points[4 * k + 2], y = points[4 * k + 3];
        double* u = a[2 * k];
        double* v = a[2 * k + 1];
        u[0] = x, u[1] = y, u[2] = 1, u[6] = -x * sx, u[7] = -y * sx, u[8] = sx;
        v[3] = x, v[4] = y, v[5] = 1, v[6] = -x * sy, v[7] = -y * sy, v[8] = sy;
    }
    for (int col = 0; col < 8; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 8; ++row)
            if (std::abs(a[row][col]) > std::abs(a[pivot][col])) pivot = row;
        if (std::abs(a[pivot][col]) < 1e-12) return false;
        std::swap(a[col], a[pivot]);
        for (int row = 0; row < 8; ++row) {
            if (row == col) continue;
            const double f = a[row][col] / a[col][col];
            for (int c = col; c < 9; ++c) a[row][c] -= f * a[col][c];
        }
    }
    for (int i = 0; i < 8; ++i) h.m[i] = a[i][8] / a[i][i];
    h.m[8] = 1;
    return true;
}

using pixel_vector::Channels;
using pixel_vector::load;

// The source pixel at (u, v) (pixel centres at halves), bilinear, as premultiplied BGRA.
Channels sample_bilinear(const Frame& source, float u, float v) {
    const float fx = std::clamp(u - 0.5f, 0.0f, source.width() - 1.0f);
    const float fy = std::clamp(v - 0.5f, 0.0f, source.height() - 1.0f);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, source.width() - 1), y1 = std::min(y0 + 1, source.height() - 1);
    const float tx = fx - x0, ty = fy - y0;
    const std::uint8_t* r0 = source.row(y0);
    const std::uint8_t* r1 = source.row(y1);
    const Channels top = load(r0 + x0 * 4) * (1 - tx) + load(r0 + x1 * 4) * tx;
    const Channels bottom = load(r1 + x0 * 4) * (1 - tx) + load(r1 + x1 * 4) * tx;
    return top * (1 - ty) + bottom * ty;
}

// Lays `source` onto `target` in perspective, its corners going where `points`
// say, with edges softened over one pixel.
void warp_perspective(Frame& target, const Frame& source, const std::array<double, 16>& points) {
    Homography h;
    if (!destination_to_source(points, h)) return;
    double left = target.width(), top = target.height(), right = 0, bottom = 0;
    for (int k = 0; k < 4; ++k) {
        left = std::min(left, points[4 * k + 2]), right = std::max(right, points[4 * k + 2]);
        top = std::min(top, points[4 * k + 3]), bottom = std::max(bottom, points[4 * k + 3]);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(left))), x1 = std::min(target.width(), static_cast<int>(std::ceil(right)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top))), y1 = std::min(target.height(), static_cast<int>(std::ceil(bottom)));
    const float w = source.width(), hgt = source.height();
    const double* m = h.m;
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = target.row(y);
        // Along a row the map's numerators and denominator grow by a constant step.
        const double cy = y + 0.5, cx = x0 + 0.5;
        double nu = m[0] * cx + m[1] * cy + m[2], nv = m[3] * cx + m[4] * cy + m[5], d = m[6] * cx + m[7] * cy + m[8];
        for (int x = x0; x < x1; ++x, nu += m[0], nv += m[3], d += m[6]) {
            const double reciprocal = 1.0 / d;
            const float u = static_cast<float>(nu * reciprocal), v = static_cast<float>(nv * reciprocal);
            const float inside = std::min(std::min(u, w - u), std::min(v, hgt - v)) + 0.5f;
            if (inside <= 0) continue;
            const float coverage = std::min(inside, 1.0f);
            const Channels colour = sample_bilinear(source, u, v) * coverage;
            std::uint8_t* p = row + x * 4;
            pixel_vector::store(colour + load(p) * (1.0f - colour[3] / 255.0f), p);
        }
    }
}

// The new picture swings in around one edge, in perspective.
AnimationOutcome flip_in(const FlipStepOf& flip_step, const AnimationCall& call, Frame prev, int* countOut) {
    return run_accumulating(call, std::move(prev), 18, countOut, [&](Frame& frame, int step) {
        warp_perspective(frame, *call.canvas, flip_step(call.W, call.H, step + 1).points);
        return Status();
    });
}

class CrossFade final : public AnimationGenerator {
public:
    AnimationOutcome run(const AnimationCall& call, Frame prev, int* countOut) const override {
        return fade_cross(call, std::move(prev), countOut);
    }
};

using Zoom = TableGenerator<ZoomDirection, zoom_picture>;
using SpinIn = TableGenerator<DegreesOf, rotate_in>;
using SpinOut = TableGenerator<DegreesOf, rotate_out>;
using Flip = TableGenerator<FlipStepOf, flip_in>;

}  // namespace

namespace zoom_rotate_flip {
// The previous frame fades out over the first five frames of a zoom.
const AnimationGenerator& ZOOM_OUT = Zoom(ZoomDirection::Out);
const AnimationGenerator& ZOOM_IN = Zoom(ZoomDirection::In);
const AnimationGenerator& CROSS_FADE = CrossFade();
const AnimationGenerator& SPIN_IN_CLOCKWISE = SpinIn(clockwise_degrees);
const AnimationGenerator& SPIN_IN_ANTICLOCKWISE = SpinIn(anticlockwise_degrees);
const AnimationGenerator& SPIN_OUT_CLOCKWISE = SpinOut(anticlockwise_degrees);
const AnimationGenerator& SPIN_OUT_ANTICLOCKWISE = SpinOut(clockwise_degrees);
const AnimationGenerator& FLIP_ABOUT_LEFT = Flip(hinge_left);
const AnimationGenerator& FLIP_ABOUT_RIGHT = Flip(hinge_right);
const AnimationGenerator& FLIP_ABOUT_TOP = Flip(hinge_top);
const AnimationGenerator& FLIP_ABOUT_BOTTOM = Flip(hinge_bottom);
}  // namespace zoom_rotate_flip

}  // namespace corvane
