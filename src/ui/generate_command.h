#pragma once
// "生成视频": the checks before a video, the proposed name and the save
// dialog, then the job on its own threads while the progress window follows
// it, and the question whether to view the finished video. The job works on
// a copy of the album; its reports reach the window as queued signals, and
// the job is destroyed on the window's thread after it has ended.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QString>

#include "ui/desktop_state.h"

namespace corvane::ui {

class MainWindow;

enum class VideoOutcome { Done, Stopped, Failed };

class GenerateCommand : public QObject {
    Q_OBJECT
public:
    GenerateCommand(MainWindow& window, DesktopState& state);
    ~GenerateCommand() override;

    // The save dialog, offering `proposedName` in the video folder; none when cancelled.
    std::function<std::optional<std::string>(const QString& proposedName)> askVideoPath;
    // Follows the running job of `total` pictures until video_ended; the
    // default runs a local event loop with the main window disabled.
    std::function<void(int total)> followJob;
    // After a finished video: the question whether to view it.
    std::function<void(const std::string& videoPath)> offerToView = [](const std::string&) {};
    // The music check refused a file: the music list selects its row.
    std::function<void(int row)> selectMusicRow = [](int) {};

    bool running() const { return static_cast<bool>(job_); }

public slots:
    // The whole command; returns when the job has ended (or did not start).
    void generate();
    // The progress window's Stop.
    void stop();
    // The program is ending unasked: the running job's encoder is killed and
    // everything the job made (partial video, its folder) is removed at once;
    // its end is then not reported to the user.
    void abandon();

signals:
    void picture_started(int number, int total);
    void video_ended(corvane::ui::VideoOutcome outcome);
    // A picture was made without its own content: its line for the information window.
    void picture_failed(const QString& line);

private:
    class Observer;
    void job_finished(VideoOutcome outcome, const QString& message);

    MainWindow& window_;
    DesktopState& state_;
    std::unique_ptr<Observer> observer_;
    std::unique_ptr<VideoRun> job_;  // over its own copy of the album
    std::string outputPath_;
    std::optional<VideoOutcome> outcome_;
    bool abandoned_ = false;
};

}  // namespace corvane::ui
