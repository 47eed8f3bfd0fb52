#pragma once
// The texts the front end shows about the album and the refresh that follows
// every change of the picture list: the picture count, the video length, the
// selection's status and, when the pause follows the music, the pause fit.
#include <optional>
#include <string>
#include <vector>

#include "model/album.h"
#include "model/durations.h"
#include "support/result.h"
#include "video/video_length.h"

namespace corvane {

// "%d 张图片".
std::string picture_count_text(const Album& album);

// Whether the pause follows the music: music and its pause switch on, and music listed.
bool pause_fit_due(const Album& album);

struct ListRefresh {
    std::string pictureCountText;
    std::string videoLengthText;     // "视频长度: %s"
    std::optional<PauseFit> pauseFit;  // when fitted: the new pause text and the video's length
};

// The refresh after pictures were added, removed or changed: the counts and
// lengths, and the pause fitted to the music when it is due (written into the album).
Result<ListRefresh> refresh_after_list_change(Album& album);

}  // namespace corvane
