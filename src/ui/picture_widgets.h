#pragma once
// The picture strip with its list commands and context menu, the three
// settings dialogs and the progress window, put into the main window and
// connected to its toolbar, its keys, its setting commands and the generate
// command.

#include <QObject>

namespace corvane::ui {

class CaptionMarginDialog;
class CustomSizeDialog;
class GenerateCommand;
class KeyRules;
class LoopPlayDialog;
class PictureContextMenu;
class MainWindow;
class PictureListCommands;
class PictureStrip;
class ProgressWindow;
class WindowCommands;
struct DesktopState;

class PictureWidgets : public QObject {
    Q_OBJECT
public:
    // `chooserRows`: the rows the in-place animation chooser shows when dropped.
    PictureWidgets(MainWindow& window, DesktopState& state, WindowCommands& commands, GenerateCommand& generate,
                   int chooserRows);

    // The keys that act on the strip: Ctrl+A, Delete, Ctrl+D, Ctrl+Left and Ctrl+Right.
    void wire_keys(KeyRules& keys);

    PictureStrip* strip() const { return strip_; }
    // Per-file failures of adding (for the information window) come from its picture_failed.
    PictureListCommands* list() const { return list_; }
    ProgressWindow* progress() const { return progress_; }
    PictureContextMenu* contextMenu() const { return contextMenu_; }
    CaptionMarginDialog* marginDialog() const { return margins_; }

public slots:
    // A right click on the strip: the context menu with the entries the list allows.
    void show_context_menu(const QPoint& globalPos);

private:
    void wire_toolbar();
    void wire_window_commands();
    void wire_generate();

    MainWindow& window_;
    DesktopState& state_;
    WindowCommands& commands_;
    GenerateCommand& generate_;
    PictureStrip* strip_;
    PictureListCommands* list_;
    CustomSizeDialog* customSize_;
    LoopPlayDialog* loopPlay_;
    CaptionMarginDialog* margins_;
    ProgressWindow* progress_;
    PictureContextMenu* contextMenu_;
};

}  // namespace corvane::ui
