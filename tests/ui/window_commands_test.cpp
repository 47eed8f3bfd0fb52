// The setting commands of the main window, driven through the real controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/preference_store.h"
#include "ui/desktop_shortcut.h"
#include "ui/window_commands.h"
#include "ui/window_groups.h"
#include "ui_test_support.h"

namespace corvane::ui {
namespace {

using test::BoxRecorder;
using test::DesktopTest;
using test::find_named;

using WindowCommandsTest = DesktopTest;

// Choosing the last, custom entry asks for a size through askCustomSize; a cancelled answer must
// put the list back on the previous choice, and a size that is already listed must be selected
// rather than added again.
TEST_F(WindowCommandsTest, CustomVideoSizeCancelRestoresTheEntryAndTheSameSizeIsAddedOnce) {
    auto* sizes = find_named<QComboBox>(window().client(), QStringLiteral("视频尺寸"));
    ASSERT_NE(sizes, nullptr);
    // The custom entry sits last; its index is taken before any size is inserted, and sizes go in
    // front of it.
    const int custom = sizes->count() - 1;
    ASSERT_EQ(sizes->itemText(custom), QStringLiteral("自定义..."));
    sizes->setCurrentIndex(3);
    // A copy, so the width and height can be compared after the cancelled request.
    const ProjectSettings chosen = state.album.settings;
    ASSERT_EQ(chosen.videoSizeIndex, 3);

    // An empty optional stands for a cancelled size dialog.
    app->commands().askCustomSize = [] { return std::nullopt; };
    sizes->setCurrentIndex(custom);
    EXPECT_EQ(sizes->currentIndex(), 3);
    EXPECT_EQ(state.album.settings.videoWidth, chosen.videoWidth);
    EXPECT_EQ(state.album.settings.videoHeight, chosen.videoHeight);

    // A real answer inserts "1000x500" just before the custom entry, growing the list by one and
    // selecting the new size.
    app->commands().askCustomSize = [] { return VideoSize{1000, 500}; };
    const int before = sizes->count();
    sizes->setCurrentIndex(custom);
    EXPECT_EQ(sizes->count(), before + 1);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("1000x500"));
    EXPECT_EQ(sizes->itemText(sizes->count() - 1), QStringLiteral("自定义..."));
    // Leave the size, then ask for custom again (now at count - 1) with the same answer: the count
    // stays at before + 1, so the listed entry is selected again instead of being added twice.
    sizes->setCurrentIndex(0);
    sizes->setCurrentIndex(sizes->count() - 1);
    EXPECT_EQ(sizes->count(), before + 1);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("1000x500"));
    EXPECT_EQ(state.album.settings.videoWidth, 1000);
    EXPECT_EQ(state.album.settings.videoHeight, 500);
    // The combo box and state.videoSizes must stay the same length after the insertion.
    EXPECT_EQ(state.videoSizes.count(), sizes->count());
}

// The caption box edits the current picture, which the stub strip reports only while exactly one
// picture is selected; with none or several selected the box is disabled.
TEST_F(WindowCommandsTest, CaptionTypingChangesOnlyTheCurrentPictureOnceOneWasSelected) {
    state.album.pictures = {picture("/p/a.jpg"), picture("/p/b.jpg")};
    std::vector<int> selected;
    // Both strip stubs read `selected` by reference, so reassigning it and calling
    // refresh_selection changes what the commands see.
    app->commands().strip.selectedPictures = [&] { return selected; };
    app->commands().strip.currentPicture = [&]() -> std::optional<int> {
        if (selected.size() == 1) return selected.front();
        return std::nullopt;
    };
    auto* captions = find_named<QCheckBox>(window().client(), QStringLiteral("加文字"));
    captions->setChecked(true);
    auto* text = find_named<QLineEdit>(window().client(), QStringLiteral("文字"));
    text->setFocus();
    // Lets the checkbox toggle and the focus change take effect before the enabled state is
    // checked.
    QApplication::processEvents();

    // No picture is selected: the box takes no typing.
    EXPECT_FALSE(text->isEnabled());
    // Keys sent to a disabled box are not taken, so no caption changes.
    QTest::keyClicks(text, QStringLiteral("hello"));
    for (const ImageItem& item : state.album.pictures) EXPECT_TRUE(item.caption.text.empty());
    // Two selected pictures leave currentPicture empty, so the box stays disabled.
    selected = {0, 1};
    app->commands().refresh_selection();
    EXPECT_FALSE(text->isEnabled());

    selected = {1};
    app->commands().refresh_selection();
    ASSERT_TRUE(text->isEnabled());
    text->setFocus();
    // Typed " hi " plus inserted "你好 " gives " hi 你好 " in the box; the stored caption is expected
    // as "hi 你好", with the outer spaces gone.
    QTest::keyClicks(text, QStringLiteral(" hi "));
    text->insert(QStringLiteral("你好 "));  // as an input method enters text
    EXPECT_EQ(state.album.pictures[1].caption.text, "hi 你好");
    // The other picture's caption must stay empty.
    EXPECT_TRUE(state.album.pictures[0].caption.text.empty());
}

// The caption box cuts text at a byte limit, dropping any character that would not fit whole, and
// stores what remains as the picture's caption.
TEST_F(WindowCommandsTest, CaptionBoxKeepsWholeCharactersThatFitTheStoredWidth) {
    state.album.pictures = {picture("/p/a.jpg")};
    app->commands().strip.selectedPictures = [] { return std::vector<int>{0}; };
    app->commands().strip.currentPicture = [] { return std::optional<int>(0); };
    find_named<QCheckBox>(window().client(), QStringLiteral("加文字"))->setChecked(true);
    app->commands().refresh_selection();
    auto* text = find_named<QLineEdit>(window().client(), QStringLiteral("文字"));
    text->setFocus();
    // 196 bytes hold 195 of text: 97 two-byte characters, then one ASCII letter fits, a third byte does not.
    text->setText(QString(97, QChar(0x5B57)) + QStringLiteral("ab"));
    // 97 characters take 194 bytes and "a" the 195th; "b" would need a 196th, so it is cut.
    EXPECT_EQ(text->text(), QString(97, QChar(0x5B57)) + QStringLiteral("a"));
    // Text far over the limit in one step is cut back the same way: 120 characters become 97,
    // since a 98th would need bytes 195 and 196.
    text->setText(QString(120, QChar(0x5B57)));
    EXPECT_EQ(text->text(), QString(97, QChar(0x5B57)));
    // The stored caption holds the cut text, not the 120 characters that were set.
    EXPECT_EQ(state.album.pictures[0].caption.text, QString(97, QChar(0x5B57)).toStdString());
}

// With an empty font table, turning captions on shows one question box; the recorder answers No,
// the box reverts to unchecked and the album setting stays off.
TEST_F(WindowCommandsTest, CaptionSwitchWithoutFontsAsksAndStaysOff) {
    state.fonts.entries.clear();
    BoxRecorder boxes({Answer::No});
    auto* captions = find_named<QCheckBox>(window().client(), QStringLiteral("加文字"));
    captions->setChecked(true);
    EXPECT_FALSE(captions->isChecked());
    EXPECT_FALSE(state.album.settings.captionsOn);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("注意"));
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(NO_CAPTION_FONT_QUESTION));
}

// Checking either music option unchecks the other in both the box and the album settings; with
// looping chosen the output group does not show the fitted pause.
TEST_F(WindowCommandsTest, TheTwoMusicOptionsExcludeEachOther) {
    auto* fit = find_named<QCheckBox>(window().client(), QStringLiteral("根据背景音乐自动调整图片停顿时间"));
    auto* loop = find_named<QCheckBox>(window().client(), QStringLiteral("当音频长度 > 视频长度时, 图片循环播放"));
    ASSERT_TRUE(fit && loop);
    loop->setChecked(true);
    fit->setChecked(true);
    EXPECT_TRUE(fit->isChecked());
    EXPECT_FALSE(loop->isChecked());
    EXPECT_TRUE(state.album.settings.fitPauseToMusic);
    EXPECT_FALSE(state.album.settings.loopPicturesToMusic);
    loop->setChecked(true);
    EXPECT_FALSE(fit->isChecked());
    EXPECT_TRUE(state.album.settings.loopPicturesToMusic);
    EXPECT_FALSE(state.album.settings.fitPauseToMusic);
    EXPECT_FALSE(window().outputGroup()->shows_fitted_pause());

    // The music switch takes the options, the list and its buttons with it.
    auto* music = find_named<QCheckBox>(window().client(), QStringLiteral("加背景音乐"));
    // Turning music off disables the options and the add button; turning it on enables them again.
    music->setChecked(false);
    EXPECT_FALSE(fit->isEnabled());
    EXPECT_FALSE(find_named<QPushButton>(window().client(), QStringLiteral("添加"))->isEnabled());
    music->setChecked(true);
    EXPECT_TRUE(loop->isEnabled());
}

// The pause list starts on its default, and each choice stores both the list position and the
// frame count it stands for.
TEST_F(WindowCommandsTest, PauseListSetsThePauseFrames) {
    auto* pause = find_named<QComboBox>(window().client(), QStringLiteral("图片停顿"));
    EXPECT_EQ(pause->currentText(), QStringLiteral("2.0秒"));
    pause->setCurrentIndex(1);  // "0.12秒" holds 0.13 s
    EXPECT_EQ(state.album.settings.pauseFrames, 3);
    EXPECT_EQ(state.album.settings.pauseIndex, 1);
}

// The settings menu is built from the current settings, so a choice made through it shows as
// checked only after rebuild_settings_menu is called again.
TEST_F(WindowCommandsTest, SettingsMenuChecksTheCurrentChoicesAndStoresNewOnes) {
    QMenu* menu = window().settingsMenu();
    app->commands().rebuild_settings_menu();
    // Text of the first checked entry in the named submenu; an empty string when that submenu is
    // missing or nothing in it is checked.
    auto checked = [&](const QString& submenu) {
        for (QAction* action : menu->actions())
            if (action->menu() && action->text() == submenu)
                for (QAction* entry : action->menu()->actions())
                    if (entry->isChecked()) return entry->text();
        return QString();
    };
    // Defaults: white fill, blank default file name, and exit on closing the window.
    EXPECT_EQ(checked(QStringLiteral("视频背景填充色")), QStringLiteral("白色"));
    EXPECT_EQ(checked(QStringLiteral("生成视频的默认文件名")), QStringLiteral("空白"));
    EXPECT_EQ(checked(QStringLiteral("关闭窗口时")), QStringLiteral("退出程序"));
    // The second fill entry gives black; its stored preference is the entry's position, 1.
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == QStringLiteral("视频背景填充色"))
            action->menu()->actions().at(1)->trigger();
    EXPECT_EQ(state.album.settings.fillColor, "#000000");
    EXPECT_EQ(preference_read_number(state.paths.preferencesFile, PREF_FILL_COLOR), 1u);
    app->commands().rebuild_settings_menu();
    EXPECT_EQ(checked(QStringLiteral("视频背景填充色")), QStringLiteral("黑色"));

    // Hiding to the tray is offered only where the desktop has a tray.
    auto hide_entry = [&] {
        for (QAction* action : menu->actions())
            if (action->menu() && action->text() == QStringLiteral("关闭窗口时")) return action->menu()->actions().at(1);
        return static_cast<QAction*>(nullptr);
    };
    // The same entry is built both ways: enabled without the NO_TRAY_TIP tooltip when a tray is
    // reported, disabled with it when not.
    for (const bool tray : {false, true}) {
        app->commands().trayAvailable = [tray] { return tray; };
        app->commands().rebuild_settings_menu();
        QAction* hide = hide_entry();
        ASSERT_NE(hide, nullptr);
        EXPECT_EQ(hide->text(), QStringLiteral("窗口隐藏到系统托盘中"));
        EXPECT_EQ(hide->isEnabled(), tray);
        EXPECT_EQ(hide->toolTip() == QString::fromUtf8(NO_TRAY_TIP), !tray);
    }

    // The third fill, and the music's fade-out, on by default.
    auto entry = [&](const QString& text) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) return action;
            if (action->menu())
                for (QAction* inner : action->menu()->actions())
                    if (inner->text() == text) return inner;
        }
        return nullptr;
    };
    ASSERT_NE(entry(QStringLiteral("模糊背景")), nullptr);
    // The blurred fill is stored as its own choice, FILL_CHOICE_BLURRED, and shows as checked in
    // the fill submenu after a rebuild.
    entry(QStringLiteral("模糊背景"))->trigger();
    EXPECT_TRUE(state.album.settings.blurredFill);
    EXPECT_EQ(preference_read_number(state.paths.preferencesFile, PREF_FILL_COLOR), FILL_CHOICE_BLURRED);
    app->commands().rebuild_settings_menu();
    EXPECT_EQ(checked(QStringLiteral("视频背景填充色")), QStringLiteral("模糊背景"));
    // Picking white again clears blurredFill as well as setting the colour.
    entry(QStringLiteral("白色"))->trigger();
    EXPECT_FALSE(state.album.settings.blurredFill);
    EXPECT_EQ(state.album.settings.fillColor, "#ffffff");

    // The fade-out entry is a checkable toggle, on by default; triggering it stores 0, and a
    // rebuild shows it unchecked.
    QAction* fade = entry(QStringLiteral("音乐结尾淡出"));
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->isCheckable());
    EXPECT_TRUE(fade->isChecked());
    fade->trigger();
    EXPECT_FALSE(state.album.settings.musicFadeOut);
    EXPECT_EQ(preference_read_number(state.paths.preferencesFile, PREF_MUSIC_FADE_OUT), 0u);
    app->commands().rebuild_settings_menu();
    EXPECT_FALSE(entry(QStringLiteral("音乐结尾淡出"))->isChecked());
}

// The motion box is part of the album settings: after a save, checking it marks the project
// changed and unchecking it makes the project unchanged again.
TEST_F(WindowCommandsTest, MotionBoxIsAnAlbumSettingThatChangesTheProject) {
    auto* motion = find_named<QCheckBox>(window().client(), QStringLiteral("图片缓慢推移"));
    ASSERT_NE(motion, nullptr);
    EXPECT_FALSE(motion->isChecked());
    state.album.pictures = {picture(test::make_picture(dir, QStringLiteral("a.png")))};
    ASSERT_TRUE(project_save_to(state, dir.filePath(QStringLiteral("album.dat")).toStdString()).ok());
    // The save is what makes the project count as unchanged here.
    ASSERT_FALSE(project_is_changed(state));
    motion->setChecked(true);
    EXPECT_TRUE(state.album.settings.imageMotion);
    EXPECT_TRUE(project_is_changed(state));
    motion->setChecked(false);
    // The changed state is expected to follow the values, not the number of edits made.
    EXPECT_FALSE(project_is_changed(state));
    // A project that moves shows it.
    state.album.settings.imageMotion = true;
    // show_album_settings copies the album's settings back into the controls.
    app->commands().show_album_settings();
    EXPECT_TRUE(motion->isChecked());
}

// The language applies from the next start; the notice says so in both
// languages, since whoever changes it may read only one of them.
TEST_F(WindowCommandsTest, LanguageMenuKeepsTheChoiceForTheNextStart) {
    QMenu* menu = window().settingsMenu();
    app->commands().rebuild_settings_menu();
    QMenu* languages = nullptr;
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == QStringLiteral("语言 / Language")) languages = action->menu();
    ASSERT_TRUE(languages);
    EXPECT_EQ(languages->accessibleName(), QStringLiteral("语言 / Language"));
    QStringList texts;
    // Each entry's text with "*" appended when checked, so order and check marks are compared in
    // one list.
    for (QAction* entry : languages->actions()) texts << entry->text() + (entry->isChecked() ? "*" : "");
    EXPECT_EQ(texts, (QStringList{"跟随系统*", "中文", "English"}));

    // A recorder with no scripted answers, for a box that only informs.
    BoxRecorder boxes;
    // The third entry picks English: it updates the in-memory preference and the preferences file,
    // and shows a single notice.
    languages->actions().at(2)->trigger();
    EXPECT_EQ(state.preferences.uiLanguage, "en");
    EXPECT_EQ(preference_read_string(state.paths.preferencesFile, PREF_UI_LANGUAGE), "en");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("下次启动")));
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("next time")));

    app->commands().rebuild_settings_menu();
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == QStringLiteral("语言 / Language")) languages = action->menu();
    EXPECT_TRUE(languages->actions().at(2)->isChecked());
    // The box count stays at one.
    languages->actions().at(2)->trigger();  // no change: nothing to say
    EXPECT_EQ(boxes.shown.size(), 1u);
    // Following the system is stored as an empty language string.
    languages->actions().at(0)->trigger();
    EXPECT_EQ(preference_read_string(state.paths.preferencesFile, PREF_UI_LANGUAGE), "");
}

// The web-page commands show NO_SERVICE_ADDRESS when no service address is set; the about box
// names the address only when one is set.
TEST_F(WindowCommandsTest, WebPagesWithoutAnAddressSaySo) {
    BoxRecorder boxes;
    window().tools().website->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(NO_SERVICE_ADDRESS));
    window().tools().about->trigger();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("关于"));
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("Corvane电子相册制作工具 V6.5\n\n\n制作由多张图片(最多1000张)")));
    // Without an address the box ends with the picture formats, not an empty address line.
    EXPECT_TRUE(boxes.shown[1].text.endsWith(QStringLiteral("BMP, TBI。"))) << boxes.shown[1].text.toStdString();
    // With an address set, the about text ends with a line naming it.
    state.preferences.serviceBaseUrl = "http://example.invalid/";
    app->commands().show_about();
    EXPECT_TRUE(boxes.shown.back().text.endsWith(QStringLiteral("TBI。\n\n\n官网：http://example.invalid/")));
    // Restores the empty address and drops the extra box so the indices below count on from the
    // same two boxes.
    state.preferences.serviceBaseUrl.clear();
    boxes.shown.pop_back();

    // The animation page needs the focused picture to be selected too.
    state.album.pictures = {picture("/p/a.jpg")};
    // A current picture that is not among the selected ones gets no box at all.
    app->commands().strip.currentPicture = [] { return std::optional<int>(0); };
    app->commands().open_animation_page();
    EXPECT_EQ(boxes.shown.size(), 2u);
    // Once the same picture is also selected, the page is attempted and reports the missing
    // address.
    app->commands().strip.selectedPictures = [] { return std::vector<int>{0}; };
    app->commands().open_animation_page();
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].text, QString::fromUtf8(NO_SERVICE_ADDRESS));
}

// The sample's background at pixel (2, 2), as these cases fix it: white text without a box of its
// own shows grey when every channel of the window face is at least 0xE0 and the face otherwise; a
// separate box colour shows as itself; in the captions-off case the sample is white.
TEST(CaptionSample, WhiteTextWithoutABoxGetsGreyOnEveryLightFace) {
    constexpr QRgb GREY = 0x808080, WHITE = 0xFFFFFF;
    struct Case {
        QRgb face;
        unsigned text, box;
        bool captionsOn;
        QRgb background;
    };
    const Case cases[] = {
        {0xEFEFEF, WHITE, WHITE, true, GREY},        // the toolkit's usual face
        {0xF0F0F0, WHITE, WHITE, true, GREY},
        {0xFFFFFF, WHITE, WHITE, true, GREY},
        {0xE0E0E0, WHITE, WHITE, true, GREY},
        {0xDFF0F0, WHITE, WHITE, true, 0xDFF0F0},    // one channel darker: the face itself
        {0xEFEFEF, 0x000000, 0x000000, true, 0xEFEFEF},
        {0xEFEFEF, WHITE, 0x000000, true, 0x000000},  // a box of its own
        {0xEFEFEF, WHITE, WHITE, false, WHITE},
    };
    for (const Case& c : cases) {
        // A fresh group for each case, so no palette or check state carries over.
        CaptionGroup group(nullptr, 0);
        QPalette palette = group.palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(c.face));
        group.setPalette(palette);
        group.enable->setChecked(c.captionsOn);
        // The last argument is true when text and box colours match, the no-box case.
        group.show_sample(c.text, c.box, c.text == c.box);
        const QImage painted = group.sample->grab().toImage();
        // The mask drops alpha so only the RGB value is compared.
        EXPECT_EQ(painted.pixel(2, 2) & 0xFFFFFF, c.background)
            << std::hex << c.face << " " << c.text << " " << c.box << " " << c.captionsOn;
    }
}

// The Exec line's program path is quoted and escaped; the Path line holds the directory unquoted.
TEST(DesktopShortcut, ExecLineQuotesTheProgramPath) {
    const QString text =
        desktop_entry_text(QStringLiteral("/opt/my apps/$x\"q\\/corvane"), QStringLiteral("/icons/c.png"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Name=Corvane电子相册\n")));
    // Inside the quotes $, " and \ are escaped for the launcher, then the
    // backslashes once more for the file's value syntax.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/opt/my apps/\\\\$x\\\\\"q\\\\\\\\/corvane\"\n"))) << text.toStdString();
    // The Path line is not quoted, so $ and " stay as they are and only the backslash is doubled.
    EXPECT_TRUE(text.contains(QStringLiteral("Path=/opt/my apps/$x\"q\\\\\n")));
}

}  // namespace
}  // namespace corvane::ui
