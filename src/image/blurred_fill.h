#pragma once
// The backdrop of a picture that does not fill the video frame: a blurred,
// slightly darkened copy of it covering the whole frame, so that the room
// beside a portrait picture repeats its colours instead of showing flat bars.
#include "image/frame.h"
#include "support/result.h"

namespace corvane {

// `picture` enlarged or reduced to cover width x height (centred, the
// overflow cut), blurred and darkened. Made once per picture.
Result<Frame> blurred_backdrop(const Frame& picture, int width, int height);

}  // namespace corvane
