// The main window against its layout: places, start states, texts and the
// accessible names the controls are found by.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QPushButton>
#include <QToolBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "engine/installation_check.h"
#include "ui/main_window.h"
#include "ui/startup.h"
#include "ui/window_groups.h"
#include "ui_test_support.h"

namespace corvane::ui {
namespace {

using test::find_named;

// The music list's extra height E is 0 at 96 dpi and 8 at 120 dpi. The client grows by 2E, the
// music group grows by 2E and the output group below it moves down by 2E; at 120 dpi the client is
// 924 x 602. The second ScreenFacts value, 17, is added to the strip's height and to the top of
// every group.
TEST(MainWindowLayout, ClientAreaAndGroupsFollowTheMusicListExtraHeight) {
    struct Case {
        int dpi;
        int extra;  // E
    };
    for (Case c : {Case{96, 0}, Case{120, 8}}) {
        SCOPED_TRACE(c.dpi);
        MainWindow window(ScreenFacts{c.dpi, 17});
        window.show();
        EXPECT_EQ(window.musicExtraHeight(), c.extra);
        EXPECT_EQ(window.client()->size(), QSize(924, 586 + 2 * c.extra));
        EXPECT_EQ(window.picture_strip_place(), QRect(1, 62, 916, 173 + 17));
        EXPECT_EQ(window.captionGroup()->geometry(), QRect(1, 251 + 17, 916, 62));
        EXPECT_EQ(window.logoGroup()->geometry(), QRect(1, 330 + 17, 916, 62));
        EXPECT_EQ(window.bgsoundGroup()->geometry(), QRect(1, 409 + 17, 916, 62 + 2 * c.extra));
        EXPECT_EQ(window.outputGroup()->geometry(), QRect(1, 487 + 17 + 2 * c.extra, 916, 62));
        // The add button moves down by half of E, 4 pixels at 120 dpi, and the list grows by the
        // whole of E.
        EXPECT_EQ(window.bgsoundGroup()->add->geometry(), QRect(754, 25 + c.extra / 2, 45, 23));
        EXPECT_EQ(window.bgsoundGroup()->list->height(), 36 + c.extra);
        // The whole toolbar fits the window: no button is pushed into an overflow menu.
        for (QAction* action : window.toolbar()->actions())
            if (!action->isSeparator()) EXPECT_TRUE(window.toolbar()->widgetForAction(action)->isVisible());
    }
}

// Thirteen buttons in a fixed order, each with its start state, icon size, text under the icon
// and, where given, its tip.
TEST(MainWindowLayout, ToolbarTextsTipsAndStartStates) {
    MainWindow window;
    struct Case {
        const char* text;
        bool enabled;
        const char* tip;  // "" for none
    };
    const Case cases[] = {
        {"我的项目", true, ""},       {"添加图片", true, ""},
        {"加载宝贝", true, "加载淘宝,天猫宝贝图片"}, {"移除图片", false, ""},
        {"导入动画", true, "导入gif动画"}, {"向左移动", false, "快捷键: Ctrl + ←"},
        {"向右移动", false, "快捷键: Ctrl + →"}, {"视频预览", false, ""},
        {"生成视频", false, ""},       {"快捷方式", true, "在桌面创建一个快捷方式"},
        {"官方网站", true, ""},       {"关于软件", true, ""},
        {"软件设置", true, ""},
    };
    QStringList order;
    for (QAction* action : window.toolbar()->actions())
        if (!action->isSeparator()) order << action->text();
    QStringList expected;
    for (const Case& c : cases) expected << QString::fromUtf8(c.text);
    EXPECT_EQ(order, expected);
    // Separators are actions too: 13 buttons plus 6 separators make 19.
    EXPECT_EQ(window.toolbar()->actions().size(), 13 + 6);  // six separators
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* button = find_named<QToolButton>(window.toolbar(), QString::fromUtf8(c.text));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        EXPECT_EQ(button->iconSize(), QSize(32, 32));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // A case with an empty tip is not checked.
        if (*c.tip) EXPECT_EQ(button->defaultAction()->toolTip(), QString::fromUtf8(c.tip));
    }
    // The project and settings buttons open menus.
    EXPECT_EQ(window.tools().project->menu(), window.projectMenu());
    EXPECT_EQ(window.tools().settings->menu(), window.settingsMenu());
    QStringList projectEntries;
    for (QAction* action : window.projectMenu()->actions())
        projectEntries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Separators are listed as "-".
    EXPECT_EQ(projectEntries, QStringList({"新建", "-", "打开", "-", "保存", "另存为"}));
}

TEST(MainWindowLayout, GroupControlsHaveTheirPlacesNamesAndStartStates) {
    MainWindow window;
    CaptionGroup* caption = window.captionGroup();
    EXPECT_EQ(caption->text->geometry(), QRect(232, 24, 201, 20));
    EXPECT_EQ(caption->sample->geometry(), QRect(792, 24, 75, 21));
    EXPECT_EQ(find_named<QLineEdit>(caption, QStringLiteral("文字")), caption->text);
    EXPECT_EQ(find_named<QComboBox>(caption, QStringLiteral("颜色")), caption->color);
    // The switch starts off, and with it every other caption control.
    EXPECT_FALSE(caption->enable->isChecked());
    for (QWidget* control : {static_cast<QWidget*>(caption->position), static_cast<QWidget*>(caption->text),
                             static_cast<QWidget*>(caption->color), static_cast<QWidget*>(caption->help)})
        EXPECT_FALSE(control->isEnabled());
    LogoGroup* logo = window.logoGroup();
    // The logo path can only be shown, and its choose button starts disabled.
    EXPECT_TRUE(logo->path->isReadOnly());
    EXPECT_FALSE(logo->choose->isEnabled());
    BgsoundGroup* music = window.bgsoundGroup();
    // Music starts switched on, but remove and audition wait for a selected row.
    EXPECT_TRUE(music->enable->isChecked());
    EXPECT_EQ(music->loopPictures->geometry(), QRect(326, 0, 246, 17));
    EXPECT_FALSE(music->remove->isEnabled());
    EXPECT_FALSE(music->audition->isEnabled());
    OutputGroup* output = window.outputGroup();
    EXPECT_EQ(output->title(), QStringLiteral("视频输出设置"));
    EXPECT_EQ(output->generate->geometry(), QRect(823, 23, 82, 23));
    EXPECT_FALSE(output->generate->isEnabled());
    // The fitted pause control starts hidden.
    EXPECT_TRUE(output->fittedPause->isHidden());

    // Every control can be found by a name.
    for (QWidget* control : window.client()->findChildren<QWidget*>()) {
        // Objects Qt creates for itself are left out.
        if (control->objectName().startsWith(QStringLiteral("qt_"))) continue;  // Qt's own helpers
        // Buttons, combo boxes, text boxes and lists must each have an accessible name; a failure
        // names the control's class, object name and parent.
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
            qobject_cast<QLineEdit*>(control) || qobject_cast<QListWidget*>(control))
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->metaObject()->className() << " " << control->objectName().toStdString() << " in "
                << control->parentWidget()->metaObject()->className();
    }
}

TEST(MainWindowLayout, StatusBarHasFourPartsWithTheirStartTexts) {
    MainWindow window;
    window.show();
    struct Part {
        StatusPart part;
        const char* text;
        int right;  // 0: stretches to the window's edge
    };
    // The first three parts end at x = 130, 650 and 785 in window coordinates; the last one
    // stretches.
    const Part parts[] = {{StatusPart::PictureCount, "0 张图片", 130},
                          {StatusPart::Message, "", 650},
                          {StatusPart::MusicLength, "音频长度: 00:00:00", 785},
                          {StatusPart::VideoLength, "视频长度: 00:00:00", 0}};
    for (const Part& p : parts) {
        QLabel* label = window.statusPart(p.part);
        EXPECT_EQ(label->text(), QString::fromUtf8(p.text));
        if (p.right) {
            // The right edge is found by mapping the label's width into window coordinates.
            EXPECT_EQ(label->mapTo(&window, QPoint(label->width(), 0)).x(), p.right);
        }
        // Assistive technology hears what the part shows, and its role beside it.
        window.set_status(p.part, QStringLiteral("部分 %1").arg(p.right));
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->text(QAccessible::Name), label->text());
        EXPECT_FALSE(heard->text(QAccessible::Description).isEmpty());
    }
    // The row is at least 19 high and as wide as the client, 924.
    EXPECT_GE(window.statusRow()->height(), 19);
    EXPECT_EQ(window.statusRow()->width(), 924);
}

// After a menu opens and closes with the pointer elsewhere, its toolbar button must not stay
// raised.
TEST(MainWindowLayout, MenuButtonsLookFlatAgainOnceTheirMenusClose) {
    MainWindow window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QAction* action : {window.tools().project, window.tools().settings}) {
        auto* button = qobject_cast<QToolButton*>(window.toolbar()->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        // The pointer away from the toolbar, below it where the menus' entries are.
        const QPoint away = window.mapToGlobal(QPoint(460, 300));
        QCursor::setPos(away);
        QTest::mouseMove(&window, QPoint(460, 300));
        // Fires from inside the open menu's loop after 100 ms, moving the pointer away again
        // before closing so the button is not left under it.
        QTimer::singleShot(100, [&] {
            QCursor::setPos(away);
            action->menu()->close();
        });
        QTest::mouseMove(button);
        QTest::mousePress(button, Qt::LeftButton);  // opens the menu; returns once it has closed
        // Lets pending events settle before the button's state is read.
        QTest::qWait(50);
        // The style raises a button that is down or under the pointer.
        EXPECT_FALSE(button->isDown()) << action->text().toStdString();
        EXPECT_FALSE(button->underMouse()) << action->text().toStdString();
    }
}

TEST(Startup, AnimationChooserRowsFollowTheScreenHeight) {
    // Pairs of screen height and row count; 768/769 and 1080/1081 pin the steps on either side,
    // and the count does not simply grow with height, since 769 gives 33 but 800 gives 31.
    const std::pair<int, int> cases[] = {{600, 22},  {768, 30},  {769, 33}, {800, 31}, {900, 34},
                                         {960, 36},  {1000, 33}, {1024, 38}, {1080, 39}, {1081, 40},
                                         {1440, 40}};
    for (auto [height, rows] : cases) EXPECT_EQ(animation_chooser_rows(height), rows) << height;
}

TEST(Startup, ImageLibrarySelfTestDecodesBothCarriedPictures) {
    // The test program has started the library, as the desktop start does.
    EXPECT_TRUE(image_library_self_test());
}

}  // namespace
}  // namespace corvane::ui
