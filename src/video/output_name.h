#pragma once
// The name of a video file: the one proposed in the save dialog and the one
// finally written.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "model/album.h"

namespace corvane {

// The name offered for a new video by `defaultNameMode`: 1 the local time
// `now` as "%Y_%m_%d_%H%M%S", 2 the first picture's file name without its
// last extension, anything else (or no picture) empty.
std::string proposed_video_name(int defaultNameMode, const std::vector<ImageItem>& pictures, std::time_t now);

// `chosen` with ".mp4" appended unless it already ends in it (ASCII case ignored).
std::string video_output_path(std::string_view chosen);

// A free name beside `outputPath` for the file while it is being written:
// hidden, in the same folder (so the final rename cannot cross file systems)
// and ending in ".mp4" (so the encoder picks the container from it).
std::string partial_video_path(const std::string& outputPath);

}  // namespace corvane
