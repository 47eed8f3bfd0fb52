/*
 * Puts the desktop program together over one DesktopState. The constructor makes the main window
 * and the command objects, then connects them through signals and the std::function hooks each one
 * exposes. The information window gathers problem reports, and the recovery keeper is told when to
 * keep or discard work. run_desktop is the start-up sequence: language, session, image library
 * test, window, services and then the project named on the command line. A stop signal is handled
 * by a small early handler until the window exists, and by end_unplanned after that.
 */
#include "ui/desktop_app.h"

#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "engine/installation_check.h"
#include "support/system_info.h"
#include "ui/desktop_language.h"
#include "ui/file_dialogs.h"
#include "ui/generate_command.h"
#include "ui/info_window.h"
#include "ui/key_rules.h"
#include "ui/media_widgets.h"
#include "ui/message_box.h"
#include "ui/picture_list_commands.h"
#include "ui/picture_widgets.h"
#include "ui/preview_window.h"
#include "ui/product_import_command.h"
#include "ui/project_commands.h"
#include "ui/startup.h"
#include "ui/startup_services.h"
#include "ui/tray_icon.h"
#include "ui/unplanned_exit.h"
#include "ui/window_commands.h"
#include "ui/window_groups.h"

namespace corvane::ui {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// No path when the dialog was cancelled; otherwise the chosen name converted with toStdString.
std::optional<std::string> path_of(const std::optional<QString>& chosen) {
    if (!chosen) return std::nullopt;
    return chosen->toStdString();
}

}  // namespace

// The order matters because later objects take earlier ones. project_ needs *commands_, pictures_
// needs commands_ and generate_, and media_ needs pictures_->list(). commands_ fills the lists
// before the picture and media widgets are built.
DesktopApp::DesktopApp(DesktopState& state, const ScreenFacts& screen, int chooserRows)
    : state_(state), chooserRows_(chooserRows), window_(std::make_unique<MainWindow>(screen)) {
    MainWindow& window = *window_;
    commands_ = new WindowCommands(window, state);
    project_ = new ProjectCommands(window, state, *commands_);
    generate_ = new GenerateCommand(window, state);
    keys_ = new KeyRules(&window);
    tray_ = new TrayIcon(this);
    commands_->fill_lists();
    pictures_ = new PictureWidgets(window, state, *commands_, *generate_, chooserRows);
    pictures_->wire_keys(*keys_);
    media_ = new MediaWidgets(window, state, *commands_, *pictures_->list(), *generate_, processor_count());
    info_ = new InfoWindow(&window);
    // After the project replaces the album, the picture list and the media widgets both redraw
    // from it.
    project_->albumReplaced = [this] {
        pictures_->list()->show_album();
        media_->show_album();
    };
    wire_file_dialogs();
    wire_information();
    wire_online_services();

    connect(&window, &MainWindow::close_requested, this, &DesktopApp::close_requested);
    connect(tray_, &TrayIcon::show_window_requested, this, &DesktopApp::restore_window);
    connect(tray_, &TrayIcon::quit_requested, project_, &ProjectCommands::exit_application);
    // Only a hidden window is brought back, so a visible one keeps its current state.
    project_->restoreWindow = [this] {
        if (window_->isHidden()) restore_window();
    };
    recovery_ = new RecoveryKeeper(state, this);
    endProcess = [](int signal) { end_by_signal(signal); };
    // The user's own exit: nothing is left to recover.
    connect(project_, &ProjectCommands::exit_confirmed, recovery_, &RecoveryKeeper::discard);
    // Qt calls the slots in connection order, so the recovery file is discarded before the event
    // loop is told to exit.
    connect(project_, &ProjectCommands::exit_confirmed, this, [] { QApplication::exit(0); });
#if QT_CONFIG(sessionmanager)
    // The desktop session is ending: the work is kept before the session ends the program.
    connect(qApp, &QGuiApplication::commitDataRequest, recovery_, &RecoveryKeeper::keep_now);
#endif

    BgsoundGroup* music = window.bgsoundGroup();
    // These hooks answer the key rules' questions at key-press time from the live widgets.
    keys_->isMusicList = [music](const QWidget* widget) { return widget == music->list; };
    keys_->musicRowSelected = [music] { return !music->list->selectedItems().isEmpty(); };
    keys_->keepsFocusAway = [&window](const QWidget* widget) {
        return widget == window.client() || widget == window.outputGroup()->panel();
    };
    // The key rules' remove-music request clicks the music group's remove button, so it takes the
    // button's own path.
    connect(keys_, &KeyRules::remove_music, music->remove, &QPushButton::click);
    connect(keys_, &KeyRules::preview_animation, commands_, &WindowCommands::open_animation_page);
}

// window_ is destroyed after this body, so media_ goes first. It is set to null so that the
// start-up services' busy check, which tests media_, no longer reaches it.
DesktopApp::~DesktopApp() {
    // The preview's threads use the music list and the album: they end first.
    delete media_;
    media_ = nullptr;
}

void DesktopApp::wire_file_dialogs() {
    DialogFolders& folders = state_.preferences.folders;
    MainWindow* window = window_.get();
    // Each dialog starts in the folder DialogFolders remembers for its kind of file. The folders
    // are held by reference into the preferences.
    project_->askOpenPath = [window, &folders] {
        return path_of(choose_file_to_open(window, tr("打开项目"), {tr("项目文件 (*.dat)")},
                                           folders.projectDir));
    };
    project_->askSavePath = [window, &folders] {
        return path_of(choose_file_to_save(window, tr("项目保存到"), {tr("项目文件 (*.dat)")},
                                           QStringLiteral("dat"), QString(), folders.projectDir));
    };
    generate_->askVideoPath = [window, &folders](const QString& proposed) {
        return path_of(choose_file_to_save(window, tr("视频保存到"), {tr("mp4视频 (*.mp4)")},
                                           QStringLiteral("mp4"), proposed, folders.videoDir));
    };
    commands_->askLogoFile = [window, &folders] {
        return path_of(choose_file_to_open(window, tr("选择图片"),
                                           {tr("PNG图片 (*.PNG *.png)"),
                                            tr("JPG图片 (*.JPG *.jpg *.jpeg *.JPEG)")},
                                           folders.logoDir));
    };
}

// Every problem source, whether signal or hook, ends up appended to the one information window.
void DesktopApp::wire_information() {
    connect(keys_, &KeyRules::toggle_information_window, info_, &InfoWindow::toggle);
    connect(pictures_->list(), &PictureListCommands::picture_failed, info_, &InfoWindow::append);
    connect(generate_, &GenerateCommand::picture_failed, info_, &InfoWindow::append);
    project_->reportProblem = [this](const QString& text) { info_->append(text); };
    media_->preview()->reportProblem = [this](const QString& text) { info_->append(text); };
    connect(commands_, &WindowCommands::problem_found, info_, &InfoWindow::append);
}

void DesktopApp::wire_online_services() {
    MainWindow* window = window_.get();
    DesktopState& state = state_;
    ProductImportHooks import;
    import.settings = [&state]() -> const ProductImportSettings& { return state.services.productImport; };
    import.serviceBaseUrl = [&state] { return state.preferences.serviceBaseUrl; };
    import.sid = [&state] { return state.preferences.sid; };
    import.tempDir = [&state] { return state.paths.tempDir; };
    PictureListCommands* list = pictures_->list();
    import.freePlaces = [list] { return MAX_PICTURES - list->pictures_with_waiting(); };
    // A picture that then cannot be read is reported by the list in the information window.
    import.addPicture = [list](const std::string& path, const std::string& source,
                               std::function<void(bool joined)> settled) {
        list->add_imported_picture(QString::fromStdString(path), false, QString::fromStdString(source),
                                   std::move(settled));
    };
    import.setStatus = [window](const QString& text) { window->set_status(StatusPart::Message, text); };
    import.information = [this](const QString& text) { info_->append(text); };
    import.showPictureLimit = [list] { list->show_picture_limit(); };
    productImport_ = new ProductImportCommand(window, std::move(import));
    connect(window->tools().loadProduct, &QAction::triggered, productImport_, &ProductImportCommand::run);

    StartupServiceHooks startup;
    // Busy while a video is generated, while the preview works, or while the window is disabled.
    // The media_ null test covers the destructor.
    startup.busy = [this, window] { return generate_->running() || (media_ && media_->previewBusy()) || !window->isEnabled(); };
    // The album's own margins are handed out by reference. After the services change them,
    // marginsChanged refreshes the strip's badges.
    startup.currentMargins = [&state]() -> std::array<float, 5>& { return state.album.settings.captionMargins; };
    startup.marginsChanged = [this] { commands_->strip.refreshBadges(); };
    startup.hideProductImport = [window] { window->tools().loadProduct->setVisible(false); };
    startup.openPage = [this](const std::string& address) { commands_->open_page(address); };
    startup.exitWithSaveQuestion = [this] { project_->exit_application(); };
    services_ = new StartupServices(window, state.services, state.preferences.serviceBaseUrl, state.preferences.sid,
                                    std::move(startup));
}

void DesktopApp::show_centred() {
    // adjustSize first, so the frame size used for centring is final.
    window_->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars. With x 0, width 1920 and a frame 1000 wide, the
        // left edge is 460. Without a primary screen the window opens where Qt puts it.
        const QRect available = screen->availableGeometry();
        const QSize frame = window_->frameGeometry().size();
        window_->move(available.x() + (available.width() - frame.width()) / 2,
                      available.y() + (available.height() - frame.height()) / 2);
    }
    window_->show();
}

void DesktopApp::close_requested() {
    // A zero setting makes the close button take the same exit as the tray's quit.
    if (state_.preferences.closeButtonHides == 0) {
        project_->exit_application();
        return;
    }
    if (TrayIcon::available()) {
        window_->hide();
        tray_->show();
    } else {
        // Without a notification area a hidden window could not be found
        // again: the window goes to the task bar instead.
        window_->showMinimized();
    }
}

// The steps run in this order, with the run folder removed and endProcess called last. endProcess
// is given the signal number.
void DesktopApp::end_unplanned(int signal) {
    generate_->abandon();
    recovery_->keep_now();
    project_->write_dialog_folders();
    remove_run_folder(state_);
    endProcess(signal);
}

void DesktopApp::restore_window() {
    // The tray icon is hidden, then the window is shown normal, raised and activated so it comes
    // in front.
    tray_->hide();
    window_->showNormal();
    window_->raise();
    window_->activateWindow();
}

int run_desktop(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CorvaneAlbum"));
    // The chooser row count depends on the screen height and is worked out once here.
    const int chooserRows = animation_chooser_rows(screen_height());

    // The locale's language until the preferences are read, for a failure to read them.
    const Language localeLanguage = language_of_locale();
    install_language(localeLanguage);
    DesktopState state;
    // From here on a stop signal is handled on this thread; until the window
    // exists there is nothing to keep but the run's temporary folder.
    TerminationSignals termination;
    // This early handler only removes the run folder and ends the process.
    QMetaObject::Connection beforeTheWindow =
        QObject::connect(&termination, &TerminationSignals::received, [&state](int signal) {
        remove_run_folder(state);
        end_by_signal(signal);
    });
    // A failed session shows its message, then tries the Unzip service page when its address is
    // known. An open failure goes to stderr because no window exists. The exit code is -1.
    if (Status opened = open_session(user_session_setup(), state); !opened) {
        show_message(nullptr, {notice_title(), qs(opened.message()), QMessageBox::Critical, QMessageBox::Ok});
        const std::string page = service_page_address(state.preferences.serviceBaseUrl, ServicePage::Unzip);
        if (!page.empty()) {
            if (Status shown = open_web_page(page); !shown)
                std::fprintf(stderr, "corvane: %s: %s: %s\n",
                             QCoreApplication::translate("WindowCommands", PAGE_NOT_OPENED).toLocal8Bit().constData(),
                             page.c_str(), shown.message().c_str());
        }
        return -1;
    }
    const Language language = chosen_language(state.preferences.uiLanguage);
    // The catalogues are replaced only when the chosen language differs from the locale's.
    if (language != localeLanguage) install_language(language);
    QApplication::setFont(interface_font(language));
    // images stays in scope until exec returns; a failed self-test exits with code 1.
    Result<RunningImageLibrary> images = start_tested_image_library();
    if (!images) {
        show_warning(nullptr, qs(images.message()));
        return 1;
    }

    DesktopApp desktop(state, screen_facts(), chooserRows);
    // The early handler is disconnected before end_unplanned is connected, so a signal runs only
    // one of them.
    QObject::disconnect(beforeTheWindow);
    QObject::connect(&termination, &TerminationSignals::received, &desktop, &DesktopApp::end_unplanned);
    desktop.show_centred();
    desktop.commands().pause_chosen(state.album.settings.pauseIndex);
    desktop.project().offer_recoveries();

    // The start-up service tasks begin only after the window is shown and any recoveries are
    // offered.
    desktop.services().start(state.preferences.folders.musicDir);

    // The path's own bytes: a folder named in another encoding than UTF-8 still opens.
    // (The application has taken its own options out of argv by now.)
    if (argc > 1) desktop.project().open_project_file(argv[1]);
    // The exit code is whatever QApplication::exit gave, 0 for the user's own exit.
    return QApplication::exec();
}

}  // namespace corvane::ui
