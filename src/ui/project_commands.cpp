#include "ui/project_commands.h"

#include <QApplication>
#include <QCursor>

#include "engine/desktop_project.h"
#include "engine/temporary_pictures.h"
#include "support/files.h"
#include "support/text.h"
#include "support/version.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/window_commands.h"

namespace corvane::ui {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Shows the wait cursor while it lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

ProjectCommands::ProjectCommands(MainWindow& window, DesktopState& state, WindowCommands& commands)
    : QObject(&window), window_(window), state_(state), commands_(commands) {
    const ProjectActions& actions = window.projectActions();
    connect(actions.newProject, &QAction::triggered, this, &ProjectCommands::new_project);
    connect(actions.open, &QAction::triggered, this, &ProjectCommands::open_project);
    connect(actions.save, &QAction::triggered, this, &ProjectCommands::save);
    connect(actions.saveAs, &QAction::triggered, this, &ProjectCommands::save_as);
    connect(&window, &MainWindow::project_menu_opening, this, &ProjectCommands::update_project_menu);
    update_window_title();
}

bool ProjectCommands::is_modified() const {
    // Pictures of the temporary folder count like any other: saving keeps them.
    return project_is_modified(state_.album, state_.projectPath, std::string());
}

QString ProjectCommands::project_name() const {
    if (state_.projectPath.empty()) return QString::fromUtf8(NEW_PROJECT_NAME);
    return qs(std::string(file_name_part(state_.projectPath)));
}

QString ProjectCommands::window_title() const {
    return QStringLiteral("%1 V%2 - %3")
        .arg(QString::fromUtf8(PRODUCT_NAME), QString::fromUtf8(program_version()), project_name());
}

void ProjectCommands::update_window_title() { window_.setWindowTitle(window_title()); }

void ProjectCommands::update_project_menu() {
    const ProjectActions& actions = window_.projectActions();
    const bool hasPictures = !state_.album.pictures.empty();
    actions.save->setEnabled(hasPictures && is_modified());
    // A project never saved is saved through "保存", which asks for its name.
    actions.saveAs->setEnabled(hasPictures && !state_.projectPath.empty());
}

bool ProjectCommands::settle_changes(bool offerCancel) {
    if (!is_modified()) return true;
    restoreWindow();
    const QString question = QString::fromUtf8(SAVE_QUESTION);
    const Answer answer = offerCancel ? ask_yes_no_cancel(&window_, question)
                                      : ask_yes_no(&window_, QStringLiteral("询问"), question);
    if (answer == Answer::Cancel) return false;
    if (answer == Answer::No) return true;
    // The album is replaced or the program ends only once it is safely saved.
    return save();
}

bool ProjectCommands::write_project(const std::string& path) {
    // Pictures of the temporary folder go with the project before it refers to them.
    if (Status kept = keep_temporary_pictures(state_.album, path, state_.tempDir); !kept) {
        show_error(&window_, qs(PROJECT_WRITE_FAILED) + QStringLiteral("\n\n") + qs(kept.message()));
        return false;
    }
    if (Status written = project_write(state_.album, path); !written) {
        show_error(&window_, qs(written.message()));
        return false;
    }
    state_.projectPath = path;
    update_window_title();
    return true;
}

bool ProjectCommands::save() {
    if (!state_.projectPath.empty()) return write_project(state_.projectPath);
    return save_as();
}

bool ProjectCommands::save_as() {
    if (!askSavePath) return false;
    std::optional<std::string> path = askSavePath();
    if (!path) return false;
    // The dialog appends ".dat" before asking to replace a file; a name that
    // still lacks it (typed past the dialog's filter) gets it here.
    std::string target = *path;
    if (!ends_with_ignore_case(target, ".dat")) target += ".dat";
    return write_project(target);
}

void ProjectCommands::reset_album() {
    reset_to_new_project(state_.album);
    state_.projectPath.clear();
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
    reset_album();
    ProjectOpening opening;
    Status read;
    {
        WaitCursor wait;
        read = corvane::open_project_file(path, state_.album, state_.videoSizes, state_.fonts, opening);
    }
    for (const ProjectWarning& warning : opening.warnings)
        if (warning.kind == ProjectWarning::Kind::PictureSkipped) reportProblem(qs(warning.message));
    albumReplaced();
    commands_.show_album_settings();
    if (opening.leftOut > 0)
        show_warning(&window_, QStringLiteral("最多可以添加 %1 张图片\n\n项目中其余的 %2 张图片没有加载。")
                                   .arg(MAX_PICTURES)
                                   .arg(opening.leftOut));
    if (!read) {
        show_message(&window_, {QStringLiteral("提示"), qs(read.message()), QMessageBox::Critical, QMessageBox::Ok});
        return false;
    }
    state_.projectPath = path;
    update_window_title();
    return true;
}

bool ProjectCommands::exit_application() {
    if (!settle_changes(true)) return false;
    window_.hide();
    if (!state_.preferencesFile.empty())
        (void)write_folder_preferences(state_.preferencesFile, state_.preferences.folders);
    if (folder_exists(state_.tempDir)) remove_picture_files(state_.tempDir);
    emit exit_confirmed();
    return true;
}

}  // namespace corvane::ui
