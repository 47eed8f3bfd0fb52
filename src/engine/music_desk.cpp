/*
 * Keeps the album's music list and one AudioDevice that serves both a single audition and the
 * preview's looping music. auditionIndex_ marks the auditioned row (-1 for none) and has to follow
 * rows as they shift on removal. End-of-file notices arrive on the sound thread and are posted to
 * the owner's thread. There they are checked against alive_ and the device's current playback
 * number before anything is done. When the file cannot be played here, toggle_audition hands it to
 * the desktop's default program.
 */
#include "engine/music_desk.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "model/durations.h"
#include "music/mp3.h"
#include "platform/audio.h"
#include "platform/browser.h"
#include "platform/process.h"
#include "support/display_width.h"
#include "support/files.h"
#include "support/language.h"
#include "support/text.h"

namespace corvane {

namespace {

std::string file_name_of(const std::string& path) { return std::string(file_name_part(path)); }

// Starts the desktop's default program for an MP3 file.
Status open_with_desktop_player(const std::string& path) {
    // Asks xdg-mime for the default handler of audio/mpeg, keeping at most 4096 bytes of its
    // output. A failed query or a blank answer counts as no player.
    Result<std::string> player = run_and_capture({"xdg-mime", "query", "default", "audio/mpeg"}, 4096);
    if (!player || trim(*player).empty()) return Error{ErrorKind::NotFound, "no program is set for MP3 files"};
    return open_in_browser(path);
}

}  // namespace

std::string music_row_text(const std::string& path, int sampleRate, float durationMs, bool auditioning) {
    std::string row = file_name_of(path);
    const int width = display_width(row);
    // Pads by display width rather than byte count. A name already wider than the column is left
    // uncut.
    if (width < MUSIC_NAME_COLUMNS) row.append(static_cast<std::size_t>(MUSIC_NAME_COLUMNS - width), ' ');
    // durationMs is turned into seconds for format_duration.
    row += " " + std::to_string(sampleRate) + "Hz     " + format_duration(durationMs / 1000.0f);
    if (auditioning) row += std::string(" ") + translated(AUDITION_MARK);
    return row;
}

int selection_after_music_removal(int removed, int rowsBefore) {
    // For example, removing row 1 of 4 selects row 1, which the next row moves into. Removing the
    // last row, 3 of 4, selects row 2. Removing the only row gives -1.
    if (removed < rowsBefore - 1) return removed;
    return rowsBefore >= 2 ? removed - 1 : -1;
}

std::string AuditionOutcome::warning() const {
    // Only NoPlayer and OpenFailed carry a warning; every other kind gives an empty text.
    if (kind == NoPlayer) return translated(NO_MUSIC_PLAYER_MESSAGE);
    if (kind == OpenFailed) return translated_with(N_("无法试听, 错误返回值: %s"), std::to_string(code));
    return "";
}

MusicDesk::MusicDesk(Album& album, PostToOwner post)
    : album_(album),
      post_(std::move(post)),
      openOnDesktop_(&open_with_desktop_player),
      device_(std::make_unique<AudioDevice>()),
      alive_(std::make_shared<std::atomic<bool>>(true)) {}

MusicDesk::~MusicDesk() {
    // Cleared before the device closes, so a notice already posted to the owner finds the desk
    // gone and does nothing.
    alive_->store(false);
    device_->close();
}

std::string MusicDesk::row_text(int row) const {
    const MusicList& music = album_.music;
    // An out-of-range row gives an empty text.
    if (row < 0 || static_cast<std::size_t>(row) >= music.size()) return "";
    const auto i = static_cast<std::size_t>(row);
    return music_row_text(music.paths[i], music.musicSampleRates[i], music.musicDurations[i], row == auditionIndex_);
}

int MusicDesk::add_files(const std::vector<std::string>& paths) {
    int added = 0;
    for (const std::string& path : paths) {
        if (!ends_with_ignore_case(path, ".mp3")) continue;
        int rate = 0;
        const float ms = mp3_measure(path, &rate);
        // Skips zero, negative and NaN lengths, as well as files not named .mp3.
        if (!(ms > 0.0f)) continue;
        album_.music.add(path, ms, rate);
        ++added;
    }
    return added;
}

int MusicDesk::remove_row(int row) {
    const int rows = static_cast<int>(album_.music.size());
    if (row < 0 || row >= rows) return -1;
    album_.music.remove(static_cast<std::size_t>(row));
    // Removing a row shifts the later rows up. Removing the auditioned row ends its playback;
    // removing an earlier row moves the index up one.
    if (row == auditionIndex_) {
        device_->close();
        auditionIndex_ = -1;
    } else if (row < auditionIndex_) {
        --auditionIndex_;
    }
    return selection_after_music_removal(row, rows);
}

void MusicDesk::stop_audition() {
    if (auditionIndex_ < 0) return;
    device_->close();
    auditionIndex_ = -1;
}

AuditionOutcome MusicDesk::toggle_audition(int selectedRow) {
    // While something plays, the button stops it, whatever row is selected.
    if (auditioning()) {
        stop_audition();
        return {AuditionOutcome::Stopped};
    }
    if (selectedRow < 0 || static_cast<std::size_t>(selectedRow) >= album_.music.size())
        return {AuditionOutcome::NothingSelected};

    const std::string& path = album_.music.paths[static_cast<std::size_t>(selectedRow)];
    if (device_->open(path)) {
        auditionIndex_ = selectedRow;
        play_with_notice();
        // play_with_notice closes the device when play fails, so is_open tells whether playback
        // really began.
        if (device_->is_open()) {
            // The row shows what the file holds now.
            int rate = 0;
            const float ms = mp3_measure(path, &rate);
            // The row's length and rate are replaced only when the new measurement is positive.
            if (ms > 0.0f) {
                album_.music.musicDurations[static_cast<std::size_t>(selectedRow)] = ms;
                album_.music.musicSampleRates[static_cast<std::size_t>(selectedRow)] = rate;
            }
            return {AuditionOutcome::Started};
        }
        // Playback did not start here, so control falls through to the desktop's program.
        auditionIndex_ = -1;
    }
    // A failed attempt leaves the channel closed, so the next one can open.
    device_->close();
    const Status opened = openOnDesktop_(path);
    if (opened) return {AuditionOutcome::OpenedElsewhere};
    if (opened.kind() == ErrorKind::NotFound) return {AuditionOutcome::NoPlayer};
    // Falls back to EIO when the failure carried no error number, so the warning never shows 0.
    return {AuditionOutcome::OpenFailed, opened.error().sysErrno != 0 ? opened.error().sysErrno : EIO};
}

void MusicDesk::play_with_notice() {
    // Only a weak pointer goes into the callback, so a notice arriving after the desk is destroyed
    // finds the flag gone instead of using `this`.
    std::weak_ptr<std::atomic<bool>> alive = alive_;
    // The callback gets the playback number, which tells finished whether the end belongs to the
    // file still open.
    Status played = device_->play([this, alive, post = post_](std::uint64_t playback) {
        // The sound output's thread: only hand the news over.
        post([this, alive, playback] {
            if (auto living = alive.lock(); living && living->load()) finished(playback);
        });
    });
    if (!played) device_->close();
}

void MusicDesk::finished(std::uint64_t playback) {
    if (playback != device_->current_playback()) return;  // that file was closed or replaced meanwhile
    // While a preview runs, the end of a file moves on to the next file instead of ending an
    // audition.
    if (previewRunning_) {
        preview_music_next();
        return;
    }
    device_->close();
    // The index is cleared before the handler runs, so the handler sees no audition in progress.
    const int row = std::exchange(auditionIndex_, -1);
    if (onAuditionEnded_ && row >= 0) onAuditionEnded_(row);
}

void MusicDesk::preview_started() {
    // Any audition is stopped so the preview has the one channel. Its music starts again from the
    // first file.
    stop_audition();
    previewRunning_ = true;
    previewMusicPlaying_ = false;
    previewMusicIndex_ = 0;
}

void MusicDesk::preview_ended() {
    preview_music_stop();
    previewRunning_ = false;
}

void MusicDesk::preview_music_play() {
    if (!previewRunning_ || !album_.settings.musicOn || album_.music.size() == 0) return;
    // An out-of-range index, for example after rows were removed, starts again at the first file.
    if (previewMusicIndex_ < 0 || static_cast<std::size_t>(previewMusicIndex_) >= album_.music.size())
        previewMusicIndex_ = 0;
    if (!device_->open(album_.music.paths[static_cast<std::size_t>(previewMusicIndex_)])) {
        device_->close();
        previewMusicPlaying_ = false;
        return;
    }
    previewMusicPlaying_ = true;
    play_with_notice();
    // Playing is reported only when play_with_notice left the device open.
    if (!device_->is_open()) previewMusicPlaying_ = false;
}

void MusicDesk::preview_music_next() {
    device_->close();
    ++previewMusicIndex_;
    // After the last file the index wraps to the first, so the music loops.
    if (static_cast<std::size_t>(previewMusicIndex_) >= album_.music.size()) previewMusicIndex_ = 0;
    preview_music_play();
}

// Pause and resume act on the device directly, without checking whether a preview is running.
void MusicDesk::preview_music_pause() { device_->pause(); }

void MusicDesk::preview_music_resume() { device_->resume(); }

void MusicDesk::preview_music_stop() {
    device_->close();
    previewMusicPlaying_ = false;
}

}  // namespace corvane
