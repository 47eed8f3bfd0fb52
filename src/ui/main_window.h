#pragma once
// The main window: the toolbar, the picture strip's place, the caption, logo,
// music and output groups and the status bar at their fixed places, the two
// toolbar menus and the notification-area icon. It turns user actions into
// commands and command results into widget changes.
#include <array>

#include <QMainWindow>

class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace corvane::ui {

class BgsoundGroup;
class CaptionGroup;
class LogoGroup;
class OutputGroup;

// Client area of the main window without the status bar; the height grows by
// twice the music list's extra height.
inline constexpr int CLIENT_WIDTH = 924;
inline constexpr int CLIENT_BASE_HEIGHT = 586;
// Place of the picture strip; its height is 173 plus a scroll bar's height.
inline constexpr QPoint PICTURE_STRIP_POS{1, 62};
inline constexpr int PICTURE_STRIP_WIDTH = 916;

// What the window's layout depends on: the screen's dots per inch and the
// height of a horizontal scroll bar.
struct ScreenFacts {
    int dpi = 96;
    int scrollBarHeight = 17;
};

// The toolbar's commands, in toolbar order.
struct ToolActions {
    QAction* project = nullptr;  // opens the project menu
    QAction* addPictures = nullptr;
    QAction* loadProduct = nullptr;
    QAction* removePictures = nullptr;
    QAction* importGif = nullptr;
    QAction* moveLeft = nullptr;
    QAction* moveRight = nullptr;
    QAction* preview = nullptr;
    QAction* generate = nullptr;
    QAction* shortcut = nullptr;
    QAction* website = nullptr;
    QAction* about = nullptr;
    QAction* settings = nullptr;  // opens the settings menu
};

// The project menu's commands.
struct ProjectActions {
    QAction* newProject = nullptr;
    QAction* open = nullptr;
    QAction* save = nullptr;
    QAction* saveAs = nullptr;
};

// The status bar's parts, left to right.
enum class StatusPart { PictureCount, Message, MusicLength, VideoLength };
inline constexpr int STATUS_PART_COUNT = 4;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const ScreenFacts& screen = {}, QWidget* parent = nullptr);

    // The fixed panel every control is placed on, in client coordinates.
    QWidget* client() const { return client_; }
    QToolBar* toolbar() const { return toolbar_; }
    const ToolActions& tools() const { return tools_; }
    const ProjectActions& projectActions() const { return projectActions_; }
    QMenu* projectMenu() const { return projectMenu_; }
    QMenu* settingsMenu() const { return settingsMenu_; }
    CaptionGroup* captionGroup() const { return caption_; }
    LogoGroup* logoGroup() const { return logo_; }
    BgsoundGroup* bgsoundGroup() const { return bgsound_; }
    OutputGroup* outputGroup() const { return output_; }
    QLabel* statusPart(StatusPart part) const { return statusParts_[static_cast<std::size_t>(part)]; }
    QWidget* statusRow() const { return statusRow_; }
    void set_status(StatusPart part, const QString& text);

    // Places the picture strip at its fixed place; the window owns it from then on.
    void set_picture_strip(QWidget* strip);
    QWidget* pictureStrip() const { return strip_; }
    QRect picture_strip_place() const;
    int musicExtraHeight() const { return musicExtra_; }

signals:
    // Emitted just before a toolbar menu opens, so its entries can be set.
    void project_menu_opening();
    void settings_menu_opening();
    // The close button was pressed; the window stays until someone acts.
    void close_requested();
    // Picture files were dropped on the window.
    void files_dropped(const QStringList& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build_toolbar();
    void build_groups();
    void build_status_bar();

    ScreenFacts screen_;
    int musicExtra_ = 0;
    QWidget* client_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    ToolActions tools_;
    ProjectActions projectActions_;
    QMenu* projectMenu_ = nullptr;
    QMenu* settingsMenu_ = nullptr;
    QWidget* strip_ = nullptr;
    CaptionGroup* caption_ = nullptr;
    LogoGroup* logo_ = nullptr;
    BgsoundGroup* bgsound_ = nullptr;
    OutputGroup* output_ = nullptr;
    QWidget* statusRow_ = nullptr;
    std::array<QLabel*, STATUS_PART_COUNT> statusParts_{};
};

}  // namespace corvane::ui
