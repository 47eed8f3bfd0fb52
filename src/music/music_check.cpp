/*
 * Checks the music before a video is made: every file must still exist, and when their sample
 * rates differ one rate is chosen for all; encoder_sample_rate maps the no-rate value to the
 * default.
 */
#include "music/music_check.h"

#include <algorithm>
#include <vector>

#include "support/files.h"
#include "support/language.h"

namespace corvane {
namespace {

std::string missing_file_message(const std::string& path) {
    return translated_with(N_("背景音乐 [%s] 已不存在，请重新选择。"), file_name_part(path));
}

int common_rate(const std::vector<int>& rates) {
    for (int standard : STANDARD_SAMPLE_RATES) {
        if (std::find(rates.begin(), rates.end(), standard) != rates.end()) return standard;
    }
    return DEFAULT_SAMPLE_RATE;
}

}  // namespace

MusicCheck check_music(bool musicOn, const MusicList& music) {
    MusicCheck check;
    // With music off or no entries, the check is returned as constructed.
    if (!musicOn || music.size() == 0) return check;
    for (std::size_t row = 0; row < music.size(); ++row) {
        if (!file_exists(music.paths[row])) {
            check.passed = false;
            check.message = missing_file_message(music.paths[row]);
            check.row = static_cast<int>(row);
            return check;
        }
    }
    const std::vector<int>& rates = music.musicSampleRates;
    const bool allEqual = std::all_of(rates.begin(), rates.end(), [&](int rate) { return rate == rates.front(); });
    // The first rate in STANDARD_SAMPLE_RATES order that any file uses wins, not the most
    // frequent; an empty list counts as all equal.
    if (!allEqual) check.mp3SampleRate = common_rate(rates);
    return check;
}

int encoder_sample_rate(int mp3SampleRate) {
    return mp3SampleRate == NO_SAMPLE_RATE ? DEFAULT_SAMPLE_RATE : mp3SampleRate;
}

}  // namespace corvane
