#pragma once
// The album's music list as the music group shows it: adding and removing
// files, the rows' texts, listening to one file ("试听"), and the music of a
// running preview. One sound channel serves both, so at most one file plays.
//
// Threads: everything runs on the owner's thread (the GUI's). The sound
// output reports the end of a file on its own thread; the desk hands that
// over through `PostToOwner` and handles it on the owner's thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/album.h"
#include "support/language.h"
#include "support/result.h"

namespace corvane {

class AudioDevice;

inline constexpr const char* AUDITION_MARK = N_("试听中");
inline constexpr int MUSIC_NAME_COLUMNS = 88;  // the file name is padded to this width
inline constexpr const char* NO_MUSIC_PLAYER_MESSAGE = N_("无法试听：你的电脑上没有安装可以播放mp3文件的音乐播放器。");

// "name<padding> 44100Hz     00:03:25", and " 试听中" while the file is being listened to.
std::string music_row_text(const std::string& path, int sampleRate, float durationMs, bool auditioning);

// The row to select after row `removed` of `rowsBefore` rows was deleted; -1 for none.
int selection_after_music_removal(int removed, int rowsBefore);

// How a request to listen to a file ended.
struct AuditionOutcome {
    enum Kind {
        Started,          // playing here; the button reads "停止"
        Stopped,          // the audition that was playing was stopped
        OpenedElsewhere,  // this program cannot play it; the desktop's program was started for it
        NoPlayer,         // neither this program nor the desktop can play it
        OpenFailed,       // the desktop's program could not be started
        NothingSelected,
    };
    Kind kind = NothingSelected;
    int code = 0;  // OpenFailed: the error number
    // The warning to show ("提示" for NoPlayer, "错误" for OpenFailed); empty for none.
    std::string warning() const;
};

class MusicDesk {
public:
    using PostToOwner = std::function<void(std::function<void()>)>;
    // Opens a file with the desktop's default program; NotFound when no
    // program is set for it, else a failure with its error number.
    using DesktopOpener = std::function<Status(const std::string& path)>;

    MusicDesk(Album& album, PostToOwner post);
    ~MusicDesk();
    MusicDesk(const MusicDesk&) = delete;
    MusicDesk& operator=(const MusicDesk&) = delete;

    // Replaces how files are handed to the desktop (tests).
    void set_desktop_opener(DesktopOpener opener) { openOnDesktop_ = std::move(opener); }
    // Called on the owner's thread with the row when an audition ended by
    // itself, so the view can put back the row and the button.
    void set_audition_ended_handler(std::function<void(int row)> handler) { onAuditionEnded_ = std::move(handler); }

    std::size_t row_count() const { return album_.music.size(); }
    std::string row_text(int row) const;

    // Appends the MP3 files among `paths` (by name, any letter case) whose
    // measured length is positive, in order; returns how many were added.
    int add_files(const std::vector<std::string>& paths);
    // Removes a row; stops the audition when it is that row's. Returns the
    // row to select afterwards, or -1.
    int remove_row(int row);

    // "试听": stops a playing audition, else starts one of `selectedRow`.
    AuditionOutcome toggle_audition(int selectedRow);
    void stop_audition();
    bool auditioning() const { return auditionIndex_ >= 0; }
    int audition_index() const { return auditionIndex_; }

    // The preview's music: from the first file on, each file followed by the
    // next and the last by the first, while the preview runs with music on.
    void preview_started();
    void preview_ended();
    void preview_music_play();
    void preview_music_next();
    void preview_music_pause();
    void preview_music_resume();
    void preview_music_stop();
    // Readable from any thread.
    bool preview_music_playing() const { return previewMusicPlaying_.load(); }
    int preview_music_index() const { return previewMusicIndex_; }

private:
    void play_with_notice();
    void finished(std::uint64_t playback);

    Album& album_;
    PostToOwner post_;
    DesktopOpener openOnDesktop_;
    std::function<void(int row)> onAuditionEnded_;
    std::unique_ptr<AudioDevice> device_;
    std::shared_ptr<std::atomic<bool>> alive_;  // lets a late notice find the desk gone
    int auditionIndex_ = -1;
    bool previewRunning_ = false;
    int previewMusicIndex_ = -1;
    std::atomic<bool> previewMusicPlaying_{false};
};

}  // namespace corvane
