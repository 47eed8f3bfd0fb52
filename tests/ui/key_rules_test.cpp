// The keyboard rules decide by the widget that has the focus.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/key_rules.h"
#include "ui/window_commands.h"
#include "ui/window_groups.h"
#include "ui_test_support.h"

namespace corvane::ui {
namespace {

using test::DesktopTest;
using test::find_named;

class KeyRulesTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // Two selected pictures give Delete and Ctrl+A something to act on unless a test sets
        // another count.
        app->keys().selectedPictureCount = [] { return 2; };
    }
    // The caption box with captions on and one picture selected, so it takes typing.
    QLineEdit* caption_box() {
        // One picture with row 0 both selected and current; refresh_selection then lets the
        // caption controls follow, since they start disabled.
        state.album.pictures = {picture("/p/a.jpg")};
        app->commands().strip.selectedPictures = [] { return std::vector<int>{0}; };
        app->commands().strip.currentPicture = [] { return std::optional<int>(0); };
        window().captionGroup()->enable->setChecked(true);
        app->commands().refresh_selection();
        // The caption text box is found by its accessible name.
        return find_named<QLineEdit>(window().client(), QStringLiteral("文字"));
    }
    // Presses `key` on `widget` after giving it the focus.
    void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        widget->setFocus();
        // Lets the focus change take effect before the key arrives, since the rules go by the
        // focused widget.
        QApplication::processEvents();
        QTest::keyClick(widget, key, modifiers);
    }
};

TEST_F(KeyRulesTest, DeleteRemovesPicturesFromListsAndButtonsButNotFromTextBoxes) {
    QSignalSpy removed(&app->keys(), &KeyRules::remove_selected_pictures);
    QLineEdit* caption = caption_box();
    caption->setText(QStringLiteral("abc"));
    caption->setCursorPosition(0);
    press(caption, Qt::Key_Delete);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(caption->text(), QStringLiteral("bc"));  // the box deleted a character instead

    // In a combo box Delete is not editing, so it becomes the remove command.
    press(find_named<QComboBox>(window().client(), QStringLiteral("视频尺寸")), Qt::Key_Delete);
    EXPECT_EQ(removed.count(), 1);

    // With nothing selected, Delete sends no removal.
    app->keys().selectedPictureCount = [] { return 0; };
    press(find_named<QComboBox>(window().client(), QStringLiteral("视频尺寸")), Qt::Key_Delete);
    EXPECT_EQ(removed.count(), 1);
}

TEST_F(KeyRulesTest, CtrlADependsOnTheWidgetKind) {
    QSignalSpy all(&app->keys(), &KeyRules::select_all_pictures);
    QLineEdit* caption = caption_box();
    caption->setText(QStringLiteral("abc"));
    press(caption, Qt::Key_A, Qt::ControlModifier);
    // In a text box Ctrl+A selects the box's text and leaves the picture selection alone.
    EXPECT_EQ(caption->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(all.count(), 0);
    press(find_named<QComboBox>(window().client(), QStringLiteral("图片停顿")), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(all.count(), 1);
}

// Ctrl+Left, Ctrl+D, F5 and F2 reach their commands even while a text box has the focus.
TEST_F(KeyRulesTest, AcceleratorsComeBeforeTheFocusedWidget) {
    QSignalSpy left(&app->keys(), &KeyRules::move_picture_left);
    QSignalSpy clear(&app->keys(), &KeyRules::remove_all_pictures);
    QSignalSpy info(&app->keys(), &KeyRules::toggle_information_window);
    QSignalSpy preview(&app->keys(), &KeyRules::preview_animation);
    test::BoxRecorder boxes;  // the commands behind the keys may answer with a box
    QLineEdit* caption = caption_box();
    caption->setText(QStringLiteral("one two"));
    caption->setCursorPosition(7);
    press(caption, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(left.count(), 1);
    // The text box never saw Ctrl+Left: its cursor stays at the end.
    EXPECT_EQ(caption->cursorPosition(), 7);
    press(caption, Qt::Key_D, Qt::ControlModifier);
    press(caption, Qt::Key_F5);
    // Last: the information window it shows becomes the active window here.
    press(caption, Qt::Key_F2);
    EXPECT_EQ(clear.count(), 1);
    EXPECT_EQ(info.count(), 1);
    EXPECT_EQ(preview.count(), 1);
}

}  // namespace
}  // namespace corvane::ui
