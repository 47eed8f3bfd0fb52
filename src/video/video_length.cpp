#include "video/video_length.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "image/image.h"
#include "image/sniff.h"
#include "model/durations.h"
#include "model/tables.h"
#include "video/sequencer.h"

namespace corvane {

namespace {

float seconds_of_frames(std::int64_t frames) { return static_cast<float>(frames) / static_cast<float>(FRAME_RATE); }

// Counted frames of every picture, in list order.
Result<std::vector<int>> picture_frame_counts(const Album& album) {
    std::vector<int> counts;
    counts.reserve(album.pictures.size());
    for (const ImageItem& item : album.pictures) {
        Result<int> count = picture_frame_count(album.settings, item);
        if (!count) return count.error();
        counts.push_back(*count);
    }
    return counts;
}

}  // namespace

Result<int> album_frame_count(const Album& album) {
    Result<std::vector<int>> counts = picture_frame_counts(album);
    if (!counts) return counts.error();
    int total = 0;
    for (int count : *counts) total += count;
    return total;
}

float music_length(const MusicList& music) {
    float milliseconds = 0;
    for (float duration : music.musicDurations) milliseconds += duration;
    return milliseconds / 1000.0f;
}

Result<LoopCount> loop_picture_count(const Album& album) {
    Result<std::vector<int>> counts = picture_frame_counts(album);
    if (!counts) return counts.error();
    const int pictures = static_cast<int>(counts->size());
    std::int64_t albumFrames = 0;
    for (int count : *counts) albumFrames += count;
    const float A = music_length(album.music);
    const float V = seconds_of_frames(albumFrames);
    const LoopCount onePass{pictures, albumFrames, V};
    if (pictures == 0 || !(A > 0) || V >= A) return onePass;

    // Every pass after the first may start with the loop animation.
    int repeatedFirst = counts->front();
    if (std::optional<ImageItem> looped = loop_substitute(album.pictures.front(), album.settings.loopAnimationIndex)) {
        Result<int> count = picture_frame_count(album.settings, *looped);
        if (!count) return count.error();
        repeatedFirst = *count;
    }

    std::int64_t total = 0;
    int taken = 0;
    for (int pass = 1;; ++pass) {
        std::int64_t passFrames = 0;
        for (int i = 0; i < pictures; ++i) {
            const int frames = (pass > 1 && i == 0) ? repeatedFirst : (*counts)[static_cast<std::size_t>(i)];
            total += frames;
            passFrames += frames;
            ++taken;
            const float m = seconds_of_frames(total);
            if (m > A) {
                // The picture that passes the music stays when it ends in the music's last whole second.
                if (static_cast<std::int64_t>(m) == static_cast<std::int64_t>(A))
                    return LoopCount{std::max(taken, pictures), total, m};
                return LoopCount{std::max(taken - 1, pictures), total - frames, seconds_of_frames(total - frames)};
            }
        }
        if (passFrames == 0) return onePass;  // pictures without frames never reach the music
    }
}

bool loops_over_music(const Album& album) {
    const ProjectSettings& settings = album.settings;
    return settings.musicOn && settings.loopPicturesToMusic && music_length(album.music) > 0;
}

Result<LoopCount> stream_extent(const Album& album) {
    if (loops_over_music(album)) return loop_picture_count(album);
    Result<int> frames = album_frame_count(album);
    if (!frames) return frames.error();
    return LoopCount{static_cast<int>(album.pictures.size()), *frames, seconds_of_frames(*frames)};
}

Result<float> video_length(const Album& album) {
    Result<LoopCount> extent = stream_extent(album);
    if (!extent) return extent.error();
    return extent->seconds;
}

namespace {

// The fitting search's smallest start; also the floor of the first estimate,
// which would otherwise give a pause of zero or fewer frames.
constexpr float SMALLEST_FIT_PAUSE = 0.061f;
// The decreasing search never goes to this pause or below.
constexpr float SHORTEST_DECREASED_PAUSE = 0.1f;
constexpr float FIT_STEP = 0.01f;
// Seconds of animation allowed for each picture in the first estimate.
constexpr float ANIMATION_ALLOWANCE = 0.8f;

// Applies pauses the way the free pause field does, through its two-decimal text.
class PauseFitter {
public:
    explicit PauseFitter(Album& album) : album_(album) {}

    // Writes `pause` through the field's text; the video length that follows.
    Result<float> apply(float pause) {
        fit_.pauseText = pause_text_of(pause);
        set_pause_seconds(album_.settings, pause_seconds_of_text(fit_.pauseText));
        Result<int> frames = album_frame_count(album_);
        if (!frames) return frames.error();
        fit_.videoSeconds = seconds_of_frames(*frames);
        return fit_.videoSeconds;
    }

    const PauseFit& fit() const { return fit_; }

private:
    Album& album_;
    PauseFit fit_;
};

// The video is shorter than the music: lengthen the pause until it is not,
// then keep whichever of the last two pauses lies closer.
Status increase_pause(PauseFitter& fitter, float A, float p) {
    float shortBy = 0;
    for (;; p += FIT_STEP) {
        Result<float> V = fitter.apply(p);
        if (!V) return V.error();
        if (*V < A) {
            shortBy = A - *V;
            continue;
        }
        if (*V - A > shortBy) {
            if (Result<float> back = fitter.apply(p - FIT_STEP); !back) return back.error();
        }
        return Status::success();
    }
}

// The video is longer than the music: shorten the pause until it is not;
// step back when that leaves the video more than 3 s short and further off.
Status decrease_pause(PauseFitter& fitter, float A, float p) {
    float longBy = 0;
    for (;;) {
        Result<float> V = fitter.apply(p);
        if (!V) return V.error();
        if (*V > A) {
            longBy = *V - A;
            p -= FIT_STEP;
            if (p <= SHORTEST_DECREASED_PAUSE) return Status::success();
            continue;
        }
        if (A - *V > longBy && A - *V > 3) {
            if (Result<float> back = fitter.apply(p + FIT_STEP); !back) return back.error();
        }
        return Status::success();
    }
}

}  // namespace

Result<std::optional<PauseFit>> fit_pause_to_music(Album& album) {
    if (album.pictures.empty()) return std::optional<PauseFit>();
    const float A = music_length(album.music);
    const float n = static_cast<float>(album.pictures.size());
    const float estimate = std::max((A - ANIMATION_ALLOWANCE * n) / n, SMALLEST_FIT_PAUSE);

    PauseFitter fitter(album);
    Result<float> V = fitter.apply(estimate);
    if (!V) return V.error();
    Status searched;
    if (A > *V)
        searched = increase_pause(fitter, A, estimate);
    else if (estimate > SHORTEST_DECREASED_PAUSE)
        searched = decrease_pause(fitter, A, estimate);
    if (!searched) return searched.error();
    return std::optional<PauseFit>(fitter.fit());
}

std::string audio_length_text(const MusicList& music) {
    return "音频长度: " + format_duration(music_length(music));
}

Result<std::string> video_length_text(const Album& album) {
    if (album.pictures.empty()) return std::string("视频长度: 00:00:00");
    Result<float> seconds = video_length(album);
    if (!seconds) return seconds.error();
    return "视频长度: " + format_duration(*seconds);
}

Result<SelectionStatus> selection_status(const Album& album, const std::vector<int>& selected) {
    SelectionStatus status;
    char text[64];
    if (selected.empty()) return status;
    if (selected.size() > 1) {
        std::snprintf(text, sizeof text, "选中了 %d 张图片", static_cast<int>(selected.size()));
        status.text = text;
        return status;
    }
    const int index = selected.front();
    if (index < 0 || index >= static_cast<int>(album.pictures.size())) return status;
    const ImageItem& item = album.pictures[static_cast<std::size_t>(index)];
    if (Result<std::string> info = image_header_info(item.path)) {
        status.text = *info;
    } else if (Result<std::string> decoded = image_info_text(item.path)) {
        status.text = *decoded;
    } else {
        status.information = "无法识别的图片:\r\n" + item.path;
    }
    Result<int> frames = picture_frame_count(album.settings, item);
    if (!frames) return frames.error();
    std::snprintf(text, sizeof text, ", 动画长度: %0.2f秒", static_cast<double>(seconds_of_frames(*frames)));
    status.text += text;
    return status;
}

}  // namespace corvane
