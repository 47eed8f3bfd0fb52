#pragma once
// Picture files and album pictures for the video tests; the recording sinks
// and pixel probes are the animations tests' own.
#include <string>

#include "../animations/frame_recorder.h"
#include "../support/temp_folder.h"
#include "model/album.h"

namespace corvane::testing {

// Writes a width x height picture of one colour ("#rrggbb") as a JPEG file.
void write_solid_jpeg(const std::string& path, int width, int height, const char* colour);

// A picture of the album with an animation code and no caption.
ImageItem plain_item(const std::string& path, int code = ANIM_NONE);

// The colour at (x, y) of a recorded frame.
Rgb frame_pixel(const RecordedFrame& frame, int x, int y);

}  // namespace corvane::testing
