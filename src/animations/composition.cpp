#include "animations/composition.h"

#include <utility>

namespace corvane {

MagickWandPtr new_canvas(int width, int height, const char* colour) {
    Result<MagickWandPtr> canvas = wand_new_canvas(width, height, colour);
    return canvas ? std::move(canvas).value() : nullptr;
}

MagickWandPtr old_frame(MagickWandPtr prev, int W, int H) {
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

namespace {

// A drawing's settings as the drawing routines of the image library take them.
using DrawInfoPtr = UniqueHandle<DrawInfo*, &DestroyDrawInfo, nullptr>;

EncodedFrame jpeg_blob(MagickWand* frame) {
    MagickSetImageFormat(frame, "JPEG");
    size_t size = 0;
    unsigned char* data = MagickGetImageBlob(frame, &size);
    return EncodedFrame(data, size);
}

bool write_new(const FrameOutput& output, const EncodedFrame& data) {
    return data && output.newFrameSink(output.sinkHandle, data.data(), data.size());
}

bool write_repeat(const FrameOutput& output, const EncodedFrame& data) {
    return data && output.repeatFrameSink(output.sinkHandle, data.data(), data.size());
}

}  // namespace

EncodedFrame encode_frame(MagickWand* frame, const FrameOutput& output) {
    // A tag only: the pixel values stay as they are.
    if (MagickGetImageColorspace(frame) != sRGBColorspace) MagickSetImageColorspace(frame, sRGBColorspace);
    // An earlier encoding may have found the frame grey (the black first frame, a black-and-white
    // picture) and remembered it; frames painted in place since then must be looked at again.
    MagickSetImageType(frame, UndefinedType);
    if (output.runMode == RUN_MODE_PREVIEW && output.previewLogo) {
        MagickWandPtr copy(CloneMagickWand(frame));
        MagickCompositeImage(copy.get(), output.previewLogo, OverCompositeOp, output.previewLogoX,
                             output.previewLogoY);
        return jpeg_blob(copy.get());
    }
    return jpeg_blob(frame);
}

bool emit_frame(MagickWand* frame, const FrameOutput& output, EncodedFrame* kept) {
    EncodedFrame data = encode_frame(frame, output);
    if (!write_new(output, data)) return false;
    if (kept) *kept = std::move(data);
    return true;
}

EncodedFrame caption_frame(const MagickWand* frame, CaptionOverlay& caption, double level,
                           const FrameOutput& output) {
    MagickWandPtr copy(CloneMagickWand(frame));
    if (!caption.outlined) MagickSetImageOpacity(caption.image.get(), level + 0.2);
    MagickCompositeImage(copy.get(), caption.image.get(), OverCompositeOp, static_cast<ssize_t>(caption.x),
                         static_cast<ssize_t>(caption.y));
    return encode_frame(copy.get(), output);
}

bool emit_pause_frames(const AnimationCall& call, EncodedFrame data, const MagickWand* frame) {
    const FrameOutput& output = *call.output;
    for (int i = 0; i < call.pauseFrames; ++i) {
        bool written;
        if (i <= 2 && call.caption) {
            data = caption_frame(frame, *call.caption, 0.15 + 0.25 * i, output);
            written = write_new(output, data);
        } else {
            written = write_repeat(output, data);
        }
        if (!written) return false;
    }
    return true;
}

MagickWandPtr finish_transition(const AnimationCall& call, MagickWandPtr finalFrame) {
    EncodedFrame data;
    if (!emit_frame(finalFrame.get(), *call.output, &data)) return nullptr;
    if (!emit_pause_frames(call, std::move(data), finalFrame.get())) return nullptr;
    return finalFrame;
}

bool count_only(const AnimationCall& call, int transitionFrames, int* countOut) {
    if (!countOut) return false;
    *countOut = transitionFrames + call.pauseFrames;
    return true;
}

MagickWandPtr run_accumulating(const AnimationCall& call, MagickWandPtr prev, int frames, int* countOut,
                               const AccumulatingPaint& paint) {
    if (frames <= 0) return nullptr;  // a refused step sequence
    if (count_only(call, frames, countOut)) return nullptr;
    MagickWandPtr frame = old_frame(std::move(prev), call.W, call.H);
    for (int step = 0; step + 1 < frames; ++step) {
        paint(frame.get(), step);
        if (!emit_frame(frame.get(), *call.output)) return nullptr;
    }
    // The last step paints the whole new picture: the frame becomes a copy of it.
    frame.reset(CloneMagickWand(call.canvas));
    return finish_transition(call, std::move(frame));
}

MagickWandPtr run_per_frame(const AnimationCall& call, MagickWandPtr prev, int frames, int* countOut,
                            FrameBase base, const FramePaint& paint) {
    if (frames <= 0) return nullptr;
    if (count_only(call, frames, countOut)) return nullptr;
    MagickWandPtr old = old_frame(std::move(prev), call.W, call.H);
    for (int step = 0; step + 1 < frames; ++step) {
        MagickWandPtr frame;
        switch (base) {
            case FrameBase::NewPicture: frame.reset(CloneMagickWand(call.canvas)); break;
            case FrameBase::OldFrame: frame.reset(CloneMagickWand(old.get())); break;
            case FrameBase::Black: frame = new_canvas(call.W, call.H, "#000000"); break;
        }
        paint(frame.get(), old.get(), step);
        if (!emit_frame(frame.get(), *call.output)) return nullptr;
    }
    old.reset();
    return finish_transition(call, MagickWandPtr(CloneMagickWand(call.canvas)));
}

MagickWandPtr run_fresh(const AnimationCall& call, MagickWandPtr prev, int frames, int* countOut,
                        const FreshPaint& paint) {
    return run_per_frame(call, std::move(prev), frames, countOut, FrameBase::NewPicture, paint);
}

void draw_filled_with(MagickWand* target, DrawingWand* drawing, const MagickWand* source) {
    // The library anchors a fill pattern at each shape's own bounding box, not at the frame origin.
    // So the shapes are drawn as a soft mask instead (black inside, anti-aliased rims, white outside)
    // through which the source is composed onto the target at the same place.
    Image* image = GetImageFromMagickWand(target);
    MagickWandPtr mask = new_canvas(static_cast<int>(image->columns), static_cast<int>(image->rows), "#ffffff");
    DrawInfoPtr info(mask ? PeekDrawingWand(drawing) : nullptr);
    if (!info) return;
    PixelPacket& fill = info.get()->fill;
    fill.red = fill.green = fill.blue = 0;
    fill.opacity = OpaqueOpacity;
    DrawImage(GetImageFromMagickWand(mask.get()), info.get());
    SetImageMask(image, GetImageFromMagickWand(mask.get()));
    CompositeImage(image, OverCompositeOp, GetImageFromMagickWand(source), 0, 0);
    SetImageMask(image, nullptr);
}

void place_region(MagickWand* target, const MagickWand* source, int sx, int sy, int w, int h, int dx, int dy) {
    if (w <= 0 || h <= 0) return;
    MagickWandPtr region(MagickGetImageRegion(const_cast<MagickWand*>(source), static_cast<size_t>(w),
                                              static_cast<size_t>(h), sx, sy));
    if (!region) return;
    MagickCompositeImage(target, region.get(), OverCompositeOp, dx, dy);
}

void compose_region(MagickWand* target, const MagickWand* source, int x, int y, int w, int h) {
    place_region(target, source, x, y, w, h, x, y);
}

void place_image(MagickWand* target, const MagickWand* source, int x, int y) {
    MagickCompositeImage(target, source, OverCompositeOp, x, y);
}

bool resize_lanczos(MagickWand* wand, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    return MagickResizeImage(wand, static_cast<size_t>(width), static_cast<size_t>(height), LanczosFilter, 1.0) ==
           MagickTrue;
}

MagickWandPtr run_shaped(const AnimationCall& call, MagickWandPtr prev, int frames, int* countOut, ShapeFill fill,
                         const ShapeOfStep& shape) {
    auto draw_step = [&](MagickWand* target, const MagickWand* source, int step) {
        DrawingWandPtr drawing(NewDrawingWand());
        shape(drawing.get(), step);
        draw_filled_with(target, drawing.get(), source);
    };
    if (fill == ShapeFill::NewPicture) {
        return run_accumulating(call, std::move(prev), frames, countOut,
                                [&](MagickWand* frame, int step) { draw_step(frame, call.canvas, step); });
    }
    return run_fresh(call, std::move(prev), frames, countOut,
                     [&](MagickWand* frame, MagickWand* old, int step) { draw_step(frame, old, step); });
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

MagickWandPtr no_animation_generator(const AnimationCall& call, MagickWandPtr prev, int* countOut) {
    if (count_only(call, 0, countOut)) return nullptr;
    const FrameOutput& output = *call.output;
    MagickWandPtr frame(CloneMagickWand(call.canvas));
    // Every still frame shows the caption at once, so the picture alone is never encoded.
    const EncodedFrame data = call.caption ? caption_frame(frame.get(), *call.caption, 0.65, output)
                                           : encode_frame(frame.get(), output);
    for (int i = 0; i < call.pauseFrames; ++i) {
        if (!(i == 0 ? write_new(output, data) : write_repeat(output, data))) return nullptr;
    }
    prev.reset();
    return frame;
}

}  // namespace corvane
