/*
 * Connects the main window's project actions to these commands and keeps the window title and the
 * project menu in step with the album state. New, Open, opening a given file and exit all pass
 * through settle_changes first, which asks the save question and lets the command go on only when
 * the user declined or the save succeeded. Every album swap goes through replace_album: reset to a
 * new project, read through a caller-given function under a wait cursor, report warnings, let the
 * views rebuild, then report a failed read. Save falls back to Save as when the project has no
 * path yet.
 */
#include "ui/project_commands.h"

#include <cstdio>

#include <QApplication>
#include <QCursor>

#include "engine/recovery.h"
#include "engine/temporary_pictures.h"
#include "support/files.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/window_commands.h"

namespace corvane::ui {

namespace {

// QString::fromStdString reads the bytes as UTF-8, so engine texts and paths keep their Chinese
// characters.
QString qs(const std::string& text) { return QString::fromStdString(text); }

// Shows the wait cursor while it lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The object is a child of the window and so is deleted with it; the title is set here so it is
// right before any command runs.
ProjectCommands::ProjectCommands(MainWindow& window, DesktopState& state, WindowCommands& commands)
    : QObject(&window), window_(window), state_(state), commands_(commands) {
    const ProjectActions& actions = window.projectActions();
    connect(actions.newProject, &QAction::triggered, this, &ProjectCommands::new_project);
    connect(actions.open, &QAction::triggered, this, &ProjectCommands::open_project);
    connect(actions.save, &QAction::triggered, this, &ProjectCommands::save);
    connect(actions.saveAs, &QAction::triggered, this, &ProjectCommands::save_as);
    // The menu's enabled states are worked out each time the menu opens, rather than being tracked
    // on every album change.
    connect(&window, &MainWindow::project_menu_opening, this, &ProjectCommands::update_project_menu);
    update_window_title();
}

bool ProjectCommands::is_modified() const { return project_is_changed(state_); }

QString ProjectCommands::project_name() const { return qs(state_.project.name); }

QString ProjectCommands::window_title() const { return qs(corvane::window_title(state_)); }

void ProjectCommands::update_window_title() { window_.setWindowTitle(window_title()); }

void ProjectCommands::update_project_menu() {
    const ProjectActions& actions = window_.projectActions();
    const bool hasPictures = !state_.album.pictures.empty();
    // With an empty album both Save and Save as are off; with pictures but nothing changed, only
    // Save as can be on, and only for a project that has a path.
    actions.save->setEnabled(hasPictures && is_modified());
    // A project never saved is saved through "保存", which asks for its name.
    actions.saveAs->setEnabled(hasPictures && !state_.project.path.empty());
}

// An unchanged album passes at once with no question; otherwise restoreWindow runs first so the
// question is not asked from a hidden window.
bool ProjectCommands::settle_changes(bool offerCancel) {
    if (!is_modified()) return true;
    restoreWindow();
    const QString question = QString::fromUtf8(translated(SAVE_CHANGES_QUESTION));
    const Answer answer = offerCancel ? ask_yes_no_cancel(&window_, question)
                                      : ask_yes_no(&window_, question_title(), question);
    if (answer == Answer::Cancel) return false;
    if (answer == Answer::No) return true;
    // The album is replaced or the program ends only once it is safely saved.
    return save();
}

// On failure the error is shown and false goes back to save and settle_changes, which then stop
// the command; the title is recomputed only after a successful write.
bool ProjectCommands::write_project(const std::string& path) {
    if (Status written = project_save_to(state_, path); !written) {
        show_error(&window_, qs(written.message()));
        return false;
    }
    update_window_title();
    return true;
}

bool ProjectCommands::save() {
    if (!state_.project.path.empty()) return write_project(state_.project.path);
    return save_as();
}

bool ProjectCommands::save_as() {
    // Without a save dialog hook, Save as does nothing and returns false, so a "是" to the save
    // question then stops the command.
    if (!askSavePath) return false;
    std::optional<std::string> path = askSavePath();
    if (!path) return false;
    // The dialog appends ".dat" before asking to replace a file; a name that
    // still lacks it (typed past the dialog's filter) gets it here.
    return write_project(project_file_path(*path));
}

// The state is reset first, then the views rebuild from it, then the settings panel and title
// follow the new project.
void ProjectCommands::reset_album() {
    project_new(state_);
    albumReplaced();
    commands_.show_album_settings();
    update_window_title();
}

bool ProjectCommands::new_project() {
    if (!settle_changes(true)) return false;
    reset_album();
    return true;
}

bool ProjectCommands::open_project() {
    if (!settle_changes(true)) return false;
    if (!askOpenPath) return false;
    std::optional<std::string> path = askOpenPath();
    if (!path) return false;
    return load(*path);
}

bool ProjectCommands::open_project_file(const std::string& path) {
    if (!settle_changes(true)) return false;
    return load(path);
}

bool ProjectCommands::load(const std::string& path) {
    // The lambda holds `path` by reference; that is valid because replace_album calls it before
    // returning.
    return replace_album(path, [this, &path](OpenReport& report) {
        return project_open(state_, path, report, Admission::Recognised);
    });
}

bool ProjectCommands::replace_album(const std::string& path, const std::function<Status(OpenReport&)>& open) {
    // The previous album is gone before reading starts, so a failed read leaves whatever the open
    // function put into the freshly reset state.
    reset_album();
    OpenReport report;
    Status read;
    {
        // The scope keeps the wait cursor to the read alone, so it is normal again before any
        // message box below.
        WaitCursor wait;
        // The strip makes the icons itself once the album is replaced.
        read = open(report);
    }
    std::string leftOut;
    for (const ProjectWarning& warning : report.warnings) {
        if (warning.kind == ProjectWarning::Kind::PictureSkipped) reportProblem(qs(warning.message));
        // Each skipped picture gets its own line, but only the subject of the last over-limit
        // warning is kept, and it is shown once.
        if (warning.kind == ProjectWarning::Kind::PicturesOverLimit) leftOut = warning.subject;
    }
    // The views rebuild even when the read failed, so they match what the state now holds.
    albumReplaced();
    commands_.show_album_settings();
    if (!leftOut.empty())
        show_warning(&window_, qs(pictures_left_out_text(leftOut)));
    if (!read) {
        // The message names the file: the user may have several with one name.
        show_message(&window_, {notice_title(), qs(read.message()) + QStringLiteral("\n\n") + qs(path),
                                QMessageBox::Critical, QMessageBox::Ok});
        return false;
    }
    update_window_title();
    return true;
}

// The recovery files are asked about one by one; any answer but "是" removes that file and moves to
// the next. With no files, or all refused, the result is false; after a "是" the result is whether
// the restore read succeeded.
bool ProjectCommands::offer_recoveries() {
    for (const std::string& found : find_recoveries(recovery_folder(state_.paths))) {
        restoreWindow();
        if (ask_yes_no(&window_, question_title(), QString::fromUtf8(translated(RECOVERY_QUESTION))) != Answer::Yes) {
            discard_recovery(found);
            continue;
        }
        // Any further ones stay for a later start: the window holds one album.
        return replace_album(found, [this, &found](OpenReport& report) {
            return restore_recovery(state_, found, report);
        });
    }
    return false;
}

void ProjectCommands::write_dialog_folders() {
    // With no preferences file known, the folders are not kept.
    if (state_.paths.preferencesFile.empty()) return;
    // The program is ending and has no window left to show it: a failed write goes to the log.
    Status written = write_folder_preferences(state_.paths.preferencesFile, state_.preferences.folders);
    if (!written) std::fprintf(stderr, "corvane: %s: %s\n",
                                QCoreApplication::translate("WindowCommands", PREFERENCES_NOT_SAVED).toLocal8Bit().constData(),
                                written.message().c_str());
}

// The save question comes first so a cancel leaves everything as it was; the window is hidden
// before the slower clean-up, and exit_confirmed is said only after the folders are written and
// the temporary pictures removed.
bool ProjectCommands::exit_application() {
    if (!settle_changes(true)) return false;
    window_.hide();
    write_dialog_folders();
    if (folder_exists(state_.paths.tempDir)) remove_picture_files(state_.paths.tempDir);
    emit exit_confirmed();
    return true;
}

}  // namespace corvane::ui
