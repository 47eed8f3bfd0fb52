/*
 * Tests the music desk: row text and selection helpers as pure functions first, then a fixture
 * that drives a real MusicDesk over an Album with generated mp3 tones. Work the desk hands back to
 * its owner waits in OwnerQueue and runs only when a test pumps run_until. That lets the test
 * thread observe endings that happen later, such as an audition finishing or preview music moving
 * on. The desktop opener is a stub that records each path and returns whatever desktopAnswer
 * holds, so each test picks the fallback outcome.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "../support/temp_folder.h"
#include "engine/music_desk.h"
#include "support/display_width.h"

// The desk plays for real through SDL's dummy sound output.
namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

// The name column is 88 display columns wide, so an 8-column name gets 80 spaces and a
// 104-character name that overflows it gets none; the duration 205000 is in milliseconds, 205 s,
// shown as 00:03:25.
TEST(MusicRows, NamesArePaddedToTheirDisplayWidth) {
    struct Case {
        std::string path;
        int padding;  // spaces after the name
    };
    const Case cases[] = {
        {"/m/song.mp3", 88 - 8},
        {"/m/春天.mp3", 88 - 8},  // two wide characters take four columns, like "song"
        {"/m/" + std::string(100, 'x') + ".mp3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string row = music_row_text(c.path, 44100, 205000.0f, false);
        std::string name(c.path.substr(3));
        EXPECT_EQ(row, name + std::string(static_cast<std::size_t>(c.padding), ' ') + " 44100Hz     00:03:25");
        EXPECT_EQ(music_row_text(c.path, 44100, 205000.0f, true), row + " 试听中");
    }
    // Each wide character counts two columns and the stray 0xff byte counts one, giving 7.
    EXPECT_EQ(display_width("ab春天\xff"), 2 + 4 + 1);
}

TEST(MusicRows, SelectionAfterRemoval) {
    struct Case {
        int removed, rowsBefore, selected;
    };
    // The selection stays on the removed index unless that was the last row, when it steps back
    // one; removing the only row leaves -1.
    const Case cases[] = {{0, 3, 0}, {1, 3, 1}, {2, 3, 1}, {0, 1, -1}, {1, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(selection_after_music_removal(c.removed, c.rowsBefore), c.selected) << c.removed << "/" << c.rowsBefore;
}

// Runs the calls the desk hands to its owner's thread when the test asks.
class OwnerQueue {
public:
    // The returned poster captures this, so the queue must outlive the desk holding it; the
    // fixture declares owner before desk, so the desk is destroyed first.
    MusicDesk::PostToOwner poster() {
        return [this](std::function<void()> call) {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        };
    }
    // Runs posted calls until `done` holds or the time is up.
    template <typename Predicate>
    bool run_until(Predicate done, std::chrono::milliseconds limit = 6s) {
        // Checks `done` before each call and returns false only when the deadline passes with it
        // still unmet.
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // The call is taken out under the lock and run after the lock is released, so a call
            // that posts another does not block on mutex_.
            std::function<void()> call;
            {
                std::lock_guard lock(mutex_);
                if (!calls_.empty()) {
                    call = std::move(calls_.front());
                    calls_.pop_front();
                }
            }
            // A queued call runs; with nothing queued the loop sleeps 10 ms before checking again.
            if (call)
                call();
            else
                std::this_thread::sleep_for(10ms);
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
};

class Desk : public ::testing::Test {
protected:
    // The overwrite flag 0 keeps any audio driver already chosen in the environment.
    Desk() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Every desktop fallback is recorded in `opened`; the default answer, a NotFound error, is
        // what the desk reports as NoPlayer.
        desk.set_desktop_opener([this](const std::string& path) {
            opened.push_back(path);
            return desktopAnswer;
        });
        desk.set_audition_ended_handler([this](int) { ++auditionsEnded; });
    }

    std::string tone(const std::string& name, double seconds = 0.3, int rate = 44100) {
        std::string path = folder / name;
        // Output is forced to mp3 by -f whatever the extension, so c.wav holds mp3 data too.
        std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=sample_rate=" +
                              std::to_string(rate) + " -t " + std::to_string(seconds) + " -f mp3 '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    TempFolder folder;
    Album album;
    OwnerQueue owner;
    // Members are built in declaration order, so album and owner exist before the desk that refers
    // to them.
    MusicDesk desk{album, owner.poster()};
    std::vector<std::string> opened;
    Status desktopAnswer = Error{ErrorKind::NotFound, "no player"};
    int auditionsEnded = 0;
};

TEST_F(Desk, AddsMeasuredMp3FilesOnly) {
    // B.MP3 checks an upper-case extension and another sample rate; empty.mp3 has no measurable
    // sound and c.wav is refused though its content is mp3, so two of the four are added.
    std::vector<std::string> chosen = {tone("a.mp3"), tone("B.MP3", 0.3, 22050), folder.write("empty.mp3", ""),
                                       tone("c.wav")};
    EXPECT_EQ(desk.add_files(chosen), 2);
    ASSERT_EQ(album.music.size(), 2u);
    EXPECT_EQ(album.music.paths[1], chosen[1]);
    EXPECT_EQ(album.music.musicSampleRates[1], 22050);
    // Durations are in milliseconds: a 0.3 s tone measures above 250.
    EXPECT_GT(album.music.musicDurations[0], 250.0f);
    EXPECT_EQ(desk.row_text(1).substr(0, 5), "B.MP3");
}

TEST_F(Desk, RemovingRowsKeepsTheAuditionMarkOnItsFile) {
    desk.add_files({tone("a.mp3", 5), tone("b.mp3", 5), tone("c.mp3", 5)});
    // Five-second tones keep the audition running through the removals below.
    ASSERT_EQ(desk.toggle_audition(2).kind, AuditionOutcome::Started);
    EXPECT_TRUE(desk.row_text(2).ends_with(AUDITION_MARK));

    // A row above: the mark moves with its file, the sound goes on.
    EXPECT_EQ(desk.remove_row(0), 0);
    // remove_row returns the selection that follows, as selection_after_music_removal(0, 3) gives
    // 0; the auditioned file shifts from row 2 to row 1.
    EXPECT_EQ(desk.audition_index(), 1);
    EXPECT_TRUE(desk.row_text(1).starts_with("c.mp3"));
    EXPECT_TRUE(desk.row_text(1).ends_with(AUDITION_MARK));
    EXPECT_FALSE(desk.row_text(0).ends_with(AUDITION_MARK));

    // The auditioned row itself: the sound stops and no row is marked any more.
    EXPECT_EQ(desk.remove_row(1), 0);
    EXPECT_FALSE(desk.auditioning());
    EXPECT_EQ(desk.audition_index(), -1);
    EXPECT_FALSE(desk.row_text(0).ends_with(AUDITION_MARK));
    // Nothing stale plays on: a new audition starts.
    EXPECT_EQ(desk.toggle_audition(0).kind, AuditionOutcome::Started);
    EXPECT_EQ(desk.toggle_audition(0).kind, AuditionOutcome::Stopped);
}

TEST_F(Desk, AnAuditionAfterAPreviewEndsWithItsRowAndButtonReset) {
    desk.add_files({tone("a.mp3", 0.3), tone("b.mp3", 0.3)});
    // A preview started and ended first must not stop the audition's end from resetting its row.
    desk.preview_started();
    desk.preview_ended();
    ASSERT_EQ(desk.toggle_audition(1).kind, AuditionOutcome::Started);
    // The 0.3 s tone ends on its own, and that end reaches the handler only through a posted call,
    // so the queue is pumped.
    ASSERT_TRUE(owner.run_until([&] { return auditionsEnded == 1; }));
    EXPECT_FALSE(desk.auditioning());
    EXPECT_FALSE(desk.row_text(1).ends_with(AUDITION_MARK));
}

TEST_F(Desk, PreviewMusicMovesOnToTheNextFileAndWrapsToTheFirst) {
    desk.add_files({tone("a.mp3", 0.3), tone("b.mp3", 0.3)});
    desk.preview_started();
    desk.preview_music_play();
    EXPECT_TRUE(desk.preview_music_playing());
    EXPECT_EQ(desk.preview_music_index(), 0);
    // Each file's end arrives as a posted call that advances the index; after the second file it
    // returns to 0.
    ASSERT_TRUE(owner.run_until([&] { return desk.preview_music_index() == 1; }));
    ASSERT_TRUE(owner.run_until([&] { return desk.preview_music_index() == 0; })) << "wraps to the first file";
    EXPECT_TRUE(desk.preview_music_playing());
    desk.preview_ended();
    EXPECT_FALSE(desk.preview_music_playing());
    // Preview music endings are not auditions, so the audition handler never ran.
    EXPECT_EQ(auditionsEnded, 0);

    // Music switched off: the preview plays none.
    album.settings.musicOn = false;
    desk.preview_started();
    desk.preview_music_play();
    EXPECT_FALSE(desk.preview_music_playing());
}

TEST_F(Desk, AFileThisProgramCannotPlayGoesToTheDesktopAndTheChannelStaysUsable) {
    std::string good = tone("good.mp3", 5);
    // Added straight to the album, bypassing the measuring in add_files, so row 0 is a file the
    // desk cannot play and row 1 is the good tone.
    album.music.add(folder.write("broken.mp3", "not sound at all"), 1000.0f, 44100);
    desk.add_files({good});

    // Each failed attempt goes to the desktop opener, whose answer picks the outcome: NotFound
    // gives NoPlayer, an Io error with code 2 gives OpenFailed quoting that code, success gives
    // OpenedElsewhere.
    AuditionOutcome none = desk.toggle_audition(0);
    EXPECT_EQ(none.kind, AuditionOutcome::NoPlayer);
    EXPECT_EQ(none.warning(), NO_MUSIC_PLAYER_MESSAGE);
    desktopAnswer = Error{ErrorKind::Io, "cannot start", 2};
    AuditionOutcome failed = desk.toggle_audition(0);
    EXPECT_EQ(failed.kind, AuditionOutcome::OpenFailed);
    EXPECT_EQ(failed.warning(), "无法试听, 错误返回值: 2");
    desktopAnswer = Status::success();
    EXPECT_EQ(desk.toggle_audition(0).kind, AuditionOutcome::OpenedElsewhere);
    // One opener call per attempt, and none of them left the desk auditioning.
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_FALSE(desk.auditioning());

    EXPECT_EQ(desk.toggle_audition(1).kind, AuditionOutcome::Started);
    // An index of -1 stops a running audition and otherwise reports that nothing is selected.
    EXPECT_EQ(desk.toggle_audition(-1).kind, AuditionOutcome::Stopped);
    EXPECT_EQ(desk.toggle_audition(-1).kind, AuditionOutcome::NothingSelected);
}

}  // namespace
}  // namespace corvane
