#pragma once
// The main window's setting commands: the caption, logo, music and output
// groups, the settings menu, the help and about boxes, the web pages and the
// desktop shortcut. Each handler writes its setting into the album at once
// and refreshes what depends on it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>

class QMenu;

#include "engine/project.h"
#include "ui/desktop_state.h"

namespace corvane::ui {

class MainWindow;

// Texts of the boxes and messages of these commands.
inline constexpr const char* NO_CAPTION_FONT_QUESTION = QT_TRANSLATE_NOOP("WindowCommands",
    "在您的电脑中没有找到必需的 [黑体] 和 [楷体] 字体，目前无法在视频中添加文字。\n\n是否要下载该字体？");
inline constexpr const char* CAPTION_HELP = QT_TRANSLATE_NOOP("WindowCommands",
    "文字的字体、字号、颜色是统一设置的，可以设置每一张图片文字显示的位置和内容，也可以在图片上点右键选择自动设"
    "置文字的位置。\n\n在加文字的情况下，图片停顿时间最好大于1.3秒。");
inline constexpr const char* LOGO_HELP = QT_TRANSLATE_NOOP("WindowCommands",
    "PNG、JPG格式的图片都可以做为图标，但是建议您使用 [透明背景的PNG图片] 做图标。\n\n\n注意：图标的尺寸不能大于视频"
    "的尺寸。");
inline constexpr const char* NO_SERVICE_ADDRESS =
    QT_TRANSLATE_NOOP("WindowCommands", "此安装版本没有设置网站地址，无法打开该网页。");
inline constexpr const char* NO_TRAY_TIP =
    QT_TRANSLATE_NOOP("WindowCommands", "桌面上没有系统托盘，窗口无法隐藏到系统托盘中。");

// What the commands need from the picture strip; set once the strip exists.
struct StripAccess {
    // The single selected picture, else the focused one, else none.
    std::function<std::optional<int>()> currentPicture = [] { return std::nullopt; };
    std::function<std::vector<int>()> selectedPictures = [] { return std::vector<int>{}; };
    // The caption badges follow the album's captions again.
    std::function<void()> refreshBadges = [] {};
};

// Heads of the reports of failures that need no box: each is followed by
// ":" and what failed, in the information window or the log.
// Translated in the context "WindowCommands".
inline constexpr const char* PREFERENCES_NOT_SAVED = QT_TRANSLATE_NOOP("WindowCommands", "设置未能保存");
inline constexpr const char* PAGE_NOT_OPENED = QT_TRANSLATE_NOOP("WindowCommands", "网页未能打开");

class WindowCommands : public QObject {
    Q_OBJECT
public:
    WindowCommands(MainWindow& window, DesktopState& state);

    StripAccess strip;
    // Asks for a size of the user's own; none when the dialog was cancelled.
    std::function<std::optional<VideoSize>()> askCustomSize = [] { return std::nullopt; };
    // Asks for a logo file; none when the dialog was cancelled.
    std::function<std::optional<std::string>()> askLogoFile;
    // Whether the desktop has a notification area to hide the window to.
    std::function<bool()> trayAvailable;

    // Fills the groups' lists from the tables and selects their start entries.
    void fill_lists();
    // Shows the album's values in the groups' controls (after New and Open).
    void show_album_settings();

    // A failed preference write appears in the information window.
    void report_preference_write(const Status& written);
    // Opens a web page in the browser; a failure appears in the information window.
    void open_page(const std::string& address);

    // While set, edits of the caption text box are not copied into the album;
    // cleared the first time a single picture is selected.
    bool captionEditSilent = true;

public slots:
    // The selection changed: the status text, the caption controls of the
    // current picture and the enabled commands follow.
    void refresh_selection();
    void refresh_video_length();
    void refresh_audio_length();
    // The picture count text and the commands that need pictures.
    void refresh_picture_count();
    // Fits the pause to the music when the switches ask for it.
    void fit_pause_if_asked();

    void caption_switch_toggled();
    void caption_position_chosen(int index);
    void caption_font_chosen(int index);
    void caption_color_chosen(int index);
    void caption_text_edited(const QString& text);
    void logo_switch_toggled();
    void choose_logo();
    void music_switch_toggled();
    void fit_pause_toggled();
    void loop_pictures_toggled();
    void video_size_chosen(int index);
    void pause_chosen(int index);
    void rebuild_settings_menu();
    void show_about();
    void open_website();
    void open_help_page();
    // The maker's page showing the current picture's animation, when that
    // picture is also selected.
    void open_animation_page();
    void create_desktop_shortcut();

signals:
    // The settings menu's two dialogs, opened by whoever owns them.
    void caption_margins_requested();
    void loop_play_requested();
    // A failure for the information window.
    void problem_found(const QString& text);

private:
    void repaint_caption_sample();
    void reapply_pause_list();
    void open_service_page(ServicePage page, const std::string& query = {});
    void write_preference(const char* name, std::uint32_t value);
    void add_language_menu(QMenu& menu);
    // Keeps the language for the next start and says so.
    void language_chosen(std::string_view value);

    MainWindow& window_;
    DesktopState& state_;
    int shownSizeIndex_ = 0;
};

}  // namespace corvane::ui
