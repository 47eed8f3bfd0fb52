/*
 * Creates the music list view, the preview command and the GIF import command, then fills their
 * hooks from the window, the shared desktop state and the other commands. The wiring runs after
 * all three exist, since the preview is built on the music view. Folder preferences are copied
 * into the commands when wired and written back after each music change or import.
 */
#include "ui/media_widgets.h"

#include <QAction>
#include <QComboBox>

#include "ui/desktop_state.h"
#include "ui/generate_command.h"
#include "ui/gif_import.h"
#include "ui/main_window.h"
#include "ui/music_list.h"
#include "ui/picture_list_commands.h"
#include "ui/preview_window.h"
#include "ui/window_commands.h"
#include "ui/window_groups.h"

namespace corvane::ui {

MediaWidgets::MediaWidgets(MainWindow& window, DesktopState& state, WindowCommands& commands,
                           PictureListCommands& list, GenerateCommand& generate, int processors)
    : QObject(&window) {
    music_ = new MusicListView(*window.bgsoundGroup(), state.album);
    preview_ = new PreviewCommand(&window, state.album, state.fonts, *music_, processors);
    gifImport_ = new GifImportCommand(&window, window.statusPart(StatusPart::Message), state.paths.tempDir);
    wire_music(state, commands, generate);
    wire_preview(window);
    wire_gif_import(window, state, list);
}

// music_ is not deleted here; its QObject parent is the music group.
MediaWidgets::~MediaWidgets() { delete preview_; }

bool MediaWidgets::previewBusy() const { return preview_->busy(); }

void MediaWidgets::show_album() { music_->reload(); }

void MediaWidgets::wire_music(DesktopState& state, WindowCommands& commands, GenerateCommand& generate) {
    music_->musicDir = QString::fromStdString(state.preferences.folders.musicDir);
    // Each change writes the folder last used back into the preferences before the lengths are
    // refreshed.
    connect(music_, &MusicListView::music_changed, &commands, [this, &state, &commands] {
        state.preferences.folders.musicDir = music_->musicDir.toStdString();
        commands.refresh_audio_length();
        // The pause fit and the video length follow the music now listed.
        commands.music_switch_toggled();
    });
    // When generating refuses a music row, the list selects that row and puts the focus on its add
    // button.
    generate.selectMusicRow = [this](int row) { music_->show_refused_row(row); };
}

void MediaWidgets::wire_preview(MainWindow& window) {
    QAction* previewAction = window.tools().preview;
    preview_->enablePreviewCommand = [previewAction](bool enable) { previewAction->setEnabled(enable); };
    // The window is this object's QObject parent, so the reference captured here outlives the
    // hook.
    preview_->focusVideoSizeList = [&window] { window.outputGroup()->size->setFocus(); };
    connect(previewAction, &QAction::triggered, preview_, &PreviewCommand::start);
}

void MediaWidgets::wire_gif_import(MainWindow& window, DesktopState& state, PictureListCommands& list) {
    gifImport_->importDir = QString::fromStdString(state.preferences.folders.importDir);
    // Frames still on their way into the album count, so no frame file is made past the limit.
    gifImport_->pictureCount = [&list] { return list.pictures_with_waiting(); };
    gifImport_->addPicture = [&list](const std::string& path) {
        list.add_imported_picture(QString::fromStdString(path), true);
        return true;
    };
    gifImport_->showPictureLimit = [&list] { list.show_picture_limit(); };
    // The list runs its own tail once the frames' icons are made.
    gifImport_->listTail = [] {};
    connect(window.tools().importGif, &QAction::triggered, gifImport_, [this, &state] {
        gifImport_->run();
        // Read back after run(), so a folder chosen during the import is kept in the preferences.
        state.preferences.folders.importDir = gifImport_->importDir.toStdString();
    });
}

}  // namespace corvane::ui
