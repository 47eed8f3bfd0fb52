// Zooms, rotations, flips and the cross-fade: the whole picture is
// transformed (opacity, scale, rotation, perspective) rather than uncovered.
#include <algorithm>
#include <array>
#include <cmath>

#include "animations/families.h"

namespace corvane {

namespace {

// Scaled to at least one pixel each way.
Status resize(MagickWand* wand, int width, int height) {
    return resize_lanczos(wand, std::max(width, 1), std::max(height, 1));
}

int image_width(const MagickWand* wand) { return static_cast<int>(MagickGetImageWidth(const_cast<MagickWand*>(wand))); }
int image_height(const MagickWand* wand) {
    return static_cast<int>(MagickGetImageHeight(const_cast<MagickWand*>(wand)));
}

// ------------------------------------------------------------------- fade

// The old frame fades out over the new picture: opacity 100 - c, 100 - 2c, ... percent.
AnimationOutcome fade_cross(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    int c = call.params.step;
    if (c < 1 || c > 20) c = 6;
    const int fading = 99 / c;  // levels above 0
    return run_fresh(call, std::move(prev), fading + 1, countOut, [&](MagickWand* frame, MagickWand* old, int step) {
        const int d = 100 - (step + 1) * c;
        if (!(d / 100.0 > 0.01)) return Status();
        if (Status faded = set_opacity(old, d / 100.0); !faded) return faded;
        return place_image(frame, old, 0, 0);
    });
}

// ------------------------------------------------------------------- zoom

}  // namespace

Result<MagickWandPtr> zoom_canvas(int W, int H, const MagickWand* image, int d) {
    Result<MagickWandPtr> frame = new_canvas(W, H, "#FFFFFF");
    if (!frame) return frame;
    Result<MagickWandPtr> copy = copy_of(image);
    if (!copy) return copy;
    const float q = static_cast<float>(H) / static_cast<float>(W);
    const int width = image_width(image) + d;
    const double exactHeight = image_height(image) + d * static_cast<double>(q);
    int height = static_cast<int>(exactHeight);
    if (exactHeight - height >= 0.5) ++height;
    if (Status scaled = resize(copy->get(), width, height); !scaled) return scaled.error();
    if (Status placed = place_image(frame->get(), copy->get(), (W - width) / 2, (H - height) / 2); !placed)
        return placed.error();
    return frame;
}

namespace {

enum class ZoomDirection {
    Out,  // from an enlargement back to the picture
    In,   // from the picture to an enlargement
};

AnimationOutcome zoom_picture(const ZoomDirection& direction, const AnimationCall& call, MagickWandPtr prev,
                              int* countOut) {
    const int n = call.params.step;
    const int s = even_step(call.params.second);
    if (n < 0) return refused_steps(call);
    if (count_only(call, n + 1, countOut)) return AnimationOutcome::counted();
    float level = 10.0f;
    MagickWandPtr frame;
    for (int step = 0; step <= n; ++step) {
        const int k = direction == ZoomDirection::Out ? n - step : step;
        Result<MagickWandPtr> zoomed = zoom_canvas(call.W, call.H, call.canvas, s * k);
        if (!zoomed) return zoomed.error();
        frame = std::move(*zoomed);
        level -= 1.5f;
        const double opacity = level * 0.1;
        if (prev && opacity > 0.1) {
            if (Status faded = set_opacity(prev.get(), opacity); !faded) return faded.error();
            if (Status placed = place_image(frame.get(), prev.get(), 0, 0); !placed) return placed.error();
        }
        if (step == n) break;
        if (Delivery written = emit_frame(frame.get(), *call.output); !written) return written;
    }
    prev.reset();
    return finish_transition(call, std::move(frame));
}

// --------------------------------------------------------------- rotations

// Turns `image` by `degrees` clockwise on a transparent background and
// places it centred on the frame.
Status place_turned(MagickWand* frame, MagickWand* image, double degrees, int W, int H) {
    PixelWandPtr background = pixel_wand_of("#FFFFFF");
    PixelSetAlpha(background.get(), 0.0);
    MagickSetImageMatte(image, MagickTrue);
    if (MagickRotateImage(image, background.get(), degrees) != MagickTrue) return image_error(image, "rotate");
    return place_image(frame, image, (W - image_width(image)) / 2, (H - image_height(image)) / 2);
}

// The angle of the spinning picture at step i, growing (clockwise) or shrinking.
double clockwise_degrees(int i) { return 18.0 * i; }
double anticlockwise_degrees(int i) { return 360.0 - 18.0 * i; }
using DegreesOf = double (*)(int i);

// The new picture spins in, growing over the old frame.
AnimationOutcome rotate_in(const DegreesOf& degrees, const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    const int a = call.W / 20, b = call.H / 20;
    double opacity = 0.05;
    return run_per_frame(call, std::move(prev), 20, countOut, FrameBase::OldFrame,
                         [&](MagickWand* frame, MagickWand*, int step) {
                             const int i = step + 1;
                             Result<MagickWandPtr> small = copy_of(call.canvas);
                             if (!small) return small.status();
                             if (Status scaled = resize(small->get(), i * a, i * b); !scaled) return scaled;
                             opacity += 0.05;
                             if (opacity < 1) {
                                 if (Status faded = set_opacity(small->get(), opacity); !faded) return faded;
                             }
                             return place_turned(frame, small->get(), degrees(i), call.W, call.H);
                         });
}

// The old frame spins out, shrinking over the new picture.
AnimationOutcome rotate_out(const DegreesOf& degrees, const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    const int a = call.W / 20, b = call.H / 20;
    double opacity = 1.0;
    return run_fresh(call, std::move(prev), 20, countOut, [&](MagickWand* frame, MagickWand* old, int step) {
        const int k = 19 - step;
        Result<MagickWandPtr> small = copy_of(old);
        if (!small) return small.status();
        if (Status scaled = resize(small->get(), k * a, k * b); !scaled) return scaled;
        opacity -= 0.05;
        if (opacity > 0) {
            if (Status faded = set_opacity(small->get(), opacity); !faded) return faded;
        }
        return place_turned(frame, small->get(), degrees(k), call.W, call.H);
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

// Where the corners land at step i, for a hinge on each side.
using FlipStepOf = FlipStep (*)(int W, int H, int i);

FlipStep hinge_left(int W, int H, int i) {
    const double w = W, h = H;
    const double x = W / 8.0 + i * ((W - W / 8.0) / 18);
    const auto [top, bottom] = free_edge(i, H, H / 2);
    return {{0, 0, 0, 0, 0, h, 0, h, w, 0, x, top, w, h, x, bottom}, -1, -1};
}

FlipStep hinge_right(int W, int H, int i) {
    const double w = W, h = H;
    const double sevenEighths = W - W * 0.125;
    const int x = static_cast<int>(sevenEighths - i * (sevenEighths / 18));
    const auto [top, bottom] = free_edge(i, H, H / 2);
    return {{0, 0, double(x), top, 0, h, double(x), bottom, w, h, w, h, w, 0, w, 0}, x - 1, -1};
}

FlipStep hinge_top(int W, int H, int i) {
    const double w = W, h = H;
    const double y = H / 8.0 + i * ((H - H / 8.0) / 18);
    const auto [left, right] = free_edge(i, W, W / 2);
    return {{0, 0, 0, 0, w, 0, w, 0, w, h, right, y, 0, h, left, y}, -1, -1};
}

FlipStep hinge_bottom(int W, int H, int i) {
    const double w = W, h = H;
    const double sevenEighths = H - H * 0.125;
    const int y = static_cast<int>(sevenEighths - i * (sevenEighths / 18));
    const auto [left, right] = free_edge(i, W, W / 2);
    return {{0, 0, left, double(y), 0, h, 0, h, w, h, w, h, w, 0, right, double(y)}, -1, y - 1};
}

// The new picture swings in around one edge, in perspective.
AnimationOutcome flip_in(const FlipStepOf& flip_step, const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    return run_accumulating(call, std::move(prev), 18, countOut, [&](MagickWand* frame, int step) {
        const FlipStep flip = flip_step(call.W, call.H, step + 1);
        Result<MagickWandPtr> copy = copy_of(call.canvas);
        if (!copy) return copy.status();
        MagickSetImageMatte(copy->get(), MagickTrue);
        MagickSetImageVirtualPixelMethod(copy->get(), TransparentVirtualPixelMethod);
        if (MagickDistortImage(copy->get(), PerspectiveDistortion, flip.points.size(), flip.points.data(),
                               MagickTrue) != MagickTrue)
            return Status(image_error(copy->get(), "perspective"));
        return place_image(frame, copy->get(), flip.x, flip.y);
    });
}

class CrossFade final : public AnimationGenerator {
public:
    AnimationOutcome run(const AnimationCall& call, MagickWandPtr prev, int* countOut) const override {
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
