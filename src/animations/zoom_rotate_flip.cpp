// Zooms, rotations, flips and the cross-fade: the whole picture is
// transformed (opacity, scale, rotation, perspective) rather than uncovered.
#include <algorithm>
#include <array>
#include <cmath>

#include "animations/families.h"

namespace corvane {

namespace {

void set_opacity(MagickWand* wand, double opacity) { MagickSetImageOpacity(wand, opacity); }

// Scaled to at least one pixel each way.
void resize(MagickWand* wand, int width, int height) { resize_lanczos(wand, std::max(width, 1), std::max(height, 1)); }

int image_width(const MagickWand* wand) { return static_cast<int>(MagickGetImageWidth(const_cast<MagickWand*>(wand))); }
int image_height(const MagickWand* wand) {
    return static_cast<int>(MagickGetImageHeight(const_cast<MagickWand*>(wand)));
}

// ------------------------------------------------------------------- fade

// The old frame fades out over the new picture: opacity 100 - c, 100 - 2c, ... percent.
MagickWandPtr fade_cross(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    int c = call.params.step;
    if (c < 1 || c > 20) c = 6;
    const int fading = 99 / c;  // levels above 0
    return run_fresh(call, std::move(prev), fading + 1, countOut, [&](MagickWand* frame, MagickWand* old, int step) {
        const int d = 100 - (step + 1) * c;
        if (d / 100.0 > 0.01) {
            set_opacity(old, d / 100.0);
            place_image(frame, old, 0, 0);
        }
    });
}

// ------------------------------------------------------------------- zoom

}  // namespace

MagickWandPtr zoom_canvas(int W, int H, const MagickWand* image, int d) {
    MagickWandPtr frame = new_canvas(W, H, "#FFFFFF");
    MagickWandPtr copy(CloneMagickWand(image));
    const float q = static_cast<float>(H) / static_cast<float>(W);
    const int width = image_width(image) + d;
    const double exactHeight = image_height(image) + d * static_cast<double>(q);
    int height = static_cast<int>(exactHeight);
    if (exactHeight - height >= 0.5) ++height;
    resize(copy.get(), width, height);
    place_image(frame.get(), copy.get(), (W - width) / 2, (H - height) / 2);
    return frame;
}

namespace {

// Code 0 shrinks from an enlargement back to the picture, code 1 grows; the
// previous frame fades out over the first five frames.
MagickWandPtr zoom_picture(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    const int n = call.params.step;
    const int s = even_step(call.params.second);
    if (n < 0) return nullptr;
    if (count_only(call, n + 1, countOut)) return nullptr;
    const bool shrinking = call.code == 0;
    float level = 10.0f;
    MagickWandPtr frame;
    for (int step = 0; step <= n; ++step) {
        const int k = shrinking ? n - step : step;
        frame = zoom_canvas(call.W, call.H, call.canvas, s * k);
        level -= 1.5f;
        const double opacity = level * 0.1;
        if (prev && opacity > 0.1) {
            set_opacity(prev.get(), opacity);
            place_image(frame.get(), prev.get(), 0, 0);
        }
        if (step < n && !emit_frame(frame.get(), *call.output)) return nullptr;
    }
    prev.reset();
    return finish_transition(call, std::move(frame));
}

// --------------------------------------------------------------- rotations

// Turns `image` by `degrees` clockwise on a transparent background and
// places it centred on the frame.
void place_turned(MagickWand* frame, MagickWand* image, double degrees, int W, int H) {
    PixelWandPtr background = pixel_wand_of("#FFFFFF");
    PixelSetAlpha(background.get(), 0.0);
    MagickSetImageMatte(image, MagickTrue);
    MagickRotateImage(image, background.get(), degrees);
    place_image(frame, image, (W - image_width(image)) / 2, (H - image_height(image)) / 2);
}

// Codes 45, 46: the new picture spins in, growing over the old frame.
MagickWandPtr rotate_in(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    const int a = call.W / 20, b = call.H / 20;
    double opacity = 0.05;
    return run_per_frame(call, std::move(prev), 20, countOut, FrameBase::OldFrame,
                         [&](MagickWand* frame, MagickWand*, int step) {
                             const int i = step + 1;
                             MagickWandPtr small(CloneMagickWand(call.canvas));
                             resize(small.get(), i * a, i * b);
                             opacity += 0.05;
                             if (opacity < 1) set_opacity(small.get(), opacity);
                             const double degrees = call.code == 45 ? 18.0 * i : 360.0 - 18.0 * i;
                             place_turned(frame, small.get(), degrees, call.W, call.H);
                         });
}

// Codes 47, 48: the old frame spins out, shrinking over the new picture.
MagickWandPtr rotate_out(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    const int a = call.W / 20, b = call.H / 20;
    double opacity = 1.0;
    return run_fresh(call, std::move(prev), 20, countOut, [&](MagickWand* frame, MagickWand* old, int step) {
        const int k = 19 - step;
        MagickWandPtr small(CloneMagickWand(old));
        resize(small.get(), k * a, k * b);
        opacity -= 0.05;
        if (opacity > 0) set_opacity(small.get(), opacity);
        const double degrees = call.code == 47 ? 360.0 - 18.0 * k : 18.0 * k;
        place_turned(frame, small.get(), degrees, call.W, call.H);
    });
}

// -------------------------------------------------------------------- flips

// One step of a flip: where the picture's corners land, and where the
// distorted picture is placed.
struct FlipStep {
    std::array<double, 16> points;  // (source x, y, destination x, y) for four corners
    int x, y;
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

FlipStep flip_step(int code, int W, int H, int i) {
    const double w = W, h = H;
    const int cx = W / 2, cy = H / 2;
    switch (code) {
        case 60: {  // hinge on the left
            const double x = W / 8.0 + i * ((W - W / 8.0) / 18);
            const auto [top, bottom] = free_edge(i, H, cy);
            return {{0, 0, 0, 0, 0, h, 0, h, w, 0, x, top, w, h, x, bottom}, -1, -1};
        }
        case 61: {  // hinge on the right
            const double sevenEighths = W - W * 0.125;
            const int x = static_cast<int>(sevenEighths - i * (sevenEighths / 18));
            const auto [top, bottom] = free_edge(i, H, cy);
            return {{0, 0, double(x), top, 0, h, double(x), bottom, w, h, w, h, w, 0, w, 0}, x - 1, -1};
        }
        case 62: {  // hinge at the top
            const double y = H / 8.0 + i * ((H - H / 8.0) / 18);
            const auto [left, right] = free_edge(i, W, cx);
            return {{0, 0, 0, 0, w, 0, w, 0, w, h, right, y, 0, h, left, y}, -1, -1};
        }
        default: {  // 63, hinge at the bottom
            const double sevenEighths = H - H * 0.125;
            const int y = static_cast<int>(sevenEighths - i * (sevenEighths / 18));
            const auto [left, right] = free_edge(i, W, cx);
            return {{0, 0, left, double(y), 0, h, 0, h, w, h, w, h, w, 0, right, double(y)}, -1, y - 1};
        }
    }
}

// Codes 60 to 63: the new picture swings in around one edge, in perspective.
MagickWandPtr flip_in(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    return run_accumulating(call, std::move(prev), 18, countOut, [&](MagickWand* frame, int step) {
        const FlipStep flip = flip_step(call.code, call.W, call.H, step + 1);
        MagickWandPtr copy(CloneMagickWand(call.canvas));
        MagickSetImageMatte(copy.get(), MagickTrue);
        MagickSetImageVirtualPixelMethod(copy.get(), TransparentVirtualPixelMethod);
        MagickDistortImage(copy.get(), PerspectiveDistortion, flip.points.size(), flip.points.data(), MagickTrue);
        place_image(frame, copy.get(), flip.x, flip.y);
    });
}

}  // namespace

MagickWandPtr zoom_rotate_flip_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    switch (call.code) {
        case 31: return fade_cross(call, std::move(prev), countOut);
        case 0:
        case 1: return zoom_picture(call, std::move(prev), countOut);
        case 45:
        case 46: return rotate_in(call, std::move(prev), countOut);
        case 47:
        case 48: return rotate_out(call, std::move(prev), countOut);
        default: return flip_in(call, std::move(prev), countOut);
    }
}

}  // namespace corvane
