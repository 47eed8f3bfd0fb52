/*
 * Drives one product import from the GUI thread. run asks the dialog for an address and a picture
 * type, and start fills the import parameters from the hooks and hands them to the runner. It then
 * shows a wait cursor and a window-modal progress window whose cancel button stops the runner. The
 * runner's signals come back here: status text goes to the status bar and the progress label, and
 * each ready picture goes to the album through addPicture, with the outcome passed back to the
 * runner. The finish undoes the wait held in progress_ and waitCursor_, runs the list-tail and
 * limit hooks, shows any message and emits finished.
 */
#include "ui/product_import_command.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>

#include "support/result.h"
#include "ui/message_box.h"
#include "ui/product_import_dialog.h"
#include "ui/product_import_runner.h"

namespace corvane::ui {

ProductImportCommand::ProductImportCommand(QWidget* window, ProductImportHooks hooks)
    : QObject(window), window_(window), hooks_(std::move(hooks)), runner_(new ProductImportRunner(this)) {
    connect(runner_, &ProductImportRunner::statusChanged, this, [this](const QString& text) {
        set_status(text);
        if (progress_) progress_->setLabelText(text);
    });
    connect(runner_, &ProductImportRunner::pictureReady, this, &ProductImportCommand::picture_ready);
    connect(runner_, &ProductImportRunner::information, this, [this](const QString& text) { hooks_.information(text); });
    connect(runner_, &ProductImportRunner::finished, this, &ProductImportCommand::import_finished);
}

// Closes a progress window still open and gives back the wait cursor, so neither outlives the
// command.
ProductImportCommand::~ProductImportCommand() { end_wait(); }

QProgressDialog* ProductImportCommand::progress() const { return progress_.data(); }

ProductImportDialog* ProductImportCommand::dialog() {
    // Made on first use, parented to the main window, and reused by every later import.
    if (!dialog_) dialog_ = new ProductImportDialog(window_);
    return dialog_;
}

void ProductImportCommand::run() {
    // A click while an import runs does nothing.
    if (runner_->running()) return;
    ProductRequest request = dialog()->ask(hooks_.settings().dialogMode);
    if (!request.confirmed) return;
    start(request.productUrl, request.pictureType);
}

bool ProductImportCommand::start(const QString& productUrl, int pictureType) {
    // An address that is empty or only whitespace is refused without a message, as is a second
    // start.
    if (runner_->running() || productUrl.trimmed().isEmpty()) return false;
    OnlineImportParameters parameters;
    parameters.settings = hooks_.settings();
    parameters.serviceBaseUrl = hooks_.serviceBaseUrl();
    parameters.sid = hooks_.sid();
    parameters.tempDir = hooks_.tempDir();
    parameters.freePlaces = hooks_.freePlaces();
    parameters.productUrl = productUrl.toStdString();
    parameters.pictureType = pictureType;
    status_.clear();
    // If the runner cannot start, the error is shown and no wait cursor or progress window is set
    // up.
    if (Status started = runner_->start(std::move(parameters)); !started) {
        show_error(window_, QString::fromStdString(started.message()));
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
    // A range of 0 to 0 shows a busy bar until the first picture sets the maximum.
    progress_ = new QProgressDialog(QString(), tr("取消"), 0, 0, window_);
    progress_->setWindowTitle(tr("加载宝贝图片"));
    progress_->setAttribute(Qt::WA_DeleteOnClose);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    // Without these two settings, reaching the maximum would close or reset the window; only
    // end_wait closes it.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    // Cancelling only asks the runner to stop; the wait still ends through import_finished.
    connect(progress_, &QProgressDialog::canceled, runner_, &ProductImportRunner::stop);
    progress_->show();
    return true;
}

void ProductImportCommand::set_status(const QString& text) {
    status_ = text;
    hooks_.setStatus(text);
}

void ProductImportCommand::picture_ready(const QString& path, int number, int total, const QString& progressText,
                                         const QString& source) {
    set_status(progressText);
    // A refused download is of no use to anyone: its file goes at once, and
    // its place in the album goes back to the pictures after it.
    hooks_.addPicture(path.toStdString(), source.toStdString(), [runner = QPointer(runner_), path](bool joined) {
        if (!joined) QFile::remove(path);
        if (runner) runner->picture_settled(joined);
    });
    if (progress_) {
        progress_->setMaximum(total);
        progress_->setLabelText(progressText);
    }
    // A modal progress window runs the event loop while it takes the value:
    // the import may end meanwhile and close the window, so it comes last.
    if (progress_) progress_->setValue(number);
}

void ProductImportCommand::import_finished(const QString& caption, bool errorIcon, const QString& text,
                                           bool downloaded, bool limitReached) {
    // The progress window is closed and the cursor restored before any message box opens.
    end_wait();
    // The list's status means the import is under way; it ends with the import.
    if (status_ == QString::fromStdString(import_list_status_text())) set_status(QString());
    if (downloaded) hooks_.listTail();
    if (limitReached) hooks_.showPictureLimit();
    if (!text.isEmpty()) {
        show_message(window_, {caption, text, errorIcon ? QMessageBox::Critical : QMessageBox::Warning,
                               QMessageBox::Ok});
    }
    emit finished();
}

void ProductImportCommand::end_wait() {
    if (progress_) {
        progress_->close();
        // Closing deletes the window because of WA_DeleteOnClose, so the pointer is not kept.
        progress_ = nullptr;
    }
    if (waitCursor_) {
        // waitCursor_ pairs this with the one setOverrideCursor in start, so a second end_wait,
        // such as from the destructor, does not pop an extra cursor.
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}

}  // namespace corvane::ui
