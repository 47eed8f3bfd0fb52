/*
 * Imports an animated GIF's frames into the album. run asks for the file, opens it with
 * GifImport::open, shows a window-modal progress dialog and starts a worker thread running
 * write_frames. The worker writes the frames one by one into tempDir_. It posts a queued
 * frame_written for each frame and a final import_ended, so the album, the status label and the
 * dialog are changed only on the GUI thread, in the order posted. stop_ is set by 取消 or the
 * destructor and checked by the worker before each frame. import_ended joins the worker, closes
 * the dialog, restores the cursor and reports how the import ended.
 */
#include "ui/gif_import.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>

#include "support/thread.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"

namespace corvane::ui {

GifImportCommand::GifImportCommand(QWidget* owner, QLabel* progress, std::string tempDir)
    : QObject(owner), owner_(owner), progress_(progress), tempDir_(std::move(tempDir)) {
    askGifFile = [this] {
        // A copy is passed because the dialog rewrites the folder string; run sets importDir from
        // the chosen file instead. A cancelled dialog yields an empty string.
        std::string folder = importDir.toStdString();
        return choose_file_to_open(owner_, QString::fromUtf8(translated(GIF_DIALOG_TITLE)),
                                   {QString::fromUtf8(translated(GIF_DIALOG_FILTER)) + " (*.gif)"}, folder)
            .value_or(QString());
    };
}

GifImportCommand::~GifImportCommand() {
    // The worker checks stop_ before each frame, so the join waits at most for the frame being
    // written.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

QProgressDialog* GifImportCommand::progressWindow() const { return progressWindow_.data(); }

void GifImportCommand::run() {
    if (running()) return;
    const QString chosen = askGifFile ? askGifFile() : QString();
    if (chosen.isEmpty()) return;
    importDir = QFileInfo(chosen).absolutePath();

    auto opened = GifImport::open(chosen.toStdString());
    if (auto* refused = std::get_if<GifImport::Refused>(&opened)) {
        const QString text = QString::fromUtf8(translated(GIF_WRONG_FILE_MESSAGE));
        // WrongName gets a warning with the common text, TooLarge an error with the refusal's own
        // detail, and any other refusal an error with the common text.
        if (refused->why == GifImport::Refusal::WrongName)
            show_warning(owner_, text);
        else if (refused->why == GifImport::Refusal::TooLarge)
            show_error(owner_, QString::fromStdString(refused->detail));
        else
            show_error(owner_, text);
        return;
    }
    auto gif = std::move(std::get<std::unique_ptr<GifImport>>(opened));
    // Frames are counted against the limit before they are written, so no file is left without a picture.
    const int room = MAX_PICTURES - pictureCount();

    // The maximum is the frame count, so setValue(k) shows frame k of n.
    progressWindow_ = new QProgressDialog(QString(), tr("取消"), 0, gif->frame_count(), owner_);
    progressWindow_->setWindowTitle(tr("导入动画"));
    // Closing deletes the dialog, and the QPointer then reads null.
    progressWindow_->setAttribute(Qt::WA_DeleteOnClose);
    progressWindow_->setWindowModality(Qt::WindowModal);
    progressWindow_->setMinimumDuration(0);
    // Neither closing nor resetting at the maximum, so the dialog stays until import_ended closes
    // it.
    progressWindow_->setAutoClose(false);
    progressWindow_->setAutoReset(false);
    connect(progressWindow_, &QProgressDialog::canceled, this, &GifImportCommand::stop);
    progressWindow_->show();
    // Every path after this point reaches import_ended, which restores the cursor.
    QApplication::setOverrideCursor(Qt::BusyCursor);

    // Cleared here because an earlier 取消 leaves it set.
    stop_ = false;
    Result<std::thread> worker =
        start_thread([this, gif = std::move(gif), room]() mutable { write_frames(std::move(gif), room); });
    if (!worker) {
        // No thread started, so worker_ is not joinable and import_ended skips the join.
        import_ended(End::Failed, QString::fromStdString(worker.message()));
        return;
    }
    worker_ = std::move(worker).value();
}

void GifImportCommand::stop() { stop_ = true; }

// On the import's thread: each call it posts runs on the GUI thread, in order.
void GifImportCommand::write_frames(std::unique_ptr<GifImport> gif, int room) {
    // Each call is queued to this object's thread, so it runs on the GUI thread in posting order.
    auto post = [this](auto call) { QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection); };
    const int n = gif->frame_count();
    End end = End::Done;
    QString message;
    for (int k = 1; k <= n; ++k) {
        if (stop_) {
            end = End::Stopped;
            break;
        }
        if (k > room) {
            end = End::Limit;
            break;
        }
        Result<std::optional<std::string>> frame = gif->write_next_frame(tempDir_, names_);
        if (!frame) {
            end = End::Failed;
            message = QString::fromStdString(frame.message());
            break;
        }
        // An empty frame means there are no more frames, and the run ends as Done.
        if (!*frame) break;
        post([this, path = QString::fromStdString(**frame), k, n] { frame_written(path, k, n); });
    }
    // Posted last, so it runs after every frame_written of this run.
    post([this, end, message] { import_ended(end, message); });
}

void GifImportCommand::frame_written(const QString& path, int k, int n) {
    // progress_ may be null, and then no status text is shown.
    if (progress_) progress_->setText(QString::fromStdString(gif_progress_text(k, n)));
    addPicture(path.toStdString());
    // A modal progress window runs the event loop while it takes the value, so it comes last.
    if (progressWindow_) progressWindow_->setValue(k);
}

void GifImportCommand::import_ended(End end, const QString& message) {
    // The worker posts this call as its last act, so the join waits only for the thread to return.
    if (worker_.joinable()) worker_.join();
    if (progressWindow_) {
        progressWindow_->close();
        progressWindow_ = nullptr;
    }
    QApplication::restoreOverrideCursor();
    if (end == End::Limit) showPictureLimit();
    if (end == End::Failed) show_error(owner_, message);
    // The list is refreshed after every end, including a stop or a failure.
    listTail();
    emit finished();
}

}  // namespace corvane::ui
