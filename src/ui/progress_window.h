#pragma once
// "处理进度": follows a running video job with the picture being made and a
// Stop button, and keeps the main window disabled while the job runs.
#include <optional>
#include <string>

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

namespace corvane::ui {

enum class JobEnd { done, stopped, failed };

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* owner);

    // Runs modally from the start of a job of `total` pictures until
    // job_ended. Returns how the job ended; a finished job counts as stopped
    // when Stop was pressed during it.
    JobEnd run(int total);

public slots:
    // Picture `number` (from 1) is being made.
    void picture_started(int number);
    void job_ended(corvane::ui::JobEnd how);

signals:
    // The Stop button was pressed; the window stays until job_ended.
    void stop_requested();

protected:
    void reject() override;  // Escape does not close the window: only the job's end does
    void closeEvent(QCloseEvent* event) override;  // the close button stops the job

private:
    void set_stop_button_ready();
    void show_progress(int number);

    QProgressBar* bar_;
    QPushButton* stop_;
    QLabel* text_;
    int total_ = 0;
    bool running_ = false;
    bool stopPressed_ = false;
    std::optional<JobEnd> end_;
};

// Said when the desktop has neither a video player nor a web browser; %1 is the video.
inline constexpr const char* NO_VIEWER_FOLDER_SHOWN = QT_TRANSLATE_NOOP(
    "ProgressWindow", "没有找到可以播放视频的程序或网页浏览器，已打开视频所在的文件夹。\n\n视频文件：%1");
inline constexpr const char* NO_VIEWER =
    QT_TRANSLATE_NOOP("ProgressWindow", "没有找到可以播放视频的程序或网页浏览器。\n\n视频文件：%1");

// After a finished job: asks whether to show the video and on "是" opens it
// with the desktop's player, else through the play page written into
// `dataDir` in the browser, else shows its folder; says what happened when
// no program shows the video.
void offer_to_view_video(QWidget* owner, const std::string& videoPath, const std::string& dataDir,
                         const std::string& playerPageUrl);

}  // namespace corvane::ui
