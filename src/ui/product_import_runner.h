#pragma once
// Runs one product import at a time off the GUI thread and turns its
// progress into signals delivered on the GUI thread, in the order it happened.
#include <memory>

#include <QObject>
#include <QString>

#include "engine/online_import.h"

namespace corvane::ui {

class ProductImportRunner : public QObject, private OnlineImportObserver {
    Q_OBJECT
public:
    explicit ProductImportRunner(QObject* parent = nullptr);
    ~ProductImportRunner() override;

    // Starts an import; fails while one runs or when no thread could be started.
    Status start(OnlineImportParameters parameters);
    bool running() const { return static_cast<bool>(import_); }
    // Ends the running import at once.
    void stop();
    // Whether a picture handed over by pictureReady joined the album.
    void picture_settled(bool joined);

signals:
    void statusChanged(const QString& text);
    // Add the file, downloaded from `source`, to the album and tell
    // picture_settled how it went; "加载宝贝图片: number / total" is in `progressText`.
    void pictureReady(const QString& path, int number, int total, const QString& progressText, const QString& source);
    void information(const QString& text);
    // The import ended: the message to show (empty text: none), whether the
    // list tail is due, and whether it stopped at the album's limit.
    void finished(const QString& caption, bool errorIcon, const QString& text, bool downloaded, bool limitReached);

private:
    void import_status(const std::string& text) override;
    void import_picture(const std::string& path, const std::string& address, int number, int total) override;
    void import_information(const std::string& text) override;
    void import_finished(const ProductImportOutcome& outcome) override;

    // Runs `call` on the GUI thread.
    template <typename Call>
    void deliver(Call call);

    std::unique_ptr<OnlineImport> import_;
};

}  // namespace corvane::ui
