// Pictures of the strip and the small windows for the documentation. They
// are taken only when CORVANE_SCREENSHOT_DIR names a folder, best on a real
// X server: CORVANE_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb
// xvfb-run -s "-screen 0 1280x1024x24" build/tests/ui/ui_tests --gtest_filter='Screenshots.*'
// They are taken in the locale's language: with LANG=en_GB.UTF-8 (and
// CORVANE_SCREENSHOT_DIR=docs/screenshots/en) in English.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ui/caption_margin_dialog.h"
#include "ui/custom_size_dialog.h"
#include "ui/desktop_language.h"
#include "ui/loop_play_dialog.h"
#include "ui/picture_list_commands.h"
#include "ui/picture_strip.h"
#include "ui/placed_controls.h"
#include "ui/progress_window.h"
#include "ui_test_support.h"
#include "widget_driver.h"

namespace corvane::ui {
namespace {

using test::find_named;
using test::when_shown;

QString shot_folder() { return qEnvironmentVariable("CORVANE_SCREENSHOT_DIR"); }

void save_shot(QWidget* window, const QString& name) {
    QTest::qWait(100);
    EXPECT_TRUE(window->grab().save(QDir(shot_folder()).filePath(name)));
}

#define SKIP_WITHOUT_SHOT_FOLDER() \
    if (shot_folder().isEmpty()) GTEST_SKIP() << "CORVANE_SCREENSHOT_DIR is not set"; \
    install_language(language_of_locale())

TEST(Screenshots, Dialogs) {
    SKIP_WITHOUT_SHOT_FOLDER();
    CustomSizeDialog size(nullptr);
    when_shown(&size, [&] {
        QTest::keyClicks(find_named<QLineEdit>(&size, name_of_label(CustomSizeDialog::tr("宽："))), "1280");
        QTest::keyClicks(find_named<QLineEdit>(&size, name_of_label(CustomSizeDialog::tr("高："))), "720");
        save_shot(&size, "custom_video_size.png");
    });
    (void)size.ask();

    LoopPlayDialog loop(nullptr);
    when_shown(&loop, [&] { save_shot(&loop, "loop_play_animation.png"); });
    (void)loop.ask(31);

    CaptionMarginDialog margins(nullptr);
    when_shown(&margins, [&] { save_shot(&margins, "caption_margins.png"); });
    (void)margins.ask({0.06001f, 0.06001f, 0.06001f, 0.06001f, 0.15001f});

    ProgressWindow progress(nullptr);
    when_shown(&progress, [&] {
        progress.picture_started(5);
        save_shot(&progress, "progress_window.png");
        progress.job_ended(JobEnd::stopped);
    });
    (void)progress.run(12);
}

// A landscape of its own for each picture, numbered.
QString draw_picture(const QTemporaryDir& folder, int index) {
    QImage image(index % 3 == 0 ? QSize(480, 640) : QSize(640, 420), QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor::fromHsv((index * 29) % 360, 120, 250));
    sky.setColorAt(1, QColor::fromHsv((index * 29 + 40) % 360, 220, 140));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(255, 240, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(image.width() * 2 / 3, image.height() / 3), 60, 60);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(120);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(index + 1));
    painter.end();
    const QString path = folder.filePath(QStringLiteral("photo%1.jpg").arg(index + 1));
    image.save(path, "JPG");
    return path;
}

TEST(Screenshots, StripWithADozenPictures) {
    SKIP_WITHOUT_SHOT_FOLDER();
    QTemporaryDir folder;
    QStringList paths;
    for (int i = 0; i < 12; ++i) paths << draw_picture(folder, i);
    Album album;
    album.settings.captionsOn = true;
    FontTable fonts;
    std::mt19937 random(3);
    std::string imageDir;
    PictureStrip strip(nullptr);
    strip.resize(916, 190);
    PictureListCommands commands(&strip, {&album, &fonts, &random, &imageDir, ""});
    strip.show();
    save_shot(&strip, "picture_strip_empty.png");
    commands.add_pictures(paths, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !commands.loading(); }, 30000));
    for (int i = 0; i < 12; i += 2) {
        album.pictures[i].caption.enabled = 1;
        album.pictures[i].caption.text = "caption";
    }
    commands.arrange_captions(CaptionArrangement::edge_round);
    strip.activateWindow();
    (void)QTest::qWaitForWindowActive(&strip);
    strip.setFocus();
    strip.select_only(2);
    strip.place_animation_chooser();
    save_shot(&strip, "picture_strip.png");
}

}  // namespace
}  // namespace corvane::ui
