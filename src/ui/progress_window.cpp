/*
 * A fixed-size modal window that shows a job's progress and returns how the job ended. run sets up
 * the bar for the total number of pictures and blocks in exec until job_ended records the end and
 * closes the window; picture_started moves the bar and the text in between. The stop button, or a
 * request to close the window, emits stop_requested, while Escape is ignored until the job has
 * ended. A stop press turns a job that ends as done into stopped. offer_to_view_video asks whether
 * to open a finished video and reports how that went.
 */
#include "ui/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "engine/jobs.h"
#include "engine/play_video.h"
#include "ui/message_box.h"

namespace corvane::ui {

namespace {

const char* const STOP_TEXT = QT_TRANSLATE_NOOP("ProgressWindow", "停止");
const char* const STOPPING_TEXT = QT_TRANSLATE_NOOP("ProgressWindow", "停止中...");

QString progress_text(int total, int number) {
    // The arguments are passed in the other order here: number first, then total.
    return QString::fromStdString(picture_progress_text(number, total));
}

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Process"));
    setWindowTitle(ProgressWindow::tr("处理进度"));
    setAccessibleName(windowTitle());
    setFixedSize(353, 82);
    setModal(true);

    bar_ = new QProgressBar(this);
    bar_->setGeometry(16, 22, 239, 23);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(windowTitle());

    stop_ = new QPushButton(ProgressWindow::tr(STOP_TEXT), this);
    stop_->setGeometry(265, 21, 66, 25);
    stop_->setAccessibleName(ProgressWindow::tr(STOP_TEXT));
    connect(stop_, &QPushButton::clicked, this, [this] {
        stop_->setText(ProgressWindow::tr(STOPPING_TEXT));
        stop_->setAccessibleName(ProgressWindow::tr(STOPPING_TEXT));
        // Disabling the button means stop_requested is emitted at most once until
        // set_stop_button_ready re-enables it.
        stop_->setEnabled(false);
        stopPressed_ = true;
        emit stop_requested();
    });

    text_ = new QLabel(progress_text(0, 0), this);
    text_->setGeometry(16, 55, 318, 21);
}

void ProgressWindow::set_stop_button_ready() {
    stop_->setText(ProgressWindow::tr(STOP_TEXT));
    stop_->setAccessibleName(ProgressWindow::tr(STOP_TEXT));
    stop_->setEnabled(true);
}

void ProgressWindow::show_progress(int number) {
    text_->setText(progress_text(total_, number));
    text_->setAccessibleName(text_->text());
}

JobEnd ProgressWindow::run(int total) {
    // A run that ended as done after a stop press leaves the button on "停止中..."; this resets it.
    if (!stop_->isEnabled()) set_stop_button_ready();
    total_ = total;
    if (running_) return JobEnd::failed;
    stopPressed_ = false;
    bar_->setRange(0, total);
    bar_->setValue(0);
    // Picture 1 is announced before the first picture_started arrives.
    show_progress(1);

    running_ = true;
    // If job_ended already ran before this point, end_ is set and the window is never shown.
    if (!end_) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        exec();
    }
    running_ = false;
    if (QWidget* owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
    const JobEnd how = *end_;
    end_.reset();
    // For example, if stop was pressed but the job still reached its end as done, the caller is
    // told stopped.
    if (how == JobEnd::done && stopPressed_) return JobEnd::stopped;
    return how;
}

void ProgressWindow::picture_started(int number) {
    show_progress(number);
    // The bar counts pictures already finished: picture 3 of 10 puts it at 2.
    bar_->setValue(number - 1);
}

void ProgressWindow::job_ended(JobEnd how) {
    if (how == JobEnd::stopped) set_stop_button_ready();
    end_ = how;
    // If the window is not visible yet, recording end_ is enough for run to skip exec.
    if (isVisible()) done(QDialog::Accepted);
}

void ProgressWindow::reject() {
    // Escape and other rejects do nothing while the job is running.
    if (end_) QDialog::reject();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // A window manager may give the window a close button all the same:
    // closing it stops the job as "停止" does, and the job's end closes it.
    event->ignore();
    // Only a running job with the stop button still enabled is stopped, so repeated close requests
    // emit nothing further.
    if (running_ && !end_ && stop_->isEnabled()) stop_->click();
}

void offer_to_view_video(QWidget* owner, const std::string& videoPath, const std::string& dataDir,
                         const std::string& playerPageUrl) {
    if (ask_yes_no(owner, ProgressWindow::tr("完成"), ProgressWindow::tr("视频文件已生成，是否要查看该视频？"),
                   QMessageBox::Information) != Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const VideoViewing viewing = open_video_for_viewing(videoPath, dataDir, playerPageUrl);
    QApplication::restoreOverrideCursor();
    const QString path = QString::fromStdString(videoPath);
    // Only the cases where no player opened the video get a message; opening in a player or on the
    // play page needs none.
    switch (viewing) {
        case VideoViewing::play_page_failed:
            show_warning(owner, ProgressWindow::tr("无法创建播放视频的HTML文件，但这不影响新生成的mp4视频文件的正常使用。\n\n"
                                                "你可以从网上下载：射手影音 来播放视频。"));
            break;
        case VideoViewing::opened_folder:
            show_notice(owner, ProgressWindow::tr(NO_VIEWER_FOLDER_SHOWN).arg(path));
            break;
        case VideoViewing::nothing_opened:
            show_warning(owner, ProgressWindow::tr(NO_VIEWER).arg(path));
            break;
        case VideoViewing::opened_with_player:
        case VideoViewing::opened_play_page:
            break;
    }
}

}  // namespace corvane::ui
