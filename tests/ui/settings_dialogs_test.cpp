// The three settings dialogs, driven through their controls' accessible names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/caption_margin_dialog.h"
#include "ui/custom_size_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/loop_play_dialog.h"
#include "ui_test_support.h"
#include "widget_driver.h"

namespace corvane::ui {
namespace {

using test::find_named;
using test::when_shown;

// Finds the dialog's single push button whose accessible name is the UTF-8 `text`; find_named adds
// a test failure unless exactly one button matches.
QPushButton* button(QWidget* dialog, const char* text) {
    return find_named<QPushButton>(dialog, QString::fromUtf8(text));
}

// Selecting everything first makes the typed text replace what the box holds. The keys go through
// the box's own input checks, the same way a user's typing does.
void type_into(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
}

// One attempt at the size dialog. `focusedBox` is the accessible name of the box expected to hold
// focus after the warning.
struct SizeCase {
    const char* width;
    const char* height;
    const char* warning;  // nullptr: accepted
    const char* focusedBox;
};

// The table fixes the order of the checks: width empty, height empty, width odd, height odd, then
// the ranges. For example, "301" by empty shows the empty-height warning rather than the odd-width
// one. "254" is refused for its range only because it is even.
TEST(CustomSizeDialog, ChecksInOrderAndFocusesTheOffendingBox) {
    const SizeCase cases[] = {
        {"", "300", "请输入视频的宽度", "宽"},
        {"301", "", "请输入视频的高度", "高"},  // empty height before the odd width
        {"255", "300", "视频的宽度必须是偶数(能被2整除)", "宽"},  // odd before out of range
        {"300", "301", "视频的高度必须是偶数(能被2整除)", "高"},
        {"3842", "300", "视频的宽度必须在 256 - 3840 之间", "宽"},
        {"254", "300", "视频的宽度必须在 256 - 3840 之间", "宽"},
        {"300", "2162", "视频的高度必须在 256 - 2160 之间", "高"},
        {"3840", "2160", nullptr, nullptr},
        {"256", "256", nullptr, nullptr},
    };
    CustomSizeDialog dialog(nullptr);
    // For the whole loop, every warning box is recorded and answered with Ok, without a modal
    // loop. The record is cleared before each case.
    test::BoxRecorder answerer;
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        answerer.shown.clear();
        QString focused;
        when_shown(&dialog, [&] {
            auto* width = find_named<QLineEdit>(&dialog, "宽");
            auto* height = find_named<QLineEdit>(&dialog, "高");
            EXPECT_TRUE(width->text().isEmpty() && height->text().isEmpty()) << "boxes start empty";
            type_into(width, c.width);
            type_into(height, c.height);
            button(&dialog, "确定")->click();
            // Focus is read straight after the click, while the dialog still shows the box that
            // the warning pointed at.
            if (dialog.focusWidget()) focused = dialog.focusWidget()->accessibleName();
        });
        const std::optional<VideoSize> size = dialog.ask();
        if (c.warning) {
            EXPECT_FALSE(size);
            ASSERT_EQ(answerer.shown.size(), 1);
            EXPECT_EQ(answerer.shown[0].caption, "提示");
            EXPECT_EQ(answerer.shown[0].text, QString::fromUtf8(c.warning));
            EXPECT_EQ(focused, QString::fromUtf8(c.focusedBox));
        } else {
            EXPECT_TRUE(answerer.shown.empty());
            ASSERT_TRUE(size);
            // The accepted cases are the inclusive bounds. "3840" x "2160" must come back as
            // VideoSize{3840, 2160}, and "256" x "256" as {256, 256}.
            EXPECT_EQ(*size, (VideoSize{atoi(c.width), atoi(c.height)}));
        }
    }
}

TEST(CustomSizeDialog, BoxesTakeAtMostFourDigitsAndCancelGivesNothing) {
    CustomSizeDialog dialog(nullptr);
    QString typed;
    when_shown(&dialog, [&] {
        auto* width = find_named<QLineEdit>(&dialog, "宽");
        // Of "1x2-34 56", the letters, the minus and the space are refused. Only four digits fit,
        // so the box keeps "1234" and drops 5 and 6.
        QTest::keyClicks(width, "1x2-34 56");
        typed = width->text();
        button(&dialog, "取消")->click();
    });
    // Cancel makes ask() return an empty optional.
    EXPECT_FALSE(dialog.ask());
    EXPECT_EQ(typed, "1234");
}

TEST(LoopPlayDialog, ShowsTheCurrentAnimationAndMapsSeparatorsToNoAnimation) {
    LoopPlayDialog dialog(nullptr);
    // The combo box is found by this accessible name, which is the text of its label.
    const QString listName = QStringLiteral("第一张图片在循环播放时的过渡动画设置为");
    QString shown;
    when_shown(&dialog, [&] {
        auto* list = find_named<QComboBox>(&dialog, listName);
        shown = list->currentText();
        // A separator picked in the dropped list: the list goes back to "无动画".
        list->showPopup();
        // Highlighting the separator in the open popup and pressing Return picks it the way a
        // mouse choice would.
        list->view()->setCurrentIndex(list->model()->index(list->findText("--------------------"), 0));
        QTest::keyClick(list->view(), Qt::Key_Return);
        EXPECT_TRUE(test::wait_until([&] { return list->currentText() == "无动画"; }, 2000)) << list->currentText().toStdString();
        // Reached with the arrow keys, a separator is shown until "确定" stores no animation.
        list->setCurrentIndex(list->findText("--------------------"));
        button(&dialog, "确定")->click();
    });
    // ask(31) opened on 淡入淡出, and the separator is stored as 99, the same value that 无动画 maps to.
    EXPECT_EQ(dialog.ask(31), 99);
    EXPECT_EQ(shown, "淡入淡出");
    EXPECT_EQ(find_named<QComboBox>(&dialog, listName)->currentText(), "无动画");

    when_shown(&dialog, [&] {
        auto* list = find_named<QComboBox>(&dialog, listName);
        shown = list->currentText();
        list->setCurrentIndex(list->findText("淡入淡出"));
        button(&dialog, "确定")->click();
    });
    // The reverse mapping: opening with 99 shows 无动画, and choosing 淡入淡出 returns 31.
    EXPECT_EQ(dialog.ask(99), 31);
    EXPECT_EQ(shown, "无动画");

    when_shown(&dialog, [&] { button(&dialog, "取消")->click(); });
    EXPECT_FALSE(dialog.ask(31));
}

TEST(FileDialogs, SaveLetsQtPickTheDesktopsDialogAndAsksBeforeReplacingTheCompletedName) {
    QTemporaryDir dir;
    // An empty album.dat already exists, so the name the dialog completes collides with it.
    QFile existing(dir.filePath(QStringLiteral("album.dat")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    std::string folder = dir.path().toStdString();
    // The test runs twice, refusing the replacement once and accepting it once. Each BoxRecorder
    // answers the single question with that run's answer.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        test::BoxRecorder boxes({answer});
        bool desktopDialogAllowed = false;
        // A zero-delay timer fires inside the modal loop that choose_file_to_save opens, so it
        // finds the file dialog as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            desktopDialogAllowed = !dialog->testOption(QFileDialog::DontUseNativeDialog);
            // As a desktop's dialog may do: the typed name comes back without the suffix.
            dialog->setDefaultSuffix(QString());
            dialog->selectFile(QStringLiteral("album"));
            static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
        });
        const auto chosen = choose_file_to_save(nullptr, QStringLiteral("项目保存到"),
                                                {QStringLiteral("项目文件 (*.dat)")}, QStringLiteral("dat"), {}, folder);
        EXPECT_TRUE(desktopDialogAllowed);
        // For both answers, exactly one question names the completed file.
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("album.dat 已存在。\n要替换它吗？")});
        if (answer == Answer::No)
            EXPECT_FALSE(chosen);
        else
            EXPECT_EQ(chosen, existing.fileName());
    }
}

// The margin boxes in check order: the first "下边距" belongs to the middle position.
std::array<QLineEdit*, 5> margin_boxes(QWidget* dialog) {
    // Two boxes share the name 下边距, so each is taken by its index among the matches.
    return {test::find_nth_named<QLineEdit>(dialog, "下边距", 0), find_named<QLineEdit>(dialog, "左边距"),
            find_named<QLineEdit>(dialog, "右边距"), find_named<QLineEdit>(dialog, "上边距"),
            test::find_nth_named<QLineEdit>(dialog, "下边距", 1)};
}

struct MarginCase {
    // `focusedBox` indexes the array that margin_boxes returns.
    std::array<const char*, 5> boxes;  // middle-bottom, left, right, top, bottom
    const char* warning;
    int focusedBox;
};

// Emptiness is checked across all five boxes before any value is checked. Case 1 has "60", which
// is out of range, in the first box, yet the empty right box is reported. ".5" and "1.2.3" are
// refused as not numbers. 0, -1 and 50 fall outside 0.01 to 49.99.
TEST(CaptionMarginDialog, ChecksEveryBoxForTextBeforeAnyRange) {
    const MarginCase cases[] = {
        {{"", "x", "6", "6", "6"}, "请输入【加文字】 位置：【中间下方】的【下边距】", 0},
        {{"60", "6", "", "6", "6"}, "请输入【右边距】", 2},  // emptiness of a later box before the range
        {{"15", ".5", "6", "6", "6"}, "输入的【左边距】有误！\n\n 请输入一个数值, 支持小数。", 1},
        {{"15", "6", "6", "1.2.3", "6"}, "输入的【上边距】有误！\n\n请输入一个数值, 支持小数。", 3},
        {{"15", "6", "6", "6", "50"}, "输入的【下边距】有误！\n\n请输入一个 0.01 ～ 49.99 范围内的值, 支持小数。", 4},
        {{"0", "6", "6", "6", "6"},
         "输入的【加文字】 位置：【中间下方】的下边距有误！\n\n请输入一个 0.01 ～ 49.99 范围内的值, 支持小数。", 0},
        {{"15", "6", "-1", "6", "6"}, "输入的【右边距】有误！\n\n请输入一个 0.01 ～ 49.99 范围内的值, 支持小数。", 2},
    };
    CaptionMarginDialog dialog(nullptr);
    test::BoxRecorder answerer;
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.warning);
        answerer.shown.clear();
        QLineEdit* focused = nullptr;
        std::array<QLineEdit*, 5> boxes{};
        when_shown(&dialog, [&] {
            boxes = margin_boxes(&dialog);
            // setText does not apply the box's validator, so malformed text such as "x" reaches
            // the dialog's own checks.
            for (int i = 0; i < 5; ++i) boxes[i]->setText(QString::fromUtf8(c.boxes[i]));
            button(&dialog, "确定")->click();
            focused = qobject_cast<QLineEdit*>(dialog.focusWidget());
        });
        // Every case ends in a warning, so ask() returns nothing. The margins passed in are only
        // the starting values.
        EXPECT_FALSE(dialog.ask({0.06001f, 0.06001f, 0.06001f, 0.06001f, 0.15001f}));
        ASSERT_EQ(answerer.shown.size(), 1);
        EXPECT_EQ(answerer.shown[0].caption, "提示");
        EXPECT_EQ(answerer.shown[0].text, QString::fromUtf8(c.warning));
        // The dialog moves focus to the box its warning names.
        EXPECT_EQ(focused, boxes[c.focusedBox]);
    }
}

TEST(CaptionMarginDialog, ShowsPercentagesAndStoresFractions) {
    CaptionMarginDialog dialog(nullptr);
    test::BoxRecorder answerer;
    QStringList opened, afterDefaults;
    when_shown(&dialog, [&] {
        auto boxes = margin_boxes(&dialog);
        for (QLineEdit* box : boxes) opened << box->text();
        // The defaults are 15 for the middle-bottom box and 6 for each other box.
        button(&dialog, "全部使用默认值")->click();
        for (QLineEdit* box : boxes) afterDefaults << box->text();
        // Spaces and line breaks around a value do not count; 0.005 is above 0.
        const char* typed[] = {" 15\t", "5.", "0.005", "49.99", "7.25"};
        for (int i = 0; i < 5; ++i) boxes[i]->setText(QString::fromUtf8(typed[i]));
        button(&dialog, "确定")->click();
    });
    // Held bottom, top, right, left, middle-bottom; shown middle-bottom, left, right, top, bottom.
    const auto margins = dialog.ask({0.1f, 0.2f, 0.3f, 0.4f, 0.25f});
    EXPECT_EQ(opened, QStringList({"25.00", "40.00", "30.00", "20.00", "10.00"}));
    EXPECT_EQ(afterDefaults, QStringList({"15.00", "6.00", "6.00", "6.00", "6.00"}));
    EXPECT_TRUE(answerer.shown.empty());
    ASSERT_TRUE(margins);
    // Each stored value is the typed percentage divided by 100, plus 0.000001. " 15\t" becomes
    // 0.150001, "5." becomes 0.050001 (a trailing dot is accepted where ".5" was not), and "0.005"
    // becomes 0.000051.
    EXPECT_FLOAT_EQ((*margins)[4], 0.150001f);
    EXPECT_FLOAT_EQ((*margins)[3], 0.050001f);
    EXPECT_FLOAT_EQ((*margins)[2], 0.000051f);
    EXPECT_FLOAT_EQ((*margins)[1], 0.499901f);
    EXPECT_FLOAT_EQ((*margins)[0], 0.072501f);
}

}  // namespace
}  // namespace corvane::ui
