// Opening a project measures its music with the real MP3 reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "model/project_file.h"
#include "music/mp3.h"
#include "support/files.h"

namespace corvane {
namespace {

TEST(ProjectMusic, KeepsMeasurableMp3FilesInOrder) {
    // The process id in the folder name keeps parallel runs of this test from sharing files.
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("music-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto encode = [&](const std::string& source, const std::string& name) {
        std::string path = (dir / name).string();
        // ffmpeg renders each lavfi generator for one second, and the file extension picks the
        // output format, so tone.wav and silence.wav are WAV files; the test needs ffmpeg on the
        // PATH.
        std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i '" + source + "' -t 1 '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    };
    std::string tone = encode("sine=frequency=440:sample_rate=48000", "tone.mp3");
    std::string wave = encode("sine=frequency=440:sample_rate=44100", "tone.wav");
    std::string wave_named_mp3 = (dir / "silence.mp3").string();
    // A WAV file copied under an .mp3 name, so the extension alone cannot get it accepted.
    std::filesystem::copy_file(encode("anullsrc=sample_rate=44100", "silence.wav"), wave_named_mp3);

    Album album;
    album.music.add(wave, 1000.f, 44100);
    album.music.add(tone, 1000.f, 48000);
    album.music.add(wave_named_mp3, 1000.f, 44100);
    // Five entries in this order: a WAV, the tone, a disguised WAV, a missing file and the tone
    // again.
    album.music.add((dir / "gone.mp3").string(), 1000.f, 44100);
    album.music.add(tone, 1000.f, 48000);
    std::string project = (dir / "p.dat").string();
    ASSERT_TRUE(project_write(album, project).ok());

    FontTable fonts;
    VideoSizeList sizes;
    // mp3_measure is the real reader, so kept durations come from the file rather than the 1000
    // passed to add.
    ProjectReadContext context{fonts, sizes, mp3_measure, [](int) { return std::string(); }, nullptr};
    Result<LoadedProject> loaded = load_project_file(project, context);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    const MusicList& music = loaded->album.music;
    // Only the two tone entries survive, in their original order and with the duplicate kept; each
    // of the three dropped entries adds one warning.
    EXPECT_EQ(music.paths, (std::vector<std::string>{tone, tone}));
    EXPECT_EQ(music.musicSampleRates, (std::vector<int>{48000, 48000}));
    EXPECT_EQ(music.musicDurations[0], mp3_measure(tone));
    EXPECT_EQ(loaded->warnings.size(), 3u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace corvane
