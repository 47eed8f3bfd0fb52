// The widgets need one QApplication for the whole test run, and the video job
// the image library; both are made here instead of gtest_main's entry point.
#include <QApplication>

#include <gtest/gtest.h>

#include "image/wand.h"

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    corvane::Result<corvane::ImageLibrary> images = corvane::ImageLibrary::start();
    if (!images) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
