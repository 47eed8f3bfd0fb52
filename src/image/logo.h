#pragma once
// Accepting a logo file, the logo's pre-flight check before a video or a
// preview, and where the preview lays the logo.
#include <optional>
#include <string>

#include "image/wand.h"
#include "model/album.h"
#include "support/result.h"

namespace corvane {

// Refusals of logo_choose and logo_check, by kind; the message is the text to show:
// Unsupported (neither PNG nor JPEG), Format (a CMYK JPEG), NotFound (the file
// does not exist), Limit (wider or taller than the video).

// The logo decoded for the preview and its top-left corner on the frame.
struct PreviewLogo {
    MagickWandPtr image;
    int x = 0;
    int y = 0;
};

struct LogoPosition {
    int x = 0;
    int y = 0;
};

// Top-left corner of a w x h logo on a width x height frame in the corner of
// a logo position (logo_corner).
LogoPosition logo_location(int location, int width, int height, int logoWidth, int logoHeight);

// The path to use as the new logo, or the refusal. On a refusal the caller
// empties the logo path and puts the focus on the "选择..." button.
Result<std::string> logo_choose(const std::string& path);

// Succeeds when no logo is used or the logo fits the video. With `preview`,
// also decodes the logo into `previewLogo`; a logo that fails to decode
// leaves the old one in place. No logo in use empties `previewLogo`.
Status logo_check(const ProjectSettings& settings, bool preview, std::optional<PreviewLogo>& previewLogo);

}  // namespace corvane
