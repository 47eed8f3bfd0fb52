#pragma once
// The preview window and the preview command. The window shows one picture
// at a time, painted inside an 8-pixel border with a one-pixel black frame
// (none around the end picture); the player thread replaces that picture
// through the PreviewDisplay calls. The command runs the checks, starts the
// engine's preview and blocks the main window while it lasts.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include <QImage>
#include <QWidget>

#include "engine/preview.h"

namespace corvane::ui {

inline constexpr const char* PREVIEW_WINDOW_TITLE =
    QT_TRANSLATE_NOOP("PreviewWindow", "预览 - 提示：预览窗口显示的效果与最终生成的视频可能会有些差异");

// The pictures shown while frames are not ready, at the end, and in place of
// the waiting picture for a video narrower than it.
QImage preview_waiting_picture();  // 264 x 150
QImage preview_end_picture();      // 264 x 118
QImage preview_blank_picture();    // 1 x 1

class PreviewWindow : public QWidget, public PreviewDisplay {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* owner);

    // Shown maximised; when restored, 85 % of the screen's size, centred.
    void show_for_preview();
    // The picture now shown, and whether it is the end picture (tests, screenshots).
    QImage current_picture() const;
    bool end_shown() const;

    // How the player learns whether preview music plays (any thread).
    std::function<bool()> musicPlaying = [] { return false; };

    // PreviewDisplay, called from the player's thread.
    int show_frame(std::span<const std::uint8_t> jpeg) override;
    void show_waiting() override;
    void show_blank() override;
    void show_end() override;
    void start_music() override { emit music_start_requested(); }
    void pause_music() override { emit music_pause_requested(); }
    void resume_music() override { emit music_resume_requested(); }
    void stop_music() override { emit music_stop_requested(); }
    bool music_playing() const override { return musicPlaying(); }
    void sleep_ms(int ms) override;

    // Shows a picture from any thread and asks for a repaint.
    void set_picture(QImage picture, bool endPicture = false);

signals:
    void closed();
    // A click on the end picture.
    void replay_requested();
    // Emitted on the player's thread; connect them queued.
    void music_start_requested();
    void music_pause_requested();
    void music_resume_requested();
    void music_stop_requested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    mutable std::mutex pictureMutex_;  // the player replaces what the window paints
    QImage picture_;
    bool endShown_ = false;
    const QImage waiting_;
    const QImage end_;
    const QImage blank_;
};

class MusicListView;

// The preview command ("视频预览") and the replay click.
class PreviewCommand : public QObject {
    Q_OBJECT
public:
    // `owner` is the main window, blocked while the preview is shown.
    PreviewCommand(QWidget* owner, Album& album, const FontTable& fonts, MusicListView& music, int processors);
    ~PreviewCommand() override;

    PreviewWindow* window() const { return window_; }
    // The start and refill waits (tests shorten them).
    void set_waits(PreviewWaits waits) { waits_ = waits; }
    // A run is under way: from its start until both of its threads have ended.
    bool busy() const { return run_ != nullptr; }
    // Frames of the run are still to be shown.
    bool playing() const { return run_ && run_->playing(); }

    // Called when the preview command is possible again (both threads of a
    // run have ended), with whether the album holds pictures.
    std::function<void(bool enable)> enablePreviewCommand = [](bool) {};
    // The checks refused the video size: the main window focuses the size list.
    std::function<void()> focusVideoSizeList = [] {};
    // A line for the information window: why a preview ended early.
    std::function<void(const QString& text)> reportProblem = [](const QString&) {};

public slots:
    // Runs the checks unless this is a replay in the shown window, then starts a run.
    void start();
    // Both threads of a run have ended: the music stops, the command is
    // possible again, a frame that could not be made is reported and the
    // window closed, and frames left out for want of memory are reported once.
    void run_ended(const PreviewEnd& end);

private:
    class RunObserver;
    bool preflight();
    void end_run(std::uint64_t number, const PreviewEnd& end);

    QWidget* owner_;
    Album& album_;
    const FontTable& fonts_;
    MusicListView& music_;
    PreviewWaits waits_;
    PreviewWindow* window_;
    VideoPlan plan_;  // of the last run that passed the checks; a replay uses it again
    std::uint64_t runNumber_ = 0;
    std::unique_ptr<RunObserver> observer_;  // of the current run, which outlives it
    std::unique_ptr<PreviewRun> run_;
};

}  // namespace corvane::ui
