/*
 * Checks InfoWindow's look when created and its log behaviour: append shows the window and adds
 * the entry followed by an empty line, close only hides it and keeps the text, and toggle flips
 * between shown and hidden.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "ui/info_window.h"

namespace corvane::ui {
namespace {

TEST(InfoWindow, AppendsWithAnEmptyLineShowsItselfAndOnlyHidesWhenClosed) {
    QWidget owner;
    InfoWindow info(&owner);
    EXPECT_EQ(info.windowTitle(), QStringLiteral("信息 - F2"));
    EXPECT_EQ(info.size(), QSize(530, 168));
    EXPECT_TRUE(info.isHidden());
    EXPECT_TRUE(info.log()->isReadOnly());
    EXPECT_EQ(info.log()->palette().color(QPalette::Text), QColor(0x00, 0xff, 0x00));
    EXPECT_EQ(info.log()->palette().color(QPalette::Base), QColor(Qt::black));

    info.append(QStringLiteral("[a.jpg] 不是图片文件"));
    EXPECT_TRUE(info.isVisible());
    info.append(QStringLiteral("[b.png] 读取失败"));
    // Each entry ends in two line breaks, so entries are set apart by an empty line.
    EXPECT_EQ(info.text(), QStringLiteral("[a.jpg] 不是图片文件\n\n[b.png] 读取失败\n\n"));

    info.close();
    EXPECT_TRUE(info.isHidden());
    EXPECT_FALSE(info.text().isEmpty()) << "closing keeps the log";
    info.toggle();
    EXPECT_TRUE(info.isVisible());
    info.toggle();
    EXPECT_TRUE(info.isHidden());
}

}  // namespace
}  // namespace corvane::ui
