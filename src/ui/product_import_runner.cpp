/*
 * Keeps at most one OnlineImport and acts as its observer. The import's callbacks, made off the
 * GUI thread, become queued calls on this object, so the signals are emitted on the GUI thread in
 * the order they were posted. stop and picture_settled go straight to the running import and are
 * ignored when none runs. import_ is reset only inside the queued finish, so running() stays true
 * until the GUI thread has handled the end.
 */
#include "ui/product_import_runner.h"

#include <QMetaObject>

namespace corvane::ui {

ProductImportRunner::ProductImportRunner(QObject* parent) : QObject(parent) {}

ProductImportRunner::~ProductImportRunner() = default;

Status ProductImportRunner::start(OnlineImportParameters parameters) {
    // A second start is refused while an import runs.
    if (import_) return Error{ErrorKind::Usage, "an import is already running"};
    Result<std::unique_ptr<OnlineImport>> started = OnlineImport::start(std::move(parameters), *this);
    // On failure import_ stays empty, so running() remains false.
    if (!started) return started.status();
    import_ = std::move(started).value();
    return Status::success();
}

void ProductImportRunner::stop() {
    if (import_) import_->stop();
}

void ProductImportRunner::picture_settled(bool joined) {
    if (import_) import_->picture_settled(joined);
}

// Calls posted to this object are dropped if it is destroyed first; an import
// makes no call after its end was delivered, so no call outlives its import.
template <typename Call>
void ProductImportRunner::deliver(Call call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void ProductImportRunner::import_status(const std::string& text) {
    // The text is converted and captured by value, so the queued call does not depend on the
    // caller's string after the callback returns.
    deliver([this, text = QString::fromStdString(text)] { emit statusChanged(text); });
}

void ProductImportRunner::import_picture(const std::string& path, const std::string& address, int number,
                                         int total) {
    deliver([this, path = QString::fromStdString(path), source = QString::fromStdString(address), number, total] {
        // The progress text is built when the call runs on the GUI thread.
        emit pictureReady(path, number, total, QString::fromStdString(import_progress_text(number, total)), source);
    });
}

void ProductImportRunner::import_information(const std::string& text) {
    deliver([this, text = QString::fromStdString(text)] { emit information(text); });
}

void ProductImportRunner::import_finished(const ProductImportOutcome& outcome) {
    deliver([this, outcome] {
        // The import is cleared before finished is emitted, so a slot reacting to finished sees
        // running() false and may start another import.
        import_.reset();
        // An import without a message gives a default ImportMessage.
        const ImportMessage message = outcome.message.value_or(ImportMessage{});
        emit finished(QString::fromStdString(message.caption), message.icon == MessageIcon::Error,
                      QString::fromStdString(message.text), outcome.downloaded, outcome.downloads.limitReached);
    });
}

}  // namespace corvane::ui
