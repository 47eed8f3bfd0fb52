#pragma once
// The music list, the preview and the GIF import, put into the main window:
// the music group's list and buttons, the toolbar's "视频预览" and "导入动画",
// the music check before a video, and the imported frames entering the album
// through the picture list's door.
#include <QObject>

namespace corvane::ui {

class GenerateCommand;
class GifImportCommand;
class MainWindow;
class MusicListView;
class PictureListCommands;
class PreviewCommand;
class WindowCommands;
struct DesktopState;

class MediaWidgets : public QObject {
    Q_OBJECT
public:
    // `processors` chooses the preview's start and refill waits.
    MediaWidgets(MainWindow& window, DesktopState& state, WindowCommands& commands, PictureListCommands& list,
                 GenerateCommand& generate, int processors);
    // Ends a running preview and waits for its threads while the music list they use still exists.
    ~MediaWidgets() override;

    MusicListView* music() const { return music_; }
    PreviewCommand* preview() const { return preview_; }
    GifImportCommand* gifImport() const { return gifImport_; }
    // From the start of a preview until both of its threads have ended.
    bool previewBusy() const;
    // The album was replaced (New, Open): the music rows follow it.
    void show_album();

private:
    void wire_music(DesktopState& state, WindowCommands& commands, GenerateCommand& generate);
    void wire_preview(MainWindow& window);
    void wire_gif_import(MainWindow& window, DesktopState& state, PictureListCommands& list);

    MusicListView* music_;
    PreviewCommand* preview_;
    GifImportCommand* gifImport_;
};

}  // namespace corvane::ui
