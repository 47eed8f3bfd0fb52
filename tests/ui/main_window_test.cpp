#include <gtest/gtest.h>

#include "ui/main_window.h"

namespace corvane::ui {
namespace {

TEST(MainWindow, ClientAreaHasTheFixedSize) {
    MainWindow window;
    window.show();
    EXPECT_EQ(window.client()->size(), QSize(CLIENT_WIDTH, CLIENT_BASE_HEIGHT));
}

}  // namespace
}  // namespace corvane::ui
