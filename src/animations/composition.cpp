#include "animations/composition.h"

#include <cstdio>
#include <string>
#include <utility>

namespace corvane {

Result<MagickWandPtr> new_canvas(int width, int height, const char* colour) {
    return wand_new_canvas(width, height, colour);
}

Result<MagickWandPtr> copy_of(const MagickWand* image) {
    MagickWandPtr copy(CloneMagickWand(image));
    if (!copy || MagickGetNumberImages(copy.get()) == 0) return image_error(const_cast<MagickWand*>(image), "copy");
    return copy;
}

Result<MagickWandPtr> old_frame(MagickWandPtr prev, int W, int H) {
    if (prev) return prev;
    // The first picture of a stream enters over black, whatever the fill colour.
    return new_canvas(W, H, "#000000");
}

std::vector<int> growing_sequence(int L, int s) {
    std::vector<int> values;
    if (s <= 0 || s > L) return values;
    for (int x = s;; x += s) {
        if (x + s > L) {
            if (x < L) values.push_back(x);
            values.push_back(L);
            break;
        }
        values.push_back(x);
    }
    return values;
}

std::vector<int> shrinking_sequence(int L, int s) {
    std::vector<int> values;
    if (s <= 0 || s > L) return values;
    for (int e = L - s;; e -= s) {
        if (e - s < 0) {
            if (e > 0) values.push_back(e);
            values.push_back(0);
            break;
        }
        values.push_back(e);
    }
    return values;
}

Error refused_steps(const AnimationCall& call) {
    char message[160];
    std::snprintf(message, sizeof message, "动画“%s”不能用于 %d x %d 的视频", animation_name_of(call.code).c_str(), call.W,
                  call.H);
    return Error{ErrorKind::Unsupported, message};
}

Error image_error(MagickWand* wand, const char* what) {
    std::string text = std::string("画面合成失败（") + what + "）";
    if (wand) {
        const std::string cause = wand_error_text(wand);
        if (!cause.empty()) text += "：" + cause;
    }
    return Error{ErrorKind::Failed, text};
}

namespace {

// A drawing's settings as the drawing routines of the image library take them.
using DrawInfoPtr = UniqueHandle<DrawInfo*, &DestroyDrawInfo, nullptr>;

JpegFrameEncoder default_encoder;

Delivery write_new(const FrameOutput& output, const EncodedFrame& data) {
    if (!output.newFrameSink(output.sinkHandle, data.data(), data.size())) return Delivery::consumer_gone();
    return {};
}

Delivery write_repeat(const FrameOutput& output, const EncodedFrame& data) {
    if (!output.repeatFrameSink(output.sinkHandle, data.data(), data.size())) return Delivery::consumer_gone();
    return {};
}

Delivery write_encoded(const FrameOutput& output, const Result<EncodedFrame>& data) {
    if (!data) return data.error();
    return write_new(output, *data);
}

}  // namespace

Result<EncodedFrame> JpegFrameEncoder::encode(MagickWand* frame) {
    if (MagickSetImageFormat(frame, "JPEG") != MagickTrue) return image_error(frame, "JPEG");
    size_t size = 0;
    MagickMemory<unsigned char> data(MagickGetImageBlob(frame, &size));
    if (!data || size == 0) return image_error(frame, "JPEG");
    return EncodedFrame{std::vector<unsigned char>(data.get(), data.get() + size)};
}

Result<EncodedFrame> encode_frame(MagickWand* frame, const FrameOutput& output) {
    FrameEncoder& encoder = output.encoder ? *output.encoder : default_encoder;
    // A tag only: the pixel values stay as they are.
    if (MagickGetImageColorspace(frame) != sRGBColorspace) MagickSetImageColorspace(frame, sRGBColorspace);
    // An earlier encoding may have found the frame grey (the black first frame, a black-and-white
    // picture) and remembered it; frames painted in place since then must be looked at again.
    MagickSetImageType(frame, UndefinedType);
    if (output.runMode == RUN_MODE_PREVIEW && output.previewLogo) {
        Result<MagickWandPtr> copy = copy_of(frame);
        if (!copy) return copy.error();
        if (Status placed = place_image(copy->get(), output.previewLogo, output.previewLogoX, output.previewLogoY);
            !placed)
            return placed.error();
        return encoder.encode(copy->get());
    }
    return encoder.encode(frame);
}

Delivery emit_frame(MagickWand* frame, const FrameOutput& output, EncodedFrame* kept) {
    Result<EncodedFrame> data = encode_frame(frame, output);
    if (Delivery written = write_encoded(output, data); !written) return written;
    if (kept) *kept = std::move(*data);
    return {};
}

Result<EncodedFrame> caption_frame(const MagickWand* frame, CaptionOverlay& caption, double level,
                                   const FrameOutput& output) {
    Result<MagickWandPtr> copy = copy_of(frame);
    if (!copy) return copy.error();
    if (!caption.outlined) {
        if (Status faded = set_opacity(caption.image.get(), level + 0.2); !faded) return faded.error();
    }
    if (Status placed = place_image(copy->get(), caption.image.get(), static_cast<int>(caption.x),
                                    static_cast<int>(caption.y));
        !placed)
        return placed.error();
    return encode_frame(copy->get(), output);
}

Delivery emit_pause_frames(const AnimationCall& call, EncodedFrame data, const MagickWand* frame) {
    const FrameOutput& output = *call.output;
    for (int i = 0; i < call.pauseFrames; ++i) {
        Delivery written;
        if (i <= 2 && call.caption) {
            Result<EncodedFrame> captioned = caption_frame(frame, *call.caption, 0.15 + 0.25 * i, output);
            if (!captioned) return captioned.error();
            data = std::move(*captioned);
            written = write_new(output, data);
        } else {
            written = write_repeat(output, data);
        }
        if (!written) return written;
    }
    return {};
}

AnimationOutcome finish_transition(const AnimationCall& call, MagickWandPtr finalFrame) {
    EncodedFrame data;
    if (Delivery written = emit_frame(finalFrame.get(), *call.output, &data); !written) return written;
    if (Delivery written = emit_pause_frames(call, std::move(data), finalFrame.get()); !written) return written;
    return finalFrame;
}

bool count_only(const AnimationCall& call, int transitionFrames, int* countOut) {
    if (!countOut) return false;
    *countOut = transitionFrames + call.pauseFrames;
    return true;
}

AnimationOutcome run_accumulating(const AnimationCall& call, MagickWandPtr prev, int frames, int* countOut,
                                  const AccumulatingPaint& paint) {
    if (frames <= 0) return refused_steps(call);
    if (count_only(call, frames, countOut)) return AnimationOutcome::counted();
    Result<MagickWandPtr> frame = old_frame(std::move(prev), call.W, call.H);
    if (!frame) return frame.error();
    for (int step = 0; step + 1 < frames; ++step) {
        if (Status painted = paint(frame->get(), step); !painted) return painted.error();
        if (Delivery written = emit_frame(frame->get(), *call.output); !written) return written;
    }
    // The last step paints the whole new picture: the frame becomes a copy of it.
    frame->reset();
    Result<MagickWandPtr> last = copy_of(call.canvas);
    if (!last) return last.error();
    return finish_transition(call, std::move(*last));
}

AnimationOutcome run_per_frame(const AnimationCall& call, MagickWandPtr prev, int frames, int* countOut,
                               FrameBase base, const FramePaint& paint) {
    if (frames <= 0) return refused_steps(call);
    if (count_only(call, frames, countOut)) return AnimationOutcome::counted();
    Result<MagickWandPtr> old = old_frame(std::move(prev), call.W, call.H);
    if (!old) return old.error();
    for (int step = 0; step + 1 < frames; ++step) {
        Result<MagickWandPtr> frame = base == FrameBase::NewPicture ? copy_of(call.canvas)
                                      : base == FrameBase::OldFrame ? copy_of(old->get())
                                                                    : new_canvas(call.W, call.H, "#000000");
        if (!frame) return frame.error();
        if (Status painted = paint(frame->get(), old->get(), step); !painted) return painted.error();
        if (Delivery written = emit_frame(frame->get(), *call.output); !written) return written;
    }
    old->reset();
    Result<MagickWandPtr> last = copy_of(call.canvas);
    if (!last) return last.error();
    return finish_transition(call, std::move(*last));
}

AnimationOutcome run_fresh(const AnimationCall& call, MagickWandPtr prev, int frames, int* countOut,
                           const FreshPaint& paint) {
    return run_per_frame(call, std::move(prev), frames, countOut, FrameBase::NewPicture, paint);
}

Status draw_filled_with(MagickWand* target, DrawingWand* drawing, const MagickWand* source) {
    // The library anchors a fill pattern at each shape's own bounding box, not at the frame origin.
    // So the shapes are drawn as a soft mask instead (black inside, anti-aliased rims, white outside)
    // through which the source is composed onto the target at the same place.
    Image* image = GetImageFromMagickWand(target);
    Result<MagickWandPtr> mask =
        new_canvas(static_cast<int>(image->columns), static_cast<int>(image->rows), "#ffffff");
    if (!mask) return mask.error();
    DrawInfoPtr info(PeekDrawingWand(drawing));
    if (!info) return image_error(nullptr, "shape");
    // A drawing without primitives (a slice without area) covers nothing.
    if (!info.get()->primitive || *info.get()->primitive == '\0') return {};
    PixelPacket& fill = info.get()->fill;
    fill.red = fill.green = fill.blue = 0;
    fill.opacity = OpaqueOpacity;
    Image* maskImage = GetImageFromMagickWand(mask->get());
    bool drawn = DrawImage(maskImage, info.get()) == MagickTrue && SetImageMask(image, maskImage) == MagickTrue;
    drawn = drawn && CompositeImage(image, OverCompositeOp, GetImageFromMagickWand(source), 0, 0) == MagickTrue;
    SetImageMask(image, nullptr);
    if (!drawn) return image_error(target, "shape");
    return {};
}

Status place_region(MagickWand* target, const MagickWand* source, int sx, int sy, int w, int h, int dx, int dy) {
    if (w <= 0 || h <= 0) return {};
    MagickWandPtr region(MagickGetImageRegion(const_cast<MagickWand*>(source), static_cast<size_t>(w),
                                              static_cast<size_t>(h), sx, sy));
    // A crop wholly outside the source has nothing to place.
    if (!region) return {};
    return place_image(target, region.get(), dx, dy);
}

Status compose_region(MagickWand* target, const MagickWand* source, int x, int y, int w, int h) {
    return place_region(target, source, x, y, w, h, x, y);
}

Status place_image(MagickWand* target, const MagickWand* source, int x, int y) {
    if (MagickCompositeImage(target, source, OverCompositeOp, x, y) != MagickTrue) return image_error(target, "place");
    return {};
}

Status resize_lanczos(MagickWand* wand, int width, int height, bool* resized) {
    if (resized) *resized = false;
    if (width <= 0 || height <= 0) return {};
    if (MagickResizeImage(wand, static_cast<size_t>(width), static_cast<size_t>(height), LanczosFilter, 1.0) !=
        MagickTrue)
        return image_error(wand, "resize");
    if (resized) *resized = true;
    return {};
}

Status set_opacity(MagickWand* wand, double opacity) {
    if (MagickSetImageOpacity(wand, opacity) != MagickTrue) return image_error(wand, "opacity");
    return {};
}

AnimationOutcome run_shaped(const AnimationCall& call, MagickWandPtr prev, int frames, int* countOut, ShapeFill fill,
                            const ShapeOfStep& shape) {
    auto draw_step = [&](MagickWand* target, const MagickWand* source, int step) {
        DrawingWandPtr drawing(NewDrawingWand());
        shape(drawing.get(), step);
        return draw_filled_with(target, drawing.get(), source);
    };
    if (fill == ShapeFill::NewPicture) {
        return run_accumulating(call, std::move(prev), frames, countOut,
                                [&](MagickWand* frame, int step) { return draw_step(frame, call.canvas, step); });
    }
    return run_fresh(call, std::move(prev), frames, countOut,
                     [&](MagickWand* frame, MagickWand* old, int step) { return draw_step(frame, old, step); });
}

void path_of_polygons(DrawingWand* drawing, std::initializer_list<Polygon> polygons) {
    DrawPathStart(drawing);
    for (const Polygon& polygon : polygons) {
        if (polygon.empty()) continue;
        DrawPathMoveToAbsolute(drawing, polygon.front().x, polygon.front().y);
        for (std::size_t i = 1; i < polygon.size(); ++i) DrawPathLineToAbsolute(drawing, polygon[i].x, polygon[i].y);
        DrawPathLineToAbsolute(drawing, polygon.front().x, polygon.front().y);
    }
    DrawPathClose(drawing);
    DrawPathFinish(drawing);
}

namespace {

// Pictures without animation: the previous picture is simply cut, and every
// still frame shows the caption at once.
class NoAnimation final : public AnimationGenerator {
public:
    AnimationOutcome run(const AnimationCall& call, MagickWandPtr prev, int* countOut) const override {
        if (count_only(call, 0, countOut)) return AnimationOutcome::counted();
        prev.reset();
        const FrameOutput& output = *call.output;
        Result<MagickWandPtr> frame = copy_of(call.canvas);
        if (!frame) return frame.error();
        if (call.pauseFrames <= 0) return std::move(*frame);
        // The picture alone is never encoded when it has a caption.
        const Result<EncodedFrame> data = call.caption ? caption_frame(frame->get(), *call.caption, 0.65, output)
                                                       : encode_frame(frame->get(), output);
        if (!data) return data.error();
        for (int i = 0; i < call.pauseFrames; ++i) {
            if (Delivery written = i == 0 ? write_new(output, *data) : write_repeat(output, *data); !written)
                return written;
        }
        return std::move(*frame);
    }
};

const NoAnimation NO_ANIMATION;

}  // namespace

const AnimationGenerator& no_animation_generator() { return NO_ANIMATION; }

}  // namespace corvane
