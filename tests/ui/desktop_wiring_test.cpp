/*
 * Drives the assembled main window through real widget events and checks the album state that
 * results. It covers the strip's context menu and toolbar, F2 and the information window, the
 * preview, the music length and a missing music file, and the GIF frame import up to the picture
 * limit. It also covers pictures downloaded from a local route server and the caption margin
 * dialog. DesktopWiring builds on test::DesktopTest, which supplies app, state, dir and window().
 * Its helpers add pictures and wait for loading to end, open the context menu with a synthetic
 * right click, click entries by their text, and read back labels and caption positions. The
 * test::BoxRecorder lets a test require that no box, or one given box, appeared.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <cstdlib>

#include "../net/routes.h"
#include "net/socket_pool.h"
#include "ui/caption_margin_dialog.h"
#include "ui/gif_import.h"
#include "ui/info_window.h"
#include "ui/generate_command.h"
#include "ui/media_widgets.h"
#include "ui/music_list.h"
#include "ui/picture_context_menu.h"
#include "ui/picture_list_commands.h"
#include "ui/picture_strip.h"
#include "ui/picture_widgets.h"
#include "ui/preview_window.h"
#include "ui/product_import_command.h"
#include "ui/window_commands.h"
#include "ui/window_groups.h"
#include "ui_test_support.h"
#include "widget_driver.h"

// The main window put together: the strip's context menu, the information
// window, the preview, the GIF import and the online import reaching the
// album through the picture list, and the service's margin defaults.
namespace corvane::ui {
namespace {

class DesktopWiring : public test::DesktopTest {
protected:
    void SetUp() override {
        // The dummy SDL audio driver is set before the base SetUp builds the app, so audio code
        // can run without a sound device.
        qputenv("SDL_AUDIODRIVER", "dummy");
        DesktopTest::SetUp();
    }

    PictureListCommands& list() { return *app->pictures().list(); }
    PictureStrip& strip() { return *app->pictures().strip(); }

    // Adds `count` copies of one small picture and waits until they are in the strip.
    void add_pictures(int count) {
        const QString path = QString::fromStdString(test::make_picture(dir, QStringLiteral("picture.png")));
        // The expected count is taken before adding, so the helper also works when pictures are
        // already there: adding 1 and then 2 expects 1 and then 3.
        const std::size_t expected = state.album.pictures.size() + static_cast<std::size_t>(count);
        list().add_pictures(QStringList(count, path), false);
        // Adding is asynchronous. wait_until polls until loading has ended, and only then is the
        // count compared.
        ASSERT_TRUE(test::wait_until([&] { return !list().loading(); }));
        ASSERT_EQ(state.album.pictures.size(), expected);
    }

    // A right click in the strip; the menu it opened.
    PictureContextMenu& right_click() {
        const QPoint at(20, 20);
        // The event carries the viewport-local point and its global position, and it is sent
        // straight to the viewport, where a real right click arrives.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, strip().viewport()->mapToGlobal(at));
        QApplication::sendEvent(strip().viewport(), &event);
        PictureContextMenu& menu = *app->pictures().contextMenu();
        EXPECT_TRUE(menu.isVisible());
        return menu;
    }

    void click_entry(PictureContextMenu& menu, const char* text) {
        QAction* entry = menu.entry(QString::fromUtf8(text));
        ASSERT_NE(entry, nullptr) << text;
        ASSERT_TRUE(entry->isEnabled()) << text;
        // The click lands at the centre of the entry's geometry and goes through the menu's own
        // mouse handling, which triggers the action and closes the menu.
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
        EXPECT_FALSE(menu.isVisible());
    }

    QStringList enabled_entries(PictureContextMenu& menu) {
        QStringList enabled;
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->isEnabled()) enabled << action->text().section('\t', 0, 0);
        // The menu is closed after reading, so each check starts from a fresh right click.
        menu.close();
        return enabled;
    }

    QStringList labels() {
        QStringList all;
        for (int i = 0; i < strip().count(); ++i) all << strip().item(i)->text();
        return all;
    }

    std::vector<int> caption_locations() {
        std::vector<int> all;
        // Reads each picture's caption.position in album order.
        for (const ImageItem& item : state.album.pictures) all.push_back(item.caption.position);
        return all;
    }

    test::BoxRecorder boxes;
};

TEST_F(DesktopWiring, TheContextMenuEnablesItsEntriesByTheListAndActsOnIt) {
    PictureContextMenu& menu = right_click();
    QStringList entries;
    for (QAction* action : menu.actions()) entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // The full entry order, with separators shown as "-" and shortcuts still attached. With an
    // empty album only adding pictures is enabled.
    EXPECT_EQ(entries, QStringList({"添加图片", "-", "移除选中", "移除全部\tCtrl+D", "-", "随机排列图片", "-",
                                    "更换一组动画", "全部设置为该动画", "-", "自动贴边对角排列文字",
                                    "自动贴边交叉排列文字", "-", "自动不贴边对角排列文字", "自动不贴边交叉排列文字",
                                    "-", "自动中间下方排列文字", "-", "预览该图片动画\tF5"}));
    EXPECT_EQ(enabled_entries(menu), QStringList{"添加图片"});

    add_pictures(1);
    // With one picture, removing everything and changing the animations become enabled, while the
    // entries that depend on a selection stay disabled.
    EXPECT_EQ(enabled_entries(right_click()), QStringList({"添加图片", "移除全部", "更换一组动画"}));
    add_pictures(2);
    // With three pictures and captions on, shuffling and all five caption arrangements become
    // enabled even when nothing is selected.
    test::find_named<QCheckBox>(&window(), QStringLiteral("加文字"))->click();
    ASSERT_TRUE(state.album.settings.captionsOn);
    const QStringList arrangements = {"自动贴边对角排列文字", "自动贴边交叉排列文字", "自动不贴边对角排列文字",
                                      "自动不贴边交叉排列文字", "自动中间下方排列文字"};
    strip().clearSelection();
    EXPECT_EQ(enabled_entries(right_click()),
              QStringList({"添加图片", "移除全部", "随机排列图片", "更换一组动画"}) + arrangements);
    strip().item(0)->setSelected(true);
    strip().item(2)->setSelected(true);
    // With two pictures selected, removing the selection and previewing join the list, but
    // 全部设置为该动画 stays disabled; it is clicked further down with exactly one picture selected.
    EXPECT_EQ(enabled_entries(right_click()), QStringList({"添加图片", "移除选中", "移除全部", "随机排列图片",
                                                           "更换一组动画"}) + arrangements +
                                                  QStringList{"预览该图片动画"});

    // New pictures' captions sit in the middle at the bottom: 4, 4, 4 gives 1, 2, 1.
    ASSERT_EQ(caption_locations(), (std::vector<int>{4, 4, 4}));
    click_entry(right_click(), "自动贴边对角排列文字");
    EXPECT_EQ(caption_locations(), (std::vector<int>{1, 2, 1}));

    // The one selected picture's animation goes to every picture after the first.
    strip().select_only(1);
    click_entry(right_click(), "全部设置为该动画");
    const QString chosen = labels().at(1);
    EXPECT_EQ(labels(), QStringList({"无动画", chosen, chosen}));

    click_entry(right_click(), "移除全部");
    EXPECT_TRUE(state.album.pictures.empty());
    EXPECT_EQ(strip().count(), 0);
    // No message box appears at any point in this flow.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DesktopWiring, TheToolbarAndTheKeysActOnTheSelectedPictures) {
    add_pictures(3);
    const QString first = QString::fromStdString(state.album.pictures[0].path);
    QToolButton* remove = test::find_named<QToolButton>(&window(), QStringLiteral("移除图片"));
    QToolButton* left = test::find_named<QToolButton>(&window(), QStringLiteral("向左移动"));
    QToolButton* right = test::find_named<QToolButton>(&window(), QStringLiteral("向右移动"));
    struct Case {
        std::vector<int> selected;
        bool removes, moves;
    };
    // Any selection enables removing. Moving is enabled for the single picture 1 but not for
    // pictures 0 and 2 selected together.
    for (const Case& c : {Case{{}, false, false}, Case{{1}, true, true}, Case{{0, 2}, true, false}}) {
        strip().clearSelection();
        for (int position : c.selected) strip().item(position)->setSelected(true);
        EXPECT_EQ(remove->isEnabled(), c.removes) << c.selected.size();
        EXPECT_EQ(left->isEnabled(), c.moves) << c.selected.size();
        EXPECT_EQ(right->isEnabled(), c.moves) << c.selected.size();
    }

    strip().select_only(0);
    // Moving right puts the first picture at place 1, and the current picture follows it there.
    right->click();
    EXPECT_EQ(strip().current_picture(), 1);
    EXPECT_EQ(QString::fromStdString(state.album.pictures[1].path), first);
    strip().setFocus();
    // Ctrl+Left on the focused strip moves the picture back, like the toolbar's left button.
    QTest::keyClick(&strip(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(QString::fromStdString(state.album.pictures[0].path), first);

    remove->click();
    EXPECT_EQ(state.album.pictures.size(), 2u);
    // The new first picture's label reads 无动画, like the first picture in the context-menu test.
    EXPECT_EQ(labels().front(), QStringLiteral("无动画"));
    strip().setFocus();
    // Ctrl+D removes every picture, matching the shortcut shown on the 移除全部 entry, and leaves the
    // remove button disabled.
    QTest::keyClick(&strip(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(state.album.pictures.empty());
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(DesktopWiring, F2TogglesTheInformationWindowWhereAFailedPictureIsReported) {
    InfoWindow& info = app->information();
    EXPECT_EQ(info.windowTitle(), QStringLiteral("信息 - F2"));
    EXPECT_FALSE(info.isVisible());
    // F2 pressed wherever the keyboard focus is.
    const auto press_f2 = [] {
        QWidget* focus = QApplication::focusWidget();
        // When no widget has focus, the key goes to the active window, so the lambda works
        // wherever focus is.
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), Qt::Key_F2);
    };
    strip().setFocus();
    press_f2();
    EXPECT_TRUE(info.isVisible());
    press_f2();
    EXPECT_FALSE(info.isVisible());

    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain text saved under a .jpg name gives a picture that fails to load; it is added next to a
    // valid one.
    file.write("not a picture at all");
    file.close();
    const QString good = QString::fromStdString(test::make_picture(dir, QStringLiteral("good.png")));
    list().add_pictures({broken, good}, false);
    ASSERT_TRUE(test::wait_until([&] { return !list().loading(); }));
    // Only the good picture enters the album. The failure opens the hidden information window,
    // whose text names the broken file's path.
    EXPECT_EQ(state.album.pictures.size(), 1u);
    EXPECT_TRUE(info.isVisible()) << "a report shows the window";
    EXPECT_TRUE(info.text().contains(broken)) << info.text().toStdString();
}

TEST_F(DesktopWiring, AChoiceThatCannotBeSavedStillAppliesAndTheInformationWindowSaysSo) {
    // The preferences file would have to live below a regular file.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The preferences path lies inside a regular file, so its folder cannot be created and saving
    // fails.
    state.paths.preferencesFile = dir.filePath(QStringLiteral("blocker/preferences.ini")).toStdString();
    app->commands().rebuild_settings_menu();
    for (QAction* action : window().settingsMenu()->actions())
        if (action->menu() && action->text() == QStringLiteral("视频背景填充色"))
            action->menu()->actions().at(1)->trigger();

    // The colour is applied to the album even though saving it failed.
    EXPECT_EQ(state.album.settings.fillColor, "#000000");
    InfoWindow& info = app->information();
    EXPECT_TRUE(info.isVisible());
    EXPECT_TRUE(info.text().startsWith(QStringLiteral("设置未能保存:"))) << info.text().toStdString();
    EXPECT_TRUE(info.text().contains(QStringLiteral("blocker"))) << info.text().toStdString();
}

TEST_F(DesktopWiring, ThePreviewButtonPlaysTheAlbumAndEscapeClosesIt) {
    add_pictures(2);
    ProjectSettings& settings = state.album.settings;
    settings.videoSizeIndex = 1;
    settings.videoWidth = 160;
    settings.videoHeight = 120;
    settings.pauseFrames = 5;
    settings.pauseSeconds = 0.2f;
    PreviewCommand& preview = *app->media().preview();
    preview.set_waits({1, 1});
    QToolButton* button = test::find_named<QToolButton>(&window(), QStringLiteral("视频预览"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());

    button->click();
    PreviewWindow& shown = *preview.window();
    ASSERT_TRUE(shown.isVisible());
    EXPECT_TRUE(app->media().previewBusy()) << "a running preview holds the start-up reply back";
    EXPECT_FALSE(button->isEnabled());
    // The preview runs until its end is shown, and only then is the button enabled again and the
    // preview no longer busy.
    ASSERT_TRUE(test::wait_until([&] { return shown.end_shown(); }));
    ASSERT_TRUE(test::wait_until([&] { return button->isEnabled(); }));
    EXPECT_FALSE(app->media().previewBusy());

    QTest::keyClick(&shown, Qt::Key_Escape);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DesktopWiring, ListedMusicGivesTheAudioLengthAndAMissingFileStopsAVideoAtItsRow) {
    const std::string tone = dir.filePath(QStringLiteral("tone.mp3")).toStdString();
    // ffmpeg generates a 2.5 second sine tone. -nostdin keeps it from reading the test's standard
    // input.
    const std::string make =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=sample_rate=44100 -t 2.5 '" + tone + "'";
    // The test needs ffmpeg on the path, and any non-zero exit fails it here.
    ASSERT_EQ(std::system(make.c_str()), 0);
    MusicListView& music = *app->media().music();
    // askMusicFiles stands in for the file dialog, so the add button takes this file without user
    // input.
    music.askMusicFiles = [&] { return QStringList{QString::fromStdString(tone)}; };
    QPushButton* add = test::find_named<QPushButton>(&window(), QStringLiteral("添加"));
    add->click();
    // 2.5 seconds is shown as 00:00:02, with the part below a whole second dropped.
    EXPECT_EQ(window().statusPart(StatusPart::MusicLength)->text(), QStringLiteral("音频长度: 00:00:02"));

    add_pictures(1);
    state.album.settings.videoSizeIndex = 1;
    bool askedForAName = false;
    // Records whether generation got as far as asking for the output name.
    app->generator().askVideoPath = [&](const QString&) {
        askedForAName = true;
        return std::optional<std::string>();
    };
    // Deleting the tone after it has been listed leaves the music row naming a missing file.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(tone)));
    QListWidget* rows = window().bgsoundGroup()->list;
    rows->clearSelection();
    test::find_named<QPushButton>(&window(), QStringLiteral("生成视频"))->click();
    // Generation stops before the name prompt. One box appears, the missing file's row 0 becomes
    // current and selected, and focus moves to the add button.
    EXPECT_FALSE(askedForAName);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(rows->currentRow(), 0);
    EXPECT_TRUE(rows->item(0)->isSelected());
    EXPECT_EQ(QApplication::focusWidget(), add);
}

TEST_F(DesktopWiring, AGifsFramesEnterTheStripWithoutAnimationUpToTheLimit) {
    const std::string gif = dir.filePath(QStringLiteral("moving.gif")).toStdString();
    // ImageMagick's convert builds a 12x10 GIF of four single-colour frames.
    const std::string make = "convert -size 12x10 xc:red xc:blue xc:green xc:yellow -loop 0 '" + gif + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    GifImportCommand& import = *app->media().gifImport();
    import.askGifFile = [&] { return QString::fromStdString(gif); };
    add_pictures(1);

    test::find_named<QToolButton>(&window(), QStringLiteral("导入动画"))->click();
    // The GIF's four frames join the one existing picture, which makes five.
    ASSERT_TRUE(test::wait_until([&] { return state.album.pictures.size() == 5 && !list().loading(); }));
    EXPECT_EQ(labels().mid(1), QStringList(4, QStringLiteral("无动画")));
    for (std::size_t i = 1; i < 5; ++i) {
        // Each frame enters with ANIM_NONE, and its file is written to the temporary folder.
        EXPECT_EQ(state.album.pictures[i].animationIndex, ANIM_NONE);
        EXPECT_EQ(QFileInfo(QString::fromStdString(state.album.pictures[i].path)).absolutePath(),
                  QString::fromStdString(state.paths.tempDir));
    }

    // With frames still on their way into the album, no frame file is made
    // for a place the album does not have.
    const QDir temp(QString::fromStdString(state.paths.tempDir));
    const auto frameFiles = [&] { return temp.entryList(QDir::Files).size(); };
    const qsizetype before = frameFiles();
    const QString path = QString::fromStdString(test::make_picture(dir, QStringLiteral("many.png")));
    // The 5 pictures already there plus MAX_PICTURES - 7 leave two free places, so only two of the
    // GIF's four frames fit and only two frame files are written. The import starts while these
    // pictures are still loading, and the one box shown names the limit of 1000.
    list().add_pictures(QStringList(MAX_PICTURES - 7, path), false);
    test::find_named<QToolButton>(&window(), QStringLiteral("导入动画"))->click();
    // The 60 second wait allows time to load almost a thousand pictures.
    ASSERT_TRUE(test::wait_until([&] { return !list().loading(); }, 60000));
    EXPECT_EQ(state.album.pictures.size(), static_cast<std::size_t>(MAX_PICTURES));
    EXPECT_EQ(frameFiles() - before, 2);
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("最多可以添加 1000 张图片")});
}

// Encodes a 40x30 single-colour PNG in memory, so the route server returns real picture bytes.
QByteArray png_bytes(QColor colour) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

TEST_F(DesktopWiring, DownloadedPicturesEnterTheStripAndFailuresTheInformationWindow) {
    // The shared socket pool is cleared at the start and at the end, so pooled connections neither
    // enter this test nor outlive it.
    socket_pool_clear();
    corvane::testing::Routes service;
    service.set("/p/1", png_bytes(Qt::red).toStdString());
    service.set("/p/2", png_bytes(Qt::blue).toStdString());
    // The /baobei route lists three picture URLs, one per line; the middle one has no route.
    service.set("/baobei", service.url("/p/1") + "\n" + service.url("/p/missing") + "\n" + service.url("/p/2") + "\n");
    // Pointing the service base at the local routes makes the import fetch from them.
    state.preferences.serviceBaseUrl = service.base();
    add_pictures(1);

    QSignalSpy finished(&app->productImport(), &ProductImportCommand::finished);
    // start reports whether the import began. The test then waits up to ten seconds for finished,
    // and after that for the list to stop loading.
    ASSERT_TRUE(app->productImport().start(QStringLiteral("https://item.shop.com/item.htm?id=1"), 0));
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_TRUE(test::wait_until([&] { return !list().loading(); }));
    // Two of the three downloads succeed and join the existing picture, which makes three. The
    // missing one is reported in the information window.
    ASSERT_EQ(state.album.pictures.size(), 3u);
    EXPECT_EQ(strip().count(), 3);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(QFileInfo(QString::fromStdString(state.album.pictures[i].path)).absolutePath(),
                  QString::fromStdString(state.paths.tempDir));
    EXPECT_TRUE(app->information().text().startsWith(QStringLiteral("下载宝贝图片失败:")))
        << app->information().text().toStdString();
    socket_pool_clear();
}

TEST_F(DesktopWiring, TheMarginDialogsDefaultsAreTheServicesWhileTheUsersMarginsStay) {
    // The service defaults and the user's margins differ in every field, so each box shows which
    // set it was filled from.
    state.services.defaultMargins = {0.01f, 0.02f, 0.03f, 0.04f, 0.2f};
    const std::array<float, 5> own = {0.1f, 0.2f, 0.3f, 0.4f, 0.25f};
    state.album.settings.captionMargins = own;
    // Emitting the opening signal lets the window fill its settings menu before the entry is
    // searched for.
    emit window().settings_menu_opening();
    QAction* entry = nullptr;
    for (QAction* action : window().settingsMenu()->actions())
        if (action->text() == QStringLiteral("【加文字】边距设置...")) entry = action;
    ASSERT_NE(entry, nullptr);

    CaptionMarginDialog* dialog = app->pictures().marginDialog();
    QStringList opened, defaults;
    // Once the dialog is shown, the lambda reads the boxes, presses the defaults button, reads the
    // boxes again and cancels.
    test::when_shown(dialog, [&] {
        const auto boxes = dialog->findChildren<QLineEdit*>();
        for (QLineEdit* box : boxes) opened << box->text();
        test::find_named<QPushButton>(dialog, QStringLiteral("全部使用默认值"))->click();
        for (QLineEdit* box : boxes) defaults << box->text();
        test::find_named<QPushButton>(dialog, QStringLiteral("取消"))->click();
    });
    entry->trigger();
    // Shown middle-bottom, left, right, top, bottom.
    EXPECT_EQ(opened, QStringList({"25.00", "40.00", "30.00", "20.00", "10.00"}));
    // Each fraction is multiplied by 100 and shown with two decimals, taken from array indexes 4,
    // 3, 2, 1, 0: 0.2 gives 20.00 and 0.04 gives 4.00.
    EXPECT_EQ(defaults, QStringList({"20.00", "4.00", "3.00", "2.00", "1.00"}));
    // Cancelling keeps the user's own margins, even though the defaults button had filled the
    // boxes.
    EXPECT_EQ(state.album.settings.captionMargins, own);
}

}  // namespace
}  // namespace corvane::ui
