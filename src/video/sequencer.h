#pragma once
// The frame stream of an album: every picture decoded, fitted onto the video
// canvas, captioned and run through its animation, pass after pass until the
// asked number of pictures is reached. Where the frames go is the caller's
// FrameOutput; with none, the same walk only counts frames.
#include <functional>
#include <optional>
#include <vector>

#include "animations/composition.h"
#include "image/wand.h"
#include "model/album.h"
#include "model/font_table.h"
#include "support/language.h"
#include "support/result.h"

namespace corvane {

inline constexpr const char* NO_PICTURE_READABLE_MESSAGE =
    N_("相册中的图片都读取失败，图片文件可能已被删除或移动。");

// A picture whose frames were made without its own content: it could not be
// decoded (the fill colour stands in) or its caption could not be drawn.
using PictureProblemHandler = std::function<void(const ImageItem& item, const Error& problem)>;

// What a stream reads. The album and the fonts are not locked: nothing may
// change them while a stream runs.
struct FrameStream {
    const ProjectSettings* settings = nullptr;
    const FontTable* fonts = nullptr;     // null or empty: captions are left out
    const FrameOutput* output = nullptr;  // null: counting only
    PictureProblemHandler onProblem;      // optional
};

// The frames of one picture. Counting (`countOut` given): stores the number
// of frames the picture adds to the video, decodes nothing, and is done
// without a frame. Production: done with the picture's final frame without
// caption (the next picture's `prev`), or the consumer gone, or failed (a
// frame could not be drawn or encoded). `prev` is consumed on every path.
// `listIndex`, the picture's place in the album's list, chooses how its hold
// moves when the album's pictures move. `readOut`, when given, tells in
// production whether the picture itself was on its frames (false: it could not
// be decoded, was reported, and the fill colour stood in).
AnimationOutcome sequence_picture(const FrameStream& stream, const ImageItem& item, Frame prev, int* countOut,
                                  int listIndex = 0, bool* readOut = nullptr);

// The number of frames a picture adds to the video.
Result<int> picture_frame_count(const ProjectSettings& settings, const ImageItem& item);

// The first picture of every pass after the first takes the loop animation
// when it has none of its own: the copy to use instead, or none.
std::optional<ImageItem> loop_substitute(const ImageItem& first, int loopAnimationIndex);

enum class StreamEnd {
    Finished,      // `limit` pictures made
    Stopped,       // the stop condition held before a picture
    ConsumerGone,  // the consumer stopped taking frames
};

struct StreamControl {
    int limit = 0;                        // pictures to make, repeating the list as needed
    std::function<bool()> stopRequested;  // polled before every picture; optional
    std::function<void(int)> onPicture;   // 1-based number of the picture about to be made; optional
};

// Makes the frames of `control.limit` pictures: the list in order, then again
// from its first picture (which continues from the previous pass's last
// frame). An empty list or a limit below 1 makes nothing. The error: a frame
// could not be drawn or encoded, and the stream ended there; or no picture of
// the list could be read (NotFound, NO_PICTURE_READABLE_MESSAGE), found once
// each was tried.
Result<StreamEnd> sequence_album(const FrameStream& stream, const std::vector<ImageItem>& pictures,
                                 const StreamControl& control);

}  // namespace corvane
