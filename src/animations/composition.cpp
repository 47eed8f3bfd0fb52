/*
 * Supplies the shared frame pipeline that animation generators build on. The run_* drivers first
 * handle count-only calls, which just report transition frames plus pause frames. Otherwise they
 * start from the previous frame, or black for the first picture, and paint and emit every step but
 * the last. finish_transition then emits the new picture itself, followed by either a moving hold
 * or still pause frames. The frame a run returns becomes the next call's prev. Every emitted frame
 * is encoded with the output's encoder, or the default JPEG encoder, and handed to its new-frame
 * or repeat-frame sink. A false return from a sink stops the run. The file also holds cairo
 * helpers that fill shapes of pixel-centre coordinates from a source frame.
 */
#include "animations/composition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace corvane {

// A non-empty prev is returned as is, with no check that its size matches W x H.
Frame old_frame(Frame prev, int W, int H) {
    if (!prev.empty()) return prev;
    // The first picture of a stream enters over black, whatever the fill colour.
    return Frame(W, H, Rgba{0, 0, 0, 255});
}

// Positions from s to L in steps of s, always ending exactly at L. For example, L=10 and s=3 give
// 3, 6, 9, 10, while L=9 and s=3 give 3, 6, 9. A non-positive s, or s larger than L, gives an
// empty list.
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

// The mirror of growing_sequence, counting down from L-s and always ending at 0. For example, L=10
// and s=3 give 7, 4, 1, 0. A non-positive s, or s larger than L, gives an empty list.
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

// snprintf truncates the formatted message to the 160-byte buffer instead of overflowing it.
Error refused_steps(const AnimationCall& call) {
    char message[160];
    std::snprintf(message, sizeof message, translated("动画“%s”不能用于 %d x %d 的视频"),
                  translated(animation_name_of(call.code)).c_str(), call.W,
                  call.H);
    return Error{ErrorKind::Unsupported, message};
}

Error drawing_error(const char* what) { return Error{ErrorKind::Failed, translated_with(N_("画面合成失败（%s）"), what)};
}

namespace {

constexpr Rgba BLACK{0, 0, 0, 255};

// Shared by every output whose encoder field is null.
JpegFrameEncoder default_encoder;

// The sink's false return is how a vanished consumer stops the whole run.
Delivery write_new(const FrameOutput& output, const EncodedFrame& data) {
    if (!output.newFrameSink(output.sinkHandle, data)) return Delivery::consumer_gone();
    return {};
}

// The repeat sink receives data already sent once, for frames that do not change.
Delivery write_repeat(const FrameOutput& output, const EncodedFrame& data) {
    if (!output.repeatFrameSink(output.sinkHandle, data)) return Delivery::consumer_gone();
    return {};
}

// An encoding failure is returned as the error before any sink is called.
Delivery write_encoded(const FrameOutput& output, const Result<EncodedFrame>& data) {
    if (!data) return data.error();
    return write_new(output, *data);
}

// A cairo surface reading the frame's pixels; the frame is only read through it.
CairoSurfacePtr read_only_surface(const Frame& frame) {
    // The const_cast only satisfies cairo's signature. The surface serves only as a paint source,
    // so the frame's pixels are never written.
    return CairoSurfacePtr(cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(frame.data()),
                                                               CAIRO_FORMAT_ARGB32, frame.width(), frame.height(),
                                                               frame.stride()));
}

}  // namespace

Result<EncodedFrame> JpegFrameEncoder::encode(const Frame& frame) {
    Result<std::vector<std::uint8_t>> jpeg = frame_encode_jpeg(frame);
    if (!jpeg) return jpeg.error();
    return EncodedFrame(std::move(*jpeg));
}

Result<EncodedFrame> encode_frame(const Frame& frame, const FrameOutput& output) {
    // An output without its own encoder falls back to the shared JPEG encoder.
    FrameEncoder& encoder = output.encoder ? *output.encoder : default_encoder;
    // In preview mode the logo goes onto a clone, so the caller's frame, which may become the next
    // prev, never carries the logo.
    if (output.runMode == RunMode::Preview && output.previewLogo) {
        Frame copy = frame.clone();
        frame_place(copy, output.previewLogoX, output.previewLogoY, *output.previewLogo);
        return encoder.encode(copy);
    }
    return encoder.encode(frame);
}

// kept receives the encoded data only after a successful write, so the pause frames can resend it
// without encoding again.
Delivery emit_frame(const Frame& frame, const FrameOutput& output, EncodedFrame* kept) {
    Result<EncodedFrame> data = encode_frame(frame, output);
    if (Delivery written = write_encoded(output, data); !written) return written;
    if (kept) *kept = std::move(*data);
    return {};
}

void lay_caption(Frame& frame, const CaptionOverlay& caption, double level) {
    // A solid box takes the level as its opacity; outlined text keeps its own transparency.
    const double opacity = caption.outlined ? 1.0 : level + 0.2;
    frame_place(frame, static_cast<int>(caption.x), static_cast<int>(caption.y), caption.frame, BlendMode::Over,
                opacity);
}

Result<EncodedFrame> caption_frame(Frame& frame, const CaptionOverlay& caption, double level,
                                   const FrameOutput& output) {
    // What lies under the caption is put back afterwards: no copy of the whole frame is made.
    const PixelRect covered = rect_intersection(
        {static_cast<int>(caption.x), static_cast<int>(caption.y), caption.frame.width(), caption.frame.height()},
        frame.bounds());
    const Frame under = frame_crop(frame, covered);
    lay_caption(frame, caption, level);
    Result<EncodedFrame> data = encode_frame(frame, output);
    // BlendMode::Source copies the saved pixels back unblended. The restore runs whether or not
    // encoding failed, and the encode result is returned afterwards.
    if (!under.empty()) frame_place(frame, covered.x, covered.y, under, BlendMode::Source);
    return data;
}

namespace {

// The caption's level on still frame i: fading in over the first three, or at once.
double caption_level(int i, bool fadesIn) { return fadesIn && i <= 2 ? 0.15 + 0.25 * i : 0.65; }

// A moving frame encoded with the caption on it; the frame keeps it unless
// it must stay clean (it goes on as the next picture's start).
Result<EncodedFrame> encode_with_caption(Frame& frame, const AnimationCall& call, double level, bool keepClean) {
    // No caption to draw, so the frame is encoded as it is.
    if (!call.caption) return encode_frame(frame, *call.output);
    // caption_frame restores the covered pixels after encoding, so the returned frame carries no
    // caption.
    if (keepClean) return caption_frame(frame, *call.caption, level, *call.output);
    // Here the caption stays on the frame. The next step redraws the whole frame anyway, because
    // every view covers all of it.
    lay_caption(frame, *call.caption, level);
    return encode_frame(frame, *call.output);
}

}  // namespace

// data is the final transition frame, already sent once by finish_transition. With a caption, the
// first three pause frames are re-encoded at fading levels and sent as new frames. Each later
// frame resends the most recent data through the repeat sink. Without a caption, every pause frame
// is a repeat. The frame itself leaves with no caption on it.
Delivery emit_pause_frames(const AnimationCall& call, EncodedFrame data, Frame& frame) {
    const FrameOutput& output = *call.output;
    for (int i = 0; i < call.pauseFrames; ++i) {
        Delivery written;
        if (i <= 2 && call.caption) {
            Result<EncodedFrame> captioned = caption_frame(frame, *call.caption, caption_level(i, true), output);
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

// Draws pauseFrames views, numbered 1..steps, into one reused frame and sends each one as a new
// frame. Only the last view is kept clean of the caption, because that frame is returned as the
// next picture's start.
AnimationOutcome emit_moving_hold(const AnimationCall& call, bool captionFadesIn, Frame frame) {
    const int steps = call.pauseFrames;
    // One frame drawn over and over: every view covers all of it.
    if (frame.width() != call.W || frame.height() != call.H) frame = Frame(call.W, call.H);
    for (int i = 0; i < steps; ++i) {
        call.hold->draw_at(frame, i + 1, steps);
        const bool last = i + 1 == steps;
        const Result<EncodedFrame> data = encode_with_caption(frame, call, caption_level(i, captionFadesIn), last);
        if (Delivery written = write_encoded(*call.output, data); !written) return written;
        if (last) return frame;
    }
    // Reached only when pauseFrames is zero or negative.
    return call.canvas->clone();
}

// The final frame is encoded and sent exactly once. Its encoded data is reused by the still pause
// frames.
AnimationOutcome finish_transition(const AnimationCall& call, Frame finalFrame) {
    EncodedFrame data;
    if (Delivery written = emit_frame(finalFrame, *call.output, &data); !written) return written;
    // The hold draws its views over the transition's last frame, which it shows no more.
    if (call.hold && call.pauseFrames > 0) return emit_moving_hold(call, true, std::move(finalFrame));
    if (Delivery written = emit_pause_frames(call, std::move(data), finalFrame); !written) return written;
    return finalFrame;
}

// With countOut set, nothing is drawn or sent; only transition frames plus pause frames are
// reported. For example, 20 transition frames and 50 pause frames report 70.
bool count_only(const AnimationCall& call, int transitionFrames, int* countOut) {
    if (!countOut) return false;
    *countOut = transitionFrames + call.pauseFrames;
    return true;
}

// All steps paint onto one frame, so each shape adds to what earlier steps revealed. For example,
// frames=5 paints and emits steps 0..3, and the fifth frame is the full new picture, sent by
// finish_transition.
AnimationOutcome run_accumulating(const AnimationCall& call, Frame prev, int frames, int* countOut,
                                  const AccumulatingPaint& paint) {
    // A zero or negative frame count, such as a step size that is zero for a small video, becomes
    // the unsupported-size error.
    if (frames <= 0) return refused_steps(call);
    if (count_only(call, frames, countOut)) return AnimationOutcome::counted();
    Frame frame = old_frame(std::move(prev), call.W, call.H);
    for (int step = 0; step + 1 < frames; ++step) {
        if (Status painted = paint(frame, step); !painted) return painted.error();
        if (Delivery written = emit_frame(frame, *call.output); !written) return written;
    }
    // The last step paints the whole new picture: the frame becomes a copy of it.
    frame.copy_from(*call.canvas);
    return finish_transition(call, std::move(frame));
}

// Unlike run_accumulating, every step starts from a fresh copy of the chosen base. The untouched
// old frame stays available to paint as a source.
AnimationOutcome run_per_frame(const AnimationCall& call, Frame prev, int frames, int* countOut, FrameBase base,
                               const FramePaint& paint) {
    if (frames <= 0) return refused_steps(call);
    if (count_only(call, frames, countOut)) return AnimationOutcome::counted();
    Frame old = old_frame(std::move(prev), call.W, call.H);
    // One frame made anew from the base for every step.
    Frame frame;
    for (int step = 0; step + 1 < frames; ++step) {
        switch (base) {
            case FrameBase::NewPicture: frame.copy_from(*call.canvas); break;
            case FrameBase::OldFrame: frame.copy_from(old); break;
            case FrameBase::Black:
                // Frame's size is checked only here, because copy_from sets the size in the other
                // two cases.
                if (frame.width() != call.W || frame.height() != call.H) frame = Frame(call.W, call.H);
                frame.fill(BLACK);
                break;
        }
        if (Status painted = paint(frame, old, step); !painted) return painted.error();
        if (Delivery written = emit_frame(frame, *call.output); !written) return written;
    }
    // The work frame's buffer is released. old's buffer is reused to hold the final picture that
    // goes on as the returned frame.
    frame = Frame();
    old.copy_from(*call.canvas);
    return finish_transition(call, std::move(old));
}

AnimationOutcome run_fresh(const AnimationCall& call, Frame prev, int frames, int* countOut, const FramePaint& paint) {
    return run_per_frame(call, std::move(prev), frames, countOut, FrameBase::NewPicture, paint);
}

// Fills the shape traced by the callback with source's pixels, at the same positions, onto target.
// The winding fill rule makes overlapping sub-paths fill as their union, not cancel out.
Status draw_filled_with(Frame& target, const Frame& source, const ShapePath& shape) {
    CairoSurfacePtr surface = target.cairo_view();
    CairoSurfacePtr fill = read_only_surface(source);
    CairoPtr cr(cairo_create(surface.get()));
    cairo_set_source_surface(cr.get(), fill.get(), 0, 0);
    cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_WINDING);
    // Shape coordinates name pixel centres: (0, 0) is the middle of the top-left pixel.
    cairo_translate(cr.get(), 0.5, 0.5);
    shape(cr.get());
    cairo_fill(cr.get());
    // A cairo error in the path or the fill becomes a Failed error carrying cairo's message.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return drawing_error(cairo_status_to_string(cairo_status(cr.get())));
    return {};
}

// The source rectangle is clipped to the source's bounds first; an empty intersection places
// nothing.
void place_region(Frame& target, const Frame& source, int sx, int sy, int w, int h, int dx, int dy) {
    const PixelRect part = rect_intersection({sx, sy, w, h}, source.bounds());
    if (!part.empty()) frame_place(target, dx, dy, source, part);
}

void compose_region(Frame& target, const Frame& source, int x, int y, int w, int h) {
    place_region(target, source, x, y, w, h, x, y);
}

// A zero or negative size succeeds without drawing. A failed resize passes on its error.
Status place_resized(Frame& target, PictureScaler& source, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return {};
    Result<Frame> scaled = source.resize(w, h);
    if (!scaled) return scaled.error();
    frame_place(target, x, y, *scaled);
    return {};
}

// NewPicture: shapes accumulate on one frame and reveal the new picture. OldFrame: each frame
// starts as the new picture, and the shape is filled with the old frame, so the shape shows what
// remains of the old picture.
AnimationOutcome run_shaped(const AnimationCall& call, Frame prev, int frames, int* countOut, ShapeFill fill,
                            const ShapeOfStep& shape) {
    if (fill == ShapeFill::NewPicture) {
        return run_accumulating(call, std::move(prev), frames, countOut, [&](Frame& frame, int step) {
            return draw_filled_with(frame, *call.canvas, [&](cairo_t* cr) { shape(cr, step); });
        });
    }
    return run_fresh(call, std::move(prev), frames, countOut, [&](Frame& frame, Frame& old, int step) {
        return draw_filled_with(frame, old, [&](cairo_t* cr) { shape(cr, step); });
    });
}

// Each non-empty polygon becomes its own closed sub-path; empty polygons are skipped.
void path_of_polygons(cairo_t* cr, std::initializer_list<Polygon> polygons) {
    for (const Polygon& polygon : polygons) {
        if (polygon.empty()) continue;
        cairo_move_to(cr, polygon.front().x, polygon.front().y);
        for (std::size_t i = 1; i < polygon.size(); ++i) cairo_line_to(cr, polygon[i].x, polygon[i].y);
        cairo_close_path(cr);
    }
}

void path_rectangle(cairo_t* cr, double x1, double y1, double x2, double y2) {
    // Both corner pixels are inside: the rectangle reaches half a pixel beyond each corner's centre.
    cairo_rectangle(cr, std::min(x1, x2) - 0.5, std::min(y1, y2) - 0.5, std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

// The radius is the distance from the centre to (px, py). The new sub-path keeps cairo from
// joining the circle to the previous point with a line.
void path_circle(cairo_t* cr, double cx, double cy, double px, double py) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, std::hypot(px - cx, py - cy), 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Draws an arc of radius r from the current point to (x, y), choosing the centre by the two flags
// in the manner of an SVG arc. A radius shorter than half the chord is raised to it. For example,
// from (0, 0) to (2, 0) with r=1 the centre is (1, 0), a half circle.
void path_arc_to(cairo_t* cr, double r, bool largeArc, bool increasingAngle, double x, double y) {
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);
    // The centre lies on the perpendicular bisector of the chord, on the side the two flags choose.
    const double hx = (x0 - x) / 2, hy = (y0 - y) / 2;
    const double half = std::hypot(hx, hy);
    // Coincident end points define no arc, so nothing is added.
    if (half == 0) return;
    r = std::max(r, half);
    const double sign = largeArc != increasingAngle ? 1.0 : -1.0;
    const double k = sign * std::sqrt(std::max(0.0, r * r - half * half)) / half;
    const double cx = (x0 + x) / 2 + k * hy, cy = (y0 + y) / 2 - k * hx;
    const double a0 = std::atan2(y0 - cy, x0 - cx), a1 = std::atan2(y - cy, x - cx);
    // One endpoint angle is shifted by 2π so that cairo sweeps in the requested direction rather
    // than taking the short way.
    if (increasingAngle) cairo_arc(cr, cx, cy, r, a0, a1 < a0 ? a1 + 2 * M_PI : a1);
    else cairo_arc_negative(cr, cx, cy, r, a0, a1 > a0 ? a1 - 2 * M_PI : a1);
}

namespace {

// Pictures without animation: the previous picture is simply cut, and every
// still frame shows the caption at once.
class NoAnimation final : public AnimationGenerator {
public:
    // Counts no transition frames. With a hold, the views run without a caption fade. With no
    // pause frames, the new picture is returned without any output. Otherwise the picture is
    // encoded once: the first frame goes out as new, and the rest as repeats.
    AnimationOutcome run(const AnimationCall& call, Frame prev, int* countOut) const override {
        if (count_only(call, 0, countOut)) return AnimationOutcome::counted();
        prev = Frame();
        const FrameOutput& output = *call.output;
        if (call.hold && call.pauseFrames > 0) return emit_moving_hold(call, false, Frame());
        Frame frame = call.canvas->clone();
        if (call.pauseFrames <= 0) return frame;
        // The picture alone is never encoded when it has a caption.
        const Result<EncodedFrame> data =
            call.caption ? caption_frame(frame, *call.caption, 0.65, output) : encode_frame(frame, output);
        if (!data) return data.error();
        for (int i = 0; i < call.pauseFrames; ++i) {
            if (Delivery written = i == 0 ? write_new(output, *data) : write_repeat(output, *data); !written)
                return written;
        }
        return frame;
    }
};

// A single static instance, so the returned reference stays valid for the whole program.
const NoAnimation NO_ANIMATION;

}  // namespace

const AnimationGenerator& no_animation_generator() { return NO_ANIMATION; }

}  // namespace corvane
