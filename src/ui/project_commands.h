#pragma once
// The project commands: New, Open, Save, Save as, the save question before
// the album is replaced or the program ends, the window title, and the exit
// sequence. A "是" to the save question goes on only once the save worked.
#include <functional>
#include <optional>
#include <string>

#include <QObject>

#include "ui/desktop_state.h"

namespace corvane::ui {

class MainWindow;
class WindowCommands;

class ProjectCommands : public QObject {
    Q_OBJECT
public:
    ProjectCommands(MainWindow& window, DesktopState& state, WindowCommands& commands);

    // The file dialogs; none when cancelled. The save dialog's name already
    // ends in ".dat" when the dialog asks whether to replace a file.
    std::function<std::optional<std::string>()> askOpenPath;
    std::function<std::optional<std::string>()> askSavePath;
    // The album's pictures and music changed wholesale (New, Open): the strip
    // and the music list rebuild themselves.
    std::function<void()> albumReplaced = [] {};
    // A line for the information window (a picture or music file left out).
    std::function<void(const QString&)> reportProblem = [](const QString&) {};
    // Brings back a window hidden in the notification area before a question.
    std::function<void()> restoreWindow = [] {};

    // Whether the album holds work that is not in its project file.
    bool is_modified() const;
    QString project_name() const;
    QString window_title() const;

public slots:
    bool new_project();
    bool open_project();
    // Opens the project at `path` (after the save question), as the command
    // line asks at start.
    bool open_project_file(const std::string& path);
    // At start: for each recovery file of an ended program, asks (in "询问")
    // whether to restore it. "是" makes it the album, unsaved and untitled;
    // "否" removes the file. True when an album was restored.
    bool offer_recoveries();
    bool save();
    bool save_as();
    // Asks to save a changed project, writes the dialog folders, deletes the
    // pictures of the temporary folder and says exit_confirmed; false when
    // the user cancelled.
    bool exit_application();
    // Keeps the file dialogs' last folders in the preferences for the next start.
    void write_dialog_folders();
    void update_project_menu();
    void update_window_title();

signals:
    void exit_confirmed();

private:
    // The save question; true when the command may go on.
    bool settle_changes(bool offerCancel);
    bool write_project(const std::string& path);
    void reset_album();
    bool load(const std::string& path);
    // The album replaced by what `open` reads, its warnings and failure shown
    // (the failure naming `path`).
    bool replace_album(const std::string& path, const std::function<Status(OpenReport&)>& open);

    MainWindow& window_;
    DesktopState& state_;
    WindowCommands& commands_;
};

}  // namespace corvane::ui
