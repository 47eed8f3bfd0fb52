#pragma once
// The name of a video file: the one proposed in the save dialog and the one
// finally written.
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/album.h"
#include "support/result.h"

namespace corvane {

// The name offered for a new video: the local time `now` as
// "%Y_%m_%d_%H%M%S", or the first picture's file name without its last
// extension (empty without pictures), or empty.
std::string proposed_video_name(DefaultNameMode defaultNameMode, const std::vector<ImageItem>& pictures, std::time_t now);

// `chosen` with ".mp4" appended unless it already ends in it (ASCII case ignored).
std::string video_output_path(std::string_view chosen);

// Refuses, as a usage error, an output the user chose that names no file:
// empty, ending in '/', an existing folder (as chosen or with ".mp4"
// appended), or a name longer than its folder allows.
Status check_video_output(std::string_view chosen);

// The partial file of `outputPath` while process `pid` writes it: hidden,
// beside it (so the final rename cannot cross file systems), as
// ".NAME.PID-TOKEN.part", NAME cut at a character boundary so that the whole
// name fits in `nameMax` bytes.
std::string partial_video_path(const std::string& outputPath, pid_t pid, std::string_view token, std::size_t nameMax);

// The process id in a partial file's name, or nothing for another name.
std::optional<pid_t> partial_video_maker(std::string_view name);

}  // namespace corvane
