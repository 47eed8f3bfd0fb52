// Screenshots of the preview (waiting, playing, end) and of the information
// window, for the documentation; run under a real X server:
//   xvfb-run -s "-screen 0 1280x800x24" preview_screenshots docs/screenshots
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <optional>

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
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    auto library = ImageLibrary::start();
    if (!library) return 1;

    QTemporaryDir folder;
    Album album;
    const QColor colours[][2] = {{QColor("#1e3c72"), QColor("#2a5298")}, {QColor("#c04848"), QColor("#480048")}};
    for (int i = 0; i < 2; ++i) {
        ImageItem item;
        item.path = make_picture(folder.path(), i + 1, colours[i][0], colours[i][1]);
        item.animationIndex = i == 0 ? ANIM_NONE : 31;
        album.pictures.push_back(item);
    }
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
    preview->grab().save(out + "/preview-waiting.png");
    if (!wait_until([&] { return preview->current_picture().size() == QSize(960, 540); }, 30000)) return 1;
    QTest::qWait(700);
    preview->grab().save(out + "/preview-playing.png");
    if (!wait_until([&] { return preview->end_shown(); }, 30000)) return 1;
    QTest::qWait(100);
    preview->grab().save(out + "/preview-end.png");
    preview->close();

    ui::InfoWindow info(&window);
    info.append(QStringLiteral("添加图片失败：[/home/user/图片/旧照片.psd] 不支持的图片格式。"));
    info.append(QStringLiteral("添加图片失败：[/home/user/图片/动画.gif] 是一个gif动画，请用 [导入动画] 添加。"));
    QTest::qWait(200);
    info.grab().save(out + "/info-window.png");
    wait_until([&] { return !command.session().busy(); });
    return 0;
}
