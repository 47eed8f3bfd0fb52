#include "ui/gif_import.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include "ui/message_box.h"

namespace corvane::ui {

GifImportCommand::GifImportCommand(QWidget* owner, QLabel* progress, std::string tempDir)
    : QObject(owner), owner_(owner), progress_(progress), tempDir_(std::move(tempDir)) {
    askGifFile = [this] {
        return QFileDialog::getOpenFileName(owner_, QString::fromUtf8(GIF_DIALOG_TITLE), importDir,
                                            QString::fromUtf8(GIF_DIALOG_FILTER) + " (*.gif)");
    };
}

void GifImportCommand::run() {
    const QString chosen = askGifFile ? askGifFile() : QString();
    if (chosen.isEmpty()) return;
    importDir = QFileInfo(chosen).absolutePath();

    auto opened = GifImport::open(chosen.toStdString());
    if (auto* refused = std::get_if<GifImport::Refused>(&opened)) {
        const QString text = QString::fromUtf8(GIF_WRONG_FILE_MESSAGE);
        if (refused->why == GifImport::Refusal::WrongName)
            show_warning(owner_, text);
        else
            show_error(owner_, text);
        return;
    }
    GifImport& gif = *std::get<std::unique_ptr<GifImport>>(opened);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int n = gif.frame_count();
    for (int k = 1; k <= n; ++k) {
        // Checked before the frame is written, so no file is left without a picture.
        if (pictureCount() >= MAX_PICTURES) {
            showPictureLimit();
            break;
        }
        Result<std::optional<std::string>> frame = gif.write_next_frame(tempDir_, names_);
        if (!frame) {
            show_error(owner_, QString::fromStdString(frame.message()));
            break;
        }
        if (!*frame) break;
        if (progress_) progress_->setText(QString::fromStdString(gif_progress_text(k, n)));
        addPicture(**frame);
        // Paint the progress and the new thumbnail; the user's input waits for the end.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    listTail();
    QApplication::restoreOverrideCursor();
}

}  // namespace corvane::ui
