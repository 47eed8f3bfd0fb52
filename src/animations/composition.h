#pragma once
// The contract every animation generator follows and the composition steps
// they share: the old frame, the step sequences, the two frame patterns, the
// frame encoder, the still frames with the caption fading in, and filling a
// drawn shape with a picture.
#include <cassert>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "animations/catalogue.h"
#include "animations/hold_motion.h"
#include "image/caption.h"
#include "image/frame.h"
#include "image/frame_scale.h"
#include "model/album.h"

namespace corvane {

class EncodedFrame;

// Writes one encoded frame; false when the consumer is gone (the stream ends).
using FrameSink = bool (*)(void* handle, const EncodedFrame& frame);

// Who consumes a frame stream: the video job's encoder, or the preview,
// which composes the logo onto its frames itself.
enum class RunMode { Video = 1, Preview = 2 };

// One frame in the form the consumer takes (JPEG, raw video ...). Copies
// share the bytes, so that a consumer may keep a frame (a queue on its way
// to the encoder, a still frame repeated) without copying it.
class EncodedFrame {
public:
    using Buffer = std::shared_ptr<const std::vector<unsigned char>>;

    EncodedFrame() = default;
    explicit EncodedFrame(std::vector<unsigned char> bytes)
        : buffer_(std::make_shared<const std::vector<unsigned char>>(std::move(bytes))) {}
    explicit EncodedFrame(Buffer buffer) : buffer_(std::move(buffer)) {}

    const unsigned char* data() const { return buffer_ ? buffer_->data() : nullptr; }
    std::size_t size() const { return buffer_ ? buffer_->size() : 0; }
    const Buffer& buffer() const { return buffer_; }

private:
    Buffer buffer_;
};

// Turns every distinct frame of a stream into the bytes its consumer takes;
// called on the producer's thread. A failure ends the stream as failed.
class FrameEncoder {
public:
    virtual ~FrameEncoder() = default;
    virtual Result<EncodedFrame> encode(const Frame& frame) = 0;
};

// JPEG (4:2:0), what the preview and the frame files take.
class JpegFrameEncoder final : public FrameEncoder {
public:
    Result<EncodedFrame> encode(const Frame& frame) override;
};

// Where the frames of a stream go; set up before the producer starts and
// read-only while it runs.
struct FrameOutput {
    FrameEncoder* encoder = nullptr;      // null: JPEG
    FrameSink newFrameSink = nullptr;     // every distinct frame
    FrameSink repeatFrameSink = nullptr;  // a still frame repeating the last data
    void* sinkHandle = nullptr;
    RunMode runMode = RunMode::Video;
    // Preview only: the logo composed onto a copy of every frame at (x, y).
    const Frame* previewLogo = nullptr;
    int previewLogoX = 0;
    int previewLogoY = 0;
};

// What writing frames came to: every frame delivered, the consumer gone (it
// took no more frames: the stream ends as stopped), or a failure with its
// error (a frame could not be drawn or encoded: the stream ends as failed).
class [[nodiscard]] Delivery {
public:
    enum class End { Delivered, ConsumerGone, Failed };

    Delivery() = default;
    Delivery(Error error) : end_(End::Failed), error_(std::move(error)) {}  // NOLINT: implicit by design
    static Delivery consumer_gone() { return Delivery(End::ConsumerGone); }

    End end() const { return end_; }
    bool delivered() const { return end_ == End::Delivered; }
    explicit operator bool() const { return delivered(); }
    // Only for a failure.
    const Error& error() const {
        assert(end_ == End::Failed && "only a failure has an error");
        return error_;
    }

private:
    explicit Delivery(End end) : end_(end) {}
    End end_ = End::Delivered;
    Error error_;
};

// How a generator's run ended: done, with the picture's final frame (none in
// counting mode); or, with no frame, the consumer gone or a failure.
class [[nodiscard]] AnimationOutcome {
public:
    AnimationOutcome(Frame finalFrame) : frame_(std::move(finalFrame)) {}  // NOLINT: implicit by design
    AnimationOutcome(Delivery undelivered) : end_(std::move(undelivered)) {     // NOLINT: implicit by design
        assert(!end_.delivered() && "a delivered run ends with its final frame");
    }
    AnimationOutcome(Error error) : end_(std::move(error)) {}  // NOLINT: implicit by design
    static AnimationOutcome counted() { return AnimationOutcome(Frame()); }

    Delivery::End end() const { return end_.end(); }
    bool done() const { return end_.delivered(); }
    const Delivery& delivery() const { return end_; }
    // Only for a failure.
    const Error& error() const { return end_.error(); }
    // The final frame of a finished run (empty when counting); the caller owns it.
    Frame take_frame() { return std::move(frame_); }

private:
    Delivery end_;
    Frame frame_;
};

// What the frame stream knows of one picture's animation.
struct AnimationRequest {
    int code = ANIM_NONE;
    int W = 0;
    int H = 0;
    // The new picture fitted on W x H, as the first frame of its hold shows
    // it; null when counting.
    const Frame* canvas = nullptr;
    const CaptionOverlay* caption = nullptr;  // null: no caption
    int pauseFrames = 0;
    // The hold's pan and zoom; null: the still frames repeat the picture.
    // Its frames 1 .. pauseFrames follow `canvas` (its frame 0).
    const MovingHold* hold = nullptr;
    const FrameOutput* output = nullptr;  // null when counting
};

// What a generator is given: the request and the code's extra parameters.
struct AnimationCall : AnimationRequest {
    ExtraParams params;
};

// One animation: a row of its family's table with the family's drawing.
// Counting mode (countOut present): stores transition + still frames and is
// done without touching any image. Production: writes the frames through the
// sinks and ends done with the picture's final frame (the new picture
// itself). `prev` is the previous picture's final frame (empty for the first
// picture of a stream) and is consumed on every path.
class AnimationGenerator {
public:
    virtual AnimationOutcome run(const AnimationCall& call, Frame prev, int* countOut) const = 0;

protected:
    constexpr AnimationGenerator() = default;
    ~AnimationGenerator() = default;
};

// A generator drawn by `draw` from one row of a family's table.
template <typename Row, AnimationOutcome (*draw)(const Row&, const AnimationCall&, Frame, int*)>
class TableGenerator final : public AnimationGenerator {
public:
    constexpr explicit TableGenerator(Row row) : row_(row) {}
    AnimationOutcome run(const AnimationCall& call, Frame prev, int* countOut) const override {
        return draw(row_, call, std::move(prev), countOut);
    }

private:
    Row row_;
};

// The frame an animation leads away from: `prev`, or black when there is none.
Frame old_frame(Frame prev, int W, int H);

// x = s, 2s, ... and finally L itself: ceil(L / s) values. Empty when s > L or s <= 0.
std::vector<int> growing_sequence(int L, int s);
// e = L - s, L - 2s, ... and finally 0: ceil(L / s) values. Empty when s > L or s <= 0.
std::vector<int> shrinking_sequence(int L, int s);

// The error of a step sequence refused for the video size.
Error refused_steps(const AnimationCall& call);

// The error of a drawing operation that failed (`what` names the cause).
Error drawing_error(const char* what);

// The frame in the consumer's form; in preview mode with a logo, of a copy with the logo on it.
Result<EncodedFrame> encode_frame(const Frame& frame, const FrameOutput& output);

// Encodes the frame and writes it through newFrameSink; keeps the data in `kept` when given.
Delivery emit_frame(const Frame& frame, const FrameOutput& output, EncodedFrame* kept = nullptr);

// The frame with the caption laid over it at opacity level + 0.2 (an
// outlined caption keeps its own transparency), encoded; the frame is as it
// was afterwards.
Result<EncodedFrame> caption_frame(Frame& frame, const CaptionOverlay& caption, double level,
                                   const FrameOutput& output);

// The still frames after a transition: the first three fade the caption in
// (0.35, 0.60, 0.85) through newFrameSink, the rest repeat through
// repeatFrameSink. `data` is the encoded `frame`.
Delivery emit_pause_frames(const AnimationCall& call, EncodedFrame data, Frame& frame);

// The caption laid over the frame at opacity level + 0.2 (an outlined caption
// keeps its own transparency).
void lay_caption(Frame& frame, const CaptionOverlay& caption, double level);

// The hold's moving frames 1 .. pauseFrames, each with the caption (fading in
// over the first three when `captionFadesIn`, else at once at 0.85), drawn
// in `frame` when it has the video's size (its pixels are not kept); done
// with the last of them, without caption.
AnimationOutcome emit_moving_hold(const AnimationCall& call, bool captionFadesIn, Frame frame);

// Writes `finalFrame` and the still frames (moving when the request has a
// hold); done with the last frame shown, or what stopped the writing.
AnimationOutcome finish_transition(const AnimationCall& call, Frame finalFrame);

// Counting-mode helper: stores transitions + still frames when counting.
// Returns true when the caller is counting (and is done).
bool count_only(const AnimationCall& call, int transitionFrames, int* countOut);

// Accumulating canvas: the frame is the old frame itself, painted on in place.
// `paint(frame, step)` adds step 0 .. frames-2; the last frame is the new picture.
using AccumulatingPaint = std::function<Status(Frame& frame, int step)>;
AnimationOutcome run_accumulating(const AnimationCall& call, Frame prev, int frames, int* countOut,
                                  const AccumulatingPaint& paint);

// What every step of a per-frame transition starts from.
enum class FrameBase {
    NewPicture,  // a copy of the new picture ("fresh frame")
    OldFrame,    // a copy of the old frame
    Black,       // a black frame the step repaints completely
};

// Per-frame transition: every step starts from a new frame made from `base`,
// onto which `paint(frame, oldFrame, step)` lays step 0 .. frames-2; it may
// change or replace the old frame (e.g. shrink it). The last frame is the new picture.
using FramePaint = std::function<Status(Frame& frame, Frame& oldFrame, int step)>;
AnimationOutcome run_per_frame(const AnimationCall& call, Frame prev, int frames, int* countOut, FrameBase base,
                               const FramePaint& paint);

// Fresh frame: every step starts from a copy of the new picture, onto which
// `paint(frame, oldFrame, step)` lays what is still visible of the old frame.
// The last frame is the new picture.
AnimationOutcome run_fresh(const AnimationCall& call, Frame prev, int frames, int* countOut, const FramePaint& paint);

// Adds closed shapes to the current path of `cr` (frame pixels, origin top-left, y downwards).
using ShapePath = std::function<void(cairo_t* cr)>;

// Paints onto `target` the pixels of `source` (same size) inside the shapes,
// anti-aliased; the fill is anchored at the frame origin. Overlapping shapes
// are filled as one.
Status draw_filled_with(Frame& target, const Frame& source, const ShapePath& shape);

// The part (w x h) of `source` at (x, y) laid onto `target` at the same place.
void compose_region(Frame& target, const Frame& source, int x, int y, int w, int h);

// The part (w x h) of `source` at (sx, sy) laid onto `target` at (dx, dy). A
// part reaching outside the source is cut to it first and placed at (dx, dy),
// as a crop would be.
void place_region(Frame& target, const Frame& source, int sx, int sy, int w, int h, int dx, int dy);

// The scaler's picture scaled to the rectangle's size and laid onto `target`
// at its top-left corner; an empty rectangle places nothing.
Status place_resized(Frame& target, PictureScaler& source, int x, int y, int w, int h);

// Which picture a shaped transition draws into its shapes.
enum class ShapeFill {
    NewPicture,  // onto the accumulating canvas: the shapes uncover the new picture
    OldFrame,    // onto a fresh copy of the new picture: the shapes keep the old frame
};

// Adds the shapes of step 0 .. frames-2 to an empty path.
using ShapeOfStep = std::function<void(cairo_t* cr, int step)>;

// A transition whose every step is one set of shapes filled with a picture; the last frame is the new picture.
AnimationOutcome run_shaped(const AnimationCall& call, Frame prev, int frames, int* countOut, ShapeFill fill,
                            const ShapeOfStep& shape);

struct PathPoint {
    double x = 0.0, y = 0.0;
};
using Polygon = std::vector<PathPoint>;

// Closed polygons added to the path.
void path_of_polygons(cairo_t* cr, std::initializer_list<Polygon> polygons);

// The rectangle of the pixels from (x1, y1) to (x2, y2), both corners included, added to the path.
void path_rectangle(cairo_t* cr, double x1, double y1, double x2, double y2);

// The circle around (cx, cy) through (px, py) added to the path.
void path_circle(cairo_t* cr, double cx, double cy, double px, double py);

// A circular arc of radius r from the current point to (x, y), as an SVG path's
// arc: the larger or smaller of the two arcs, drawn with increasing angle
// (clockwise on the frame) or against it.
void path_arc_to(cairo_t* cr, double r, bool largeArc, bool increasingAngle, double x, double y);

// Geometry shared by the families: a rectangle (or a placed image) in frame
// coordinates, and the frame's aspect ratio r = H / W held in single precision,
// with products formed in double from the int and r, truncated toward zero.
struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class Extent { Width, Height };

inline int trunc_int(double v) { return static_cast<int>(v); }

// Steps of size d (> 0) that cover `extent`, a partial last one included.
inline int steps_covering(int extent, int d) { return extent / d + (extent % d > 0 ? 1 : 0); }

// An odd step size made even by adding one.
inline int even_step(int d) { return d % 2 != 0 ? d + 1 : d; }

struct FrameGeometry {
    int W = 0;
    int H = 0;
    float r = 0.0f;
    double times_r(int v) const { return v * static_cast<double>(r); }
    double over_r(int v) const { return v / static_cast<double>(r); }
    int extent(Extent e) const { return e == Extent::Width ? W : H; }
};

inline FrameGeometry frame_geometry(const AnimationCall& call) {
    return {call.W, call.H, static_cast<float>(call.H) / static_cast<float>(call.W)};
}

// The generator of pictures without animation: the old frame is simply cut.
const AnimationGenerator& no_animation_generator();

}  // namespace corvane
