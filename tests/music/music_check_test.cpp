/*
 * Checks how check_music picks the MP3 sample rate for a music list and how it reports a missing
 * file. Each case builds a fresh MusicList over one-byte placeholder files, so only the rates and
 * paths matter. A single file, or files that all share one rate, give NO_SAMPLE_RATE; mixed rates
 * settle on 44100 when it is listed, else on one of the listed rates, else on DEFAULT_SAMPLE_RATE.
 */
#include "music/music_check.h"

#include <gtest/gtest.h>

#include "../support/temp_folder.h"

namespace corvane {
namespace {

TEST(MusicCheck, SampleRateOfTheMusicTrack) {
    testing::TempFolder folder;
    // paths[i] pairs with rates[i], so no case may list more than three rates.
    const std::string a = folder.write("a.mp3", "x");
    const std::string b = folder.write("b.mp3", "x");
    const std::string c = folder.write("c.mp3", "x");
    struct Case {
        std::vector<int> rates;
        int expected;
    };
    const Case cases[] = {
        {{48000}, NO_SAMPLE_RATE},               // one file: the encoder's default
        {{22050, 22050, 22050}, NO_SAMPLE_RATE},  // all alike
        {{22050, 48000}, 48000},                  // resampled to a rate one of them uses
        {{48000, 22050, 44100}, 44100},           // 44100 is preferred
        {{16000, 11025}, DEFAULT_SAMPLE_RATE},    // none standard
    };
    const std::string paths[] = {a, b, c};
    for (const Case& test : cases) {
        MusicList music;
        // Every entry gets the same duration of 1000; only the rate varies between cases.
        for (std::size_t i = 0; i < test.rates.size(); ++i) music.add(paths[i], 1000.f, test.rates[i]);
        const MusicCheck check = check_music(true, music);
        EXPECT_TRUE(check.passed);
        EXPECT_EQ(check.mp3SampleRate, test.expected) << ::testing::PrintToString(test.rates);
    }
    // encoder_sample_rate turns NO_SAMPLE_RATE into 44100 and passes a real rate through
    // unchanged.
    EXPECT_EQ(encoder_sample_rate(NO_SAMPLE_RATE), 44100);
    EXPECT_EQ(encoder_sample_rate(22050), 22050);
}

TEST(MusicCheck, MissingFileStopsWithItsNameAndRow) {
    testing::TempFolder folder;
    MusicList music;
    music.add(folder.write("here.mp3", "x"), 1000.f, 44100);
    // folder / name builds a path inside the folder without writing a file, so this entry and the
    // next point at files that do not exist.
    music.add(folder / "gone.mp3", 1000.f, 48000);
    music.add(folder / "gone too.mp3", 1000.f, 44100);

    const MusicCheck check = check_music(true, music);
    EXPECT_FALSE(check.passed);
    EXPECT_EQ(check.message, "背景音乐 [gone.mp3] 已不存在，请重新选择。");
    // The row is the zero-based index of the first missing entry; the second missing file is not
    // reported.
    EXPECT_EQ(check.row, 1);

    // Without the music switch, or without music, nothing is checked.
    for (const MusicCheck& unchecked : {check_music(false, music), check_music(true, MusicList{})}) {
        EXPECT_TRUE(unchecked.passed);
        // A skipped check still reports NO_SAMPLE_RATE rather than a rate taken from the list.
        EXPECT_EQ(unchecked.mp3SampleRate, NO_SAMPLE_RATE);
    }
}

}  // namespace
}  // namespace corvane
