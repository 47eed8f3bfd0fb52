#pragma once
// The "导入动画" command: choose an animated GIF and add each of its frames to
// the album as a picture without an animation. The frames are composed and
// written on a thread of their own behind a progress window with 取消, so
// the window stays responsive however large the animation; each frame joins
// the album on the GUI thread as soon as its file is written.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <QObject>
#include <QPointer>
#include <QString>

#include "engine/gif_import.h"

class QLabel;
class QProgressDialog;
class QWidget;

namespace corvane::ui {

class GifImportCommand : public QObject {
    Q_OBJECT
public:
    // `progress` is the status bar part that shows the import's progress.
    GifImportCommand(QWidget* owner, QLabel* progress, std::string tempDir);
    ~GifImportCommand() override;  // stops a running import and waits for the frame at hand

    // The folder the dialog starts in; updated to the chosen file's folder.
    QString importDir;
    // Asks for the animation (tests answer it); empty when cancelled.
    std::function<QString()> askGifFile;
    // What the picture list provides: the number of pictures, adding one
    // frame file without an animation (false when it was refused and
    // reported), the limit warning, and the refreshes after a batch.
    std::function<int()> pictureCount = [] { return 0; };
    std::function<bool(const std::string& path)> addPicture = [](const std::string&) { return false; };
    std::function<void()> showPictureLimit = [] {};
    std::function<void()> listTail = [] {};

    // The frame file names of the whole run.
    const GifFrameNames& names() const { return names_; }
    bool running() const { return worker_.joinable(); }
    // The progress window while an import runs.
    QProgressDialog* progressWindow() const;

public slots:
    void run();
    // Ends a running import after the frame at hand.
    void stop();

signals:
    // The import ended (all frames, the limit, a failure or 取消) and its message, if any, was shown.
    void finished();

private:
    enum class End { Done, Limit, Failed, Stopped };

    void write_frames(std::unique_ptr<GifImport> gif, int room);
    void frame_written(const QString& path, int k, int n);
    void import_ended(End end, const QString& message);

    QWidget* owner_;
    QLabel* progress_;
    std::string tempDir_;
    GifFrameNames names_;  // used by the import's thread while it runs
    std::atomic<bool> stop_{false};
    std::thread worker_;
    QPointer<QProgressDialog> progressWindow_;
};

}  // namespace corvane::ui
