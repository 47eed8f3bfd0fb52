#pragma once
// The "导入动画" command: choose an animated GIF and add each of its frames to
// the album as a picture without an animation. The window stays responsive
// while a long animation is imported frame by frame.
#include <functional>
#include <string>

#include <QObject>
#include <QString>

#include "engine/gif_import.h"

class QLabel;
class QWidget;

namespace corvane::ui {

class GifImportCommand : public QObject {
    Q_OBJECT
public:
    // `progress` is the status bar part that shows the import's progress.
    GifImportCommand(QWidget* owner, QLabel* progress, std::string tempDir);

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

public slots:
    void run();

private:
    QWidget* owner_;
    QLabel* progress_;
    std::string tempDir_;
    GifFrameNames names_;
};

}  // namespace corvane::ui
