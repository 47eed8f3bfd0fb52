#include "video/sequencer.h"

#include <utility>

#include "animations/animation_run.h"
#include "animations/catalogue.h"
#include "image/caption.h"
#include "image/image.h"
#include "model/picture_item.h"
#include "model/tables.h"

namespace corvane {

namespace {

void report(const FrameStream& stream, const ImageItem& item, const Error& problem) {
    if (stream.onProblem) stream.onProblem(item, problem);
}

// The picture on the video canvas, or none when it can no longer be decoded
// (reported, naming the file).
std::optional<Frame> picture_canvas(const FrameStream& stream, const ImageItem& item) {
    const ProjectSettings& settings = *stream.settings;
    Result<Frame> canvas = image_fit_picture(item.path, settings.videoWidth, settings.videoHeight, settings.fillColor,
                                             settings.blurredFill ? CanvasFill::Blurred : CanvasFill::Color);
    if (canvas) return std::move(*canvas);
    report(stream, item, Error{canvas.kind(), picture_unreadable_text(item.path), canvas.error().sysErrno});
    return std::nullopt;
}

// The picture's caption, or none when it has none or it cannot be drawn.
std::optional<CaptionOverlay> picture_caption(const FrameStream& stream, const ImageItem& item) {
    const CaptionInfo& caption = item.caption;
    if (caption.enabled == 0 || caption.text.empty()) return std::nullopt;
    // A font missing from this computer's table is drawn with the first entry.
    const FontEntry* font = stream.fonts ? stream.fonts->entry_for(caption.fontName) : nullptr;
    if (!font) return std::nullopt;
    const ProjectSettings& settings = *stream.settings;
    CaptionStyle style;
    style.boxColor = color_text_of(caption.backgroundColor);
    style.textColor = color_text_of(caption.textColor);
    style.fontPath = font->path;
    style.fontSize = caption_font_size(settings.captionFontSize);
    style.position = caption.position;
    style.margins = settings.captionMargins;
    Result<CaptionOverlay> overlay =
        caption_render(settings.videoWidth, settings.videoHeight, caption.text, style);
    if (!overlay) {
        report(stream, item, overlay.error());
        return std::nullopt;
    }
    return std::move(*overlay);
}

}  // namespace

AnimationOutcome sequence_picture(const FrameStream& stream, const ImageItem& item, Frame prev, int* countOut,
                                  int listIndex, bool* readOut) {
    const ProjectSettings& settings = *stream.settings;
    AnimationRequest request;
    request.code = item.animationIndex;
    request.W = settings.videoWidth;
    request.H = settings.videoHeight;
    request.pauseFrames = settings.pauseFrames;
    if (countOut) return animation_run(request, std::move(prev), countOut);

    // A picture that can no longer be decoded still gets its frames, on a canvas
    // of the fill colour: the video's length was fixed from the counted frames.
    std::optional<Frame> decoded = picture_canvas(stream, item);
    if (readOut) *readOut = decoded.has_value();
    const Frame picture = decoded ? std::move(*decoded)
                                  : Frame(settings.videoWidth, settings.videoHeight, rgba_from_text(settings.fillColor));
    std::optional<CaptionOverlay> caption = picture_caption(stream, item);
    // A moving hold starts where its picture's animation ends.
    std::optional<MovingHold> hold;
    std::optional<Frame> firstView;
    if (settings.imageMotion) {
        hold = MovingHold{&picture, hold_motion_of(listIndex, settings.videoWidth, settings.videoHeight)};
        firstView = hold->frame_at(0, settings.pauseFrames);
        request.hold = &*hold;
    }
    request.canvas = firstView ? &*firstView : &picture;
    request.caption = caption ? &*caption : nullptr;
    request.output = stream.output;
    return animation_run(request, std::move(prev), nullptr);
}

Result<int> picture_frame_count(const ProjectSettings& settings, const ImageItem& item) {
    FrameStream counting;
    counting.settings = &settings;
    int count = 0;
    AnimationOutcome counted = sequence_picture(counting, item, Frame(), &count);
    if (counted.end() == Delivery::End::Failed) return counted.error();
    return count;
}

std::optional<ImageItem> loop_substitute(const ImageItem& first, int loopAnimationIndex) {
    if (first.animationIndex != ANIM_NONE || loopAnimationIndex == ANIM_NONE) return std::nullopt;
    ImageItem looped = first;
    looped.animationIndex = loopAnimationIndex;
    looped.animationName = animation_name_of(loopAnimationIndex);
    return looped;
}

Result<StreamEnd> sequence_album(const FrameStream& stream, const std::vector<ImageItem>& pictures,
                                 const StreamControl& control) {
    // Without pictures or with nothing asked, the walk would never reach the limit.
    if (pictures.empty() || control.limit < 1) return StreamEnd::Finished;
    auto stopped = [&] { return control.stopRequested && control.stopRequested(); };
    Frame prev;
    int n = 1;
    bool anyRead = false;
    for (int pass = 1;; ++pass) {
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (stopped()) return StreamEnd::Stopped;
            if (control.onPicture) control.onPicture(n);
            std::optional<ImageItem> looped;
            if (pass > 1 && i == 0) looped = loop_substitute(pictures[i], stream.settings->loopAnimationIndex);
            const ImageItem& item = looped ? *looped : pictures[i];
            bool read = false;
            AnimationOutcome made =
                sequence_picture(stream, item, std::move(prev), nullptr, static_cast<int>(i), &read);
            switch (made.end()) {
                case Delivery::End::Delivered: prev = made.take_frame(); break;
                case Delivery::End::ConsumerGone: return StreamEnd::ConsumerGone;
                case Delivery::End::Failed: return made.error();
            }
            anyRead = anyRead || read;
            // Once every picture was tried, a stream that never showed one would only be the fill colour.
            const bool allTried = n == control.limit || (pass == 1 && i + 1 == pictures.size());
            if (allTried && !anyRead) return Error{ErrorKind::NotFound, translated(NO_PICTURE_READABLE_MESSAGE)};
            if (n == control.limit) return StreamEnd::Finished;
            ++n;
        }
    }
}

}  // namespace corvane
