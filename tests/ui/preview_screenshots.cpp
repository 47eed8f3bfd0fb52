// Screenshots of the preview (waiting, playing, end) and of the information
// window, for the documentation; run under a real X server:
//   xvfb-run -s "-screen 0 1280x800x24" preview_screenshots docs/screenshots
// in the locale's language (LANG=en_GB.UTF-8 for English).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <optional>

#include "engine/installation_check.h"
#include "engine/picture_list.h"
#include "ui/desktop_language.h"
#include "ui/info_window.h"
#include "ui/main_window.h"
#include "ui/music_list.h"
#include "ui/preview_window.h"
#include "widget_driver.h"

namespace {

using namespace corvane;
using corvane::ui::test::wait_until;

// A picture with a gradient and its number, so frames tell apart.
std::string make_picture(const QString& folder, int n, QColor from, QColor to) {
    // Draws a 1200 x 800 gradient that runs from `from` at the top-left corner to `to` at the
    // bottom-right, with n in white 300-pixel digits in the middle. It saves the image as
    // picture-n.jpg in folder at JPEG quality 92 and returns that path as a std::string for
    // ImageItem::path.
    QImage picture(1200, 800, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, 1200, 800);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    p.fillRect(picture.rect(), gradient);
    QFont font;
    font.setPixelSize(300);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(picture.rect(), Qt::AlignCenter, QString::number(n));
    p.end();
    const QString path = folder + QStringLiteral("/picture-%1.jpg").arg(n);
    picture.save(path, "JPEG", 92);
    return path.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The language is installed before any window is built, so every window and message that
    // follows is in the locale's language.
    ui::install_language(language_of_locale());
    // The first argument names the folder for the PNGs, the current folder when none is given;
    // mkpath creates it if it is missing.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    auto library = start_image_library();
    // Without the image library nothing can be drawn, so the run ends with 1 instead of saving
    // empty shots.
    if (!library) return 1;

    QTemporaryDir folder;
    Album album;
    const QColor colours[][2] = {{QColor("#1e3c72"), QColor("#2a5298")}, {QColor("#c04848"), QColor("#480048")}};
    // Two numbered pictures, each with its own colour pair; the first has no animation and the
    // second uses animation 31.
    for (int i = 0; i < 2; ++i) {
        ImageItem item;
        item.path = make_picture(folder.path(), i + 1, colours[i][0], colours[i][1]);
        item.animationIndex = i == 0 ? ANIM_NONE : 31;
        album.pictures.push_back(item);
    }
    // pauseFrames and pauseSeconds are set together, as the preview tests also keep them.
    album.settings.videoSizeIndex = 1;
    album.settings.videoWidth = 960;
    album.settings.videoHeight = 540;
    album.settings.pauseFrames = 25;
    album.settings.pauseSeconds = 1.0f;

    FontTable fonts;
    ui::MainWindow window;
    window.show();
    auto* music = new ui::MusicListView(*window.bgsoundGroup(), album);
    ui::PreviewCommand command(&window, album, fonts, *music, 2);
    command.set_waits({2, 2});
    ui::PreviewWindow* preview = command.window();

    command.start();
    QTest::qWait(300);
    // Taken 300 ms after start, while the preview still shows its waiting picture.
    preview->grab().save(out + "/preview-waiting.png");
    // Any picture at 960 x 540 is a real frame, because the waiting picture has another size; a
    // 30-second timeout ends the run with 1 rather than saving a wrong shot.
    if (!wait_until([&] { return preview->current_picture().size() == QSize(960, 540); }, 30000)) return 1;
    QTest::qWait(700);
    preview->grab().save(out + "/preview-playing.png");
    if (!wait_until([&] { return preview->end_shown(); }, 30000)) return 1;
    QTest::qWait(100);
    preview->grab().save(out + "/preview-end.png");
    preview->close();

    // What adding a file that is no picture and one that is gone reports.
    ui::InfoWindow info(&window);
    // A .jpg that holds only text, so admit_picture refuses it as no picture; the second path is
    // never created, so it is a file that is gone.
    const QString notAPicture = folder.filePath(QStringLiteral("旧照片.jpg"));
    QFile text(notAPicture);
    if (!text.open(QIODevice::WriteOnly) || text.write("这不是一张图片") < 0) return 1;
    text.close();
    for (const QString& path : {notAPicture, folder.filePath(QStringLiteral("已删除.png"))}) {
        Result<Thumbnail> refused = admit_picture(path.toStdString(), Admission::WithThumbnail);
        // Only refusals are wanted here; if either path were accepted, the shot would show the
        // wrong thing.
        if (refused) return 1;
        info.append(QString::fromStdString(refused.message()));
    }
    QTest::qWait(200);
    info.grab().save(out + "/info-window.png");
    // Returns only once the command is no longer busy, so its work has ended before the windows
    // are destroyed.
    wait_until([&] { return !command.busy(); });
    return 0;
}
