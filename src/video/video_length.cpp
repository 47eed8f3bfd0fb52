#include "video/video_length.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/tables.h"
#include "support/language.h"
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
    std::int64_t total = 0;
    for (int count : *counts) total += count;
    if (total > std::numeric_limits<int>::max())
        return Error{ErrorKind::Limit, translated_with(N_("视频太长：帧数超过 %s"), std::to_string(std::numeric_limits<int>::max()))};
    return static_cast<int>(total);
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
constexpr double SHORTEST_DECREASED_PAUSE = 0.1;
// The search moves in hundredths, the steps the pause field shows.
constexpr double FIT_STEP = 0.01;
// Seconds of animation allowed for each picture in the first estimate.
constexpr float ANIMATION_ALLOWANCE = 0.8f;

std::string pause_too_long_message() {
    return translated_with(N_("背景音乐太长：图片停顿最长 %s，配不满这么长的音乐。请减少背景音乐或增加图片。"),
                           pause_text_of(LONGEST_FITTED_PAUSE));
}

// Applies pauses the way the free pause field does, through its two-decimal
// text. Pauses are named by their distance from the first estimate in steps
// of FIT_STEP, taken in double precision so that every step moves the pause
// however long it is.
class PauseFitter {
public:
    PauseFitter(Album& album, float start)
        : album_(album), start_(start), heldSeconds_(album.settings.pauseSeconds),
          heldFrames_(album.settings.pauseFrames) {}

    double pause_at(std::int64_t step) const { return static_cast<double>(start_) + static_cast<double>(step) * FIT_STEP; }

    // Writes the pause `step` steps from the start through the field's text;
    // the video length that follows.
    Result<float> apply(std::int64_t step) {
        fit_.pauseText = pause_text_of(static_cast<float>(pause_at(step)));
        set_pause_seconds(album_.settings, pause_seconds_of_text(fit_.pauseText));
        Result<std::vector<int>> counts = picture_frame_counts(album_);
        if (!counts) return counts.error();
        frames_ = 0;
        for (int count : *counts) frames_ += count;
        fit_.videoSeconds = seconds_of_frames(frames_);
        return fit_.videoSeconds;
    }

    // The pause last applied, when the album can hold it.
    Result<PauseFit> fit() const {
        if (frames_ > std::numeric_limits<int>::max()) return too_long();
        return fit_;
    }

    // Puts back the pause the album held before the fitting.
    void restore() { set_pause_seconds(album_.settings, heldSeconds_); album_.settings.pauseFrames = heldFrames_; }

    Error too_long() const { return Error{ErrorKind::Limit, pause_too_long_message()}; }

private:
    Album& album_;
    const float start_;
    const float heldSeconds_;
    const int heldFrames_;
    std::int64_t frames_ = 0;
    PauseFit fit_;
};

// The first step in [low, high] at which `reached` holds, given that it holds
// at `high` and, once it holds, at every later step. Video lengths only grow
// with the pause, so this replaces walking the steps one by one.
template <typename Reached>
Result<std::int64_t> first_step(std::int64_t low, std::int64_t high, Reached reached) {
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        Result<bool> at = reached(middle);
        if (!at) return at.error();
        if (*at)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// The video is shorter than the music: the first pause at which it is not,
// or the one before it when that lies closer. A pause longer than the
// longest fitted pause is refused.
Status increase_pause(PauseFitter& fitter, float A) {
    const std::int64_t last =
        static_cast<std::int64_t>(std::floor((static_cast<double>(LONGEST_FITTED_PAUSE) - fitter.pause_at(0)) / FIT_STEP));
    Result<float> longest = fitter.apply(last);
    if (!longest) return longest.error();
    if (*longest < A) return fitter.too_long();
    Result<std::int64_t> reaching = first_step(1, last, [&](std::int64_t step) -> Result<bool> {
        Result<float> V = fitter.apply(step);
        if (!V) return V.error();
        return *V >= A;
    });
    if (!reaching) return reaching.error();
    Result<float> before = fitter.apply(*reaching - 1);
    if (!before) return before.error();
    const float shortBy = A - *before;
    Result<float> V = fitter.apply(*reaching);
    if (!V) return V.error();
    if (*V - A > shortBy) {
        if (Result<float> back = fitter.apply(*reaching - 1); !back) return back.error();
    }
    return Status::success();
}

// The video is longer than the music: the first shorter pause at which it is
// not, never going to SHORTEST_DECREASED_PAUSE or below; the one before it
// when the video would be more than 3 s short and further off.
Status decrease_pause(PauseFitter& fitter, float A) {
    auto allowed = [&](std::int64_t step) { return fitter.pause_at(-step) > SHORTEST_DECREASED_PAUSE; };
    std::int64_t last = std::max<std::int64_t>(
        0, static_cast<std::int64_t>((fitter.pause_at(0) - SHORTEST_DECREASED_PAUSE) / FIT_STEP) - 1);
    while (allowed(last + 1)) ++last;
    while (last > 0 && !allowed(last)) --last;

    Result<float> shortest = fitter.apply(-last);
    if (!shortest) return shortest.error();
    if (*shortest > A) return Status::success();
    Result<std::int64_t> within = first_step(0, last, [&](std::int64_t step) -> Result<bool> {
        Result<float> V = fitter.apply(-step);
        if (!V) return V.error();
        return *V <= A;
    });
    if (!within) return within.error();
    if (*within == 0) return fitter.apply(0).status();
    Result<float> before = fitter.apply(-(*within - 1));
    if (!before) return before.error();
    const float longBy = *before - A;
    Result<float> V = fitter.apply(-*within);
    if (!V) return V.error();
    if (A - *V > longBy && A - *V > 3) {
        if (Result<float> back = fitter.apply(-(*within - 1)); !back) return back.error();
    }
    return Status::success();
}

Result<PauseFit> fit_pause(PauseFitter& fitter, float A, float estimate) {
    if (estimate > LONGEST_FITTED_PAUSE) return fitter.too_long();
    Result<float> V = fitter.apply(0);
    if (!V) return V.error();
    Status searched;
    if (A > *V)
        searched = increase_pause(fitter, A);
    else if (estimate > SHORTEST_DECREASED_PAUSE)
        searched = decrease_pause(fitter, A);
    if (!searched) return searched.error();
    return fitter.fit();
}

}  // namespace

Result<std::optional<PauseFit>> fit_pause_to_music(Album& album) {
    if (album.pictures.empty()) return std::optional<PauseFit>();
    const float A = music_length(album.music);
    const float n = static_cast<float>(album.pictures.size());
    const float estimate = std::max((A - ANIMATION_ALLOWANCE * n) / n, SMALLEST_FIT_PAUSE);

    PauseFitter fitter(album, estimate);
    Result<PauseFit> fitted = fit_pause(fitter, A, estimate);
    if (!fitted) {
        fitter.restore();
        return fitted.error();
    }
    return std::optional<PauseFit>(std::move(fitted).value());
}

}  // namespace corvane
