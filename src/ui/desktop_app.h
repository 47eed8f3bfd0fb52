#pragma once
// The desktop program put together: the main window with its commands, the
// picture strip, the music list, the preview, the imports, the information
// window, the keyboard rules, the notification-area icon and the close
// button's behaviour, over one DesktopState.
#include <functional>
#include <memory>

#include <QObject>

#include "ui/desktop_state.h"
#include "ui/main_window.h"

namespace corvane::ui {

class GenerateCommand;
class InfoWindow;
class KeyRules;
class MediaWidgets;
class PictureWidgets;
class ProductImportCommand;
class ProjectCommands;
class RecoveryKeeper;
class StartupServices;
class TrayIcon;
class WindowCommands;

class DesktopApp : public QObject {
    Q_OBJECT
public:
    DesktopApp(DesktopState& state, const ScreenFacts& screen, int chooserRows);
    ~DesktopApp() override;

    MainWindow& window() { return *window_; }
    WindowCommands& commands() { return *commands_; }
    ProjectCommands& project() { return *project_; }
    GenerateCommand& generator() { return *generate_; }
    KeyRules& keys() { return *keys_; }
    TrayIcon& tray() { return *tray_; }
    ProductImportCommand& productImport() { return *productImport_; }
    StartupServices& services() { return *services_; }
    PictureWidgets& pictures() { return *pictures_; }
    MediaWidgets& media() { return *media_; }
    InfoWindow& information() { return *info_; }
    RecoveryKeeper& recovery() { return *recovery_; }
    int chooserRows() const { return chooserRows_; }

    // Shows the window centred on the screen with the start-up pause chosen.
    void show_centred();

    // How the program ends after end_unplanned; end_by_signal unless a test says otherwise.
    std::function<void(int signal)> endProcess;

public slots:
    // The close button: hide to the notification area, or quit.
    void close_requested();
    void restore_window();
    // A stop signal arrived: a running video job is abandoned with what it
    // made, unsaved work goes to the recovery file, the dialog folders are
    // written, the run's temporary folder is removed, and endProcess runs.
    void end_unplanned(int signal);

private:
    void wire_file_dialogs();
    void wire_information();
    void wire_online_services();

    DesktopState& state_;
    int chooserRows_;
    std::unique_ptr<MainWindow> window_;
    WindowCommands* commands_ = nullptr;
    PictureWidgets* pictures_ = nullptr;
    MediaWidgets* media_ = nullptr;
    InfoWindow* info_ = nullptr;
    ProjectCommands* project_ = nullptr;
    GenerateCommand* generate_ = nullptr;
    KeyRules* keys_ = nullptr;
    TrayIcon* tray_ = nullptr;
    ProductImportCommand* productImport_ = nullptr;
    StartupServices* services_ = nullptr;
    RecoveryKeeper* recovery_ = nullptr;
};

// The program's start: preferences, folders, the installation checks, the
// image library's self-test, the main window, the start-up service tasks, and
// `projectPath` opened when given. Returns the exit code.
int run_desktop(int argc, char** argv);

}  // namespace corvane::ui
