#pragma once
// The "加载宝贝" command: asks for a product page with the import dialog,
// runs the import off the GUI thread behind a modal progress window (the
// album cannot change under it, and the import can be cancelled), and adds
// each downloaded picture to the album as it arrives.
#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QPointer>

#include "engine/online_import.h"

class QProgressDialog;
class QWidget;

namespace corvane::ui {

class ProductImportDialog;
class ProductImportRunner;

// What the command needs from the rest of the program.
struct ProductImportHooks {
    std::function<const ProductImportSettings&()> settings;
    std::function<std::string()> serviceBaseUrl;
    std::function<std::string()> sid;
    std::function<std::string()> tempDir;
    // Pictures the album can still take.
    std::function<int()> freePlaces;
    // Adds a downloaded picture through the album's one door, naming it by
    // `source` in reports; `settled` then hears whether it joined the album.
    std::function<void(const std::string& path, const std::string& source, std::function<void(bool joined)> settled)>
        addPicture;
    // Status-bar part 1.
    std::function<void(const QString& text)> setStatus = [](const QString&) {};
    std::function<void(const QString& text)> information = [](const QString&) {};
    // After a batch: picture count, selection, video length, pause fit.
    std::function<void()> listTail = [] {};
    // The album holds its maximum number of pictures.
    std::function<void()> showPictureLimit = [] {};
};

class ProductImportCommand : public QObject {
    Q_OBJECT
public:
    ProductImportCommand(QWidget* window, ProductImportHooks hooks);
    ~ProductImportCommand() override;

    ProductImportDialog* dialog();
    ProductImportRunner* runner() const { return runner_; }
    // The progress window while an import runs.
    QProgressDialog* progress() const;

public slots:
    // The toolbar button.
    void run();
    // Starts an import of `productUrl` without the dialog.
    bool start(const QString& productUrl, int pictureType);

signals:
    // The import ended and its message, if any, was shown.
    void finished();

private:
    void picture_ready(const QString& path, int number, int total, const QString& progressText, const QString& source);
    void set_status(const QString& text);
    void import_finished(const QString& caption, bool errorIcon, const QString& text, bool downloaded,
                         bool limitReached);
    void end_wait();

    QWidget* window_;
    ProductImportHooks hooks_;
    ProductImportDialog* dialog_ = nullptr;
    ProductImportRunner* runner_ = nullptr;
    QPointer<QProgressDialog> progress_;  // deletes itself when closed
    bool waitCursor_ = false;
    QString status_;  // the last status-bar text of the import
};

}  // namespace corvane::ui
