// Pictures of the strip, the dialogs and the boxes for the documentation.
// They are taken only when CORVANE_SCREENSHOT_DIR names a folder, best on a
// real X server: CORVANE_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb
// xvfb-run -s "-screen 0 1280x1024x24" build/tests/ui/ui_tests --gtest_filter='Screenshots*'
// They are taken in the locale's language: with LANG=en_GB.UTF-8 (and
// CORVANE_SCREENSHOT_DIR=docs/screenshots/en) in English.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QMenu>
#include <QProgressDialog>
#include <QScreen>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <functional>

#include "engine/jobs.h"
#include "model/service_records.h"
#include "ui/caption_margin_dialog.h"
#include "ui/custom_size_dialog.h"
#include "ui/desktop_language.h"
#include "ui/gif_import.h"
#include "ui/loop_play_dialog.h"
#include "ui/main_window.h"
#include "ui/media_widgets.h"
#include "ui/picture_list_commands.h"
#include "ui/picture_strip.h"
#include "ui/picture_widgets.h"
#include "ui/placed_controls.h"
#include "ui/product_import_command.h"
#include "ui/product_import_dialog.h"
#include "ui/progress_window.h"
#include "ui/startup.h"
#include "ui/window_commands.h"
#include "ui_test_support.h"
#include "widget_driver.h"

namespace corvane::ui {
namespace {

using test::find_named;
using test::when_shown;

QString shot_folder() { return qEnvironmentVariable("CORVANE_SCREENSHOT_DIR"); }

// Saves `window` as it is now as `name`.
void save_as_it_is(QWidget* window, const QString& name) {
    EXPECT_TRUE(window->grab().save(QDir(shot_folder()).filePath(name)));
}

// Saves `window` as `name` once it has painted.
void save_shot(QWidget* window, const QString& name) {
    QTest::qWait(100);
    save_as_it_is(window, name);
}

// The locale's language and the program's font for it, as the program starts.
void speak_the_locale_language() {
    const Language language = language_of_locale();
    install_language(language);
    QApplication::setFont(interface_font(language));
}

#define SKIP_WITHOUT_SHOT_FOLDER() \
    if (shot_folder().isEmpty()) GTEST_SKIP() << "CORVANE_SCREENSHOT_DIR is not set"; \
    speak_the_locale_language()

// Runs `script` on the window `shown` finds as soon as there is one, in
// whatever loop runs then: the modal loop of a box, a file dialog or a menu
// that the caller opens next.
void when_it_shows(std::function<QWidget*()> shown, std::function<void(QWidget*)> script) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, shown = std::move(shown), script = std::move(script)] {
        QWidget* window = shown();
        if (!window || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        script(window);
    });
    poll->start(50);
}

// Saves the next modal window to open (a box, a file dialog) as `name` once
// it has settled, then closes it as Escape would.
void shoot_next_modal(const QString& name) {
    when_it_shows([] { return QApplication::activeModalWidget(); }, [name](QWidget* modal) {
        QTest::qWait(400);  // a file dialog lists its folder in the background
        save_shot(modal, name);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
}

// Saves the part of the screen under the visible windows and menus as
// `name`, then closes the menus and drop-down lists.
void shoot_screen_and_close_popups(const QString& name) {
    QTest::qWait(300);
    QRect area;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) area |= window->frameGeometry();
    const QPixmap shot =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    EXPECT_TRUE(shot.save(QDir(shot_folder()).filePath(name)));
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// A landscape of its own for each picture, numbered.
QString draw_picture(const QString& folder, int index) {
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
    const QString path = QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(index + 1));
    image.save(path, "JPG");
    return path;
}

QStringList draw_pictures(const QString& folder, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) paths << draw_picture(folder, i);
    return paths;
}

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

    ProductImportDialog product(nullptr);
    when_shown(&product, [&] {
        product.pictureTypes()->setCurrentIndex(2);  // the longest
        QTest::keyClicks(product.address(), "https://shop.example.com/item/20417");
        save_shot(&product, "product_import.png");
    });
    (void)product.ask(DIALOG_MODE_ALL_TYPES);
}

TEST(Screenshots, StripWithADozenPictures) {
    SKIP_WITHOUT_SHOT_FOLDER();
    QTemporaryDir folder;
    const QStringList paths = draw_pictures(folder.path(), 12);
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

// The whole program, its windows made in the locale's language, with a
// folder of pictures and a GIF animation for its file dialogs.
class ScreenshotsOfTheProgram : public test::DesktopTest {
protected:
    void SetUp() override {
        if (shot_folder().isEmpty()) GTEST_SKIP() << "CORVANE_SCREENSHOT_DIR is not set";
        speak_the_locale_language();
        DesktopTest::SetUp();
        pictures = draw_pictures(dir.path(), 6);
        state.preferences.folders.imageDir = dir.path().toStdString();
        app->media().gifImport()->importDir = dir.path();
    }

    // A GIF animation of `frames` frames of 640 x 480 next to the pictures.
    QString make_gif(int frames) {
        QString arguments = QStringLiteral("-size 640x480");
        for (int i = 0; i < frames; ++i)
            arguments += QStringLiteral(" 'gradient:%1-navy'").arg(QColor::fromHsv(i * 6 % 360, 150, 240).name());
        const QString path = dir.filePath(QStringLiteral("dancing.gif"));
        const QString command = QStringLiteral("convert %1 -loop 0 '%2'").arg(arguments, path);
        EXPECT_EQ(std::system(command.toLocal8Bit().constData()), 0) << command.toStdString();
        return path;
    }

    void add_pictures() {
        PictureListCommands& list = *app->pictures().list();
        list.add_pictures(pictures, false);
        ASSERT_TRUE(test::wait_until([&] { return !list.loading(); }, 30000));
    }

    QStringList pictures;
};

TEST_F(ScreenshotsOfTheProgram, FileDialogsAndBoxes) {
    make_gif(2);
    shoot_next_modal(QStringLiteral("file_dialog_pictures.png"));
    window().tools().addPictures->trigger();
    shoot_next_modal(QStringLiteral("gif_import_dialog.png"));
    window().tools().importGif->trigger();

    add_pictures();
    shoot_next_modal(QStringLiteral("unsaved_changes_question.png"));
    EXPECT_FALSE(app->project().new_project());
    // The about box of an installation without a web address.
    shoot_next_modal(QStringLiteral("about-box.png"));
    window().tools().about->trigger();
    shoot_next_modal(QStringLiteral("video_made.png"));
    offer_to_view_video(&window(), dir.filePath(QStringLiteral("album.mp4")).toStdString(), state.paths.tempDir, "");
}

TEST_F(ScreenshotsOfTheProgram, GifImportProgress) {
    const QString gif = make_gif(60);
    GifImportCommand& import = *app->media().gifImport();
    import.askGifFile = [gif] { return gif; };
    QSignalSpy finished(&import, &GifImportCommand::finished);
    import.run();
    ASSERT_NE(import.progressWindow(), nullptr);
    ASSERT_TRUE(test::wait_until([&] { return !import.progressWindow() || import.progressWindow()->value() >= 20; }));
    if (QProgressDialog* progress = import.progressWindow())
        save_as_it_is(progress, QStringLiteral("gif_import_progress.png"));
    else
        ADD_FAILURE() << "the import ended before its progress was shot";
    import.stop();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(60000));
}

// The product import's progress as it starts; the service it asks is not
// there, so the import ends with its message, answered here.
TEST_F(ScreenshotsOfTheProgram, ProductImportProgress) {
    state.preferences.serviceBaseUrl = "http://127.0.0.1:9";
    test::BoxRecorder boxes;
    ProductImportCommand& import = app->productImport();
    QSignalSpy finished(&import, &ProductImportCommand::finished);
    ASSERT_TRUE(import.start(QStringLiteral("https://shop.example.com/item/20417"), 0));
    ASSERT_NE(import.progress(), nullptr);
    // Taken before the event loop runs again, which may bring the import's end.
    save_as_it_is(import.progress(), QStringLiteral("product_import_progress.png"));
    ASSERT_TRUE(finished.wait(30000));
}

// The settings menu with each of its submenus open.
TEST_F(ScreenshotsOfTheProgram, SettingsMenu) {
    QMenu* menu = window().settingsMenu();
    auto* button = window().toolbar()->widgetForAction(window().tools().settings);
    for (const auto& [submenu, name] : {std::pair{QString::fromUtf8(LANGUAGE_MENU_TITLE), "settings-menu-language.png"},
                                        std::pair{WindowCommands::tr("关闭窗口时"), "settings-menu-close-choices.png"}}) {
        when_it_shows([menu] { return menu; }, [menu, submenu, name](QWidget*) {
            for (QAction* action : menu->actions())
                if (action->text() == submenu) menu->setActiveAction(action);
            shoot_screen_and_close_popups(QString::fromLatin1(name));
        });
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

}  // namespace
}  // namespace corvane::ui
