// "生成视频" from the window to the finished file, with the real encoder.
#include <QComboBox>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "platform/dirs.h"
#include "ui/generate_command.h"
#include "ui_test_support.h"

namespace corvane::ui {
namespace {

using test::BoxRecorder;
using test::DesktopTest;
using test::find_named;
using test::make_picture;

using GenerateCommandTest = DesktopTest;

// With one picture but no video size chosen, generating stops at the size check: a warning box
// appears, the size list takes the focus, and the save dialog is never asked for.
TEST_F(GenerateCommandTest, NoVideoSizeStopsBeforeTheSaveDialog) {
    state.album.pictures = {picture(make_picture(dir, "a.png"))};
    bool asked = false;
    app->generator().askVideoPath = [&](const QString&) {
        asked = true;
        // An empty answer, as from a cancelled dialog; the test only needs to know whether the
        // dialog was asked for.
        return std::optional<std::string>();
    };
    BoxRecorder boxes;
    // The action starts disabled in a fresh window, so it is enabled by hand before it is
    // triggered.
    window().tools().generate->setEnabled(true);
    window().tools().generate->trigger();
    EXPECT_FALSE(asked);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("请选择视频尺寸"));
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(find_named<QComboBox>(window().client(), QStringLiteral("视频尺寸"))->hasFocus());
}

TEST_F(GenerateCommandTest, MakesTheVideoOfACopyWhileTheWindowKeepsRunning) {
    Result<std::string> ffmpeg = find_ffmpeg(exe_dir());
    // Without an encoder the test is skipped, not failed.
    if (!ffmpeg) GTEST_SKIP() << "no ffmpeg on this machine";
    state.paths.ffmpegPath = *ffmpeg;
    state.album.pictures = {picture(make_picture(dir, "a.png", Qt::red)),
                            picture(make_picture(dir, "b.png", Qt::blue))};
    state.album.pictures[1].animationIndex = 31;
    auto* sizes = find_named<QComboBox>(window().client(), QStringLiteral("视频尺寸"));
    // Chooses 320x240 where the list has it after the first row, otherwise row 1; row 0 is never
    // chosen.
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("320x240")) > 0 ? sizes->findText(QStringLiteral("320x240")) : 1);
    find_named<QComboBox>(window().client(), QStringLiteral("图片停顿"))->setCurrentIndex(5);  // 0.4 s

    QString proposed;
    app->generator().askVideoPath = [&](const QString& name) {
        proposed = name;
        // The answer has no extension, and the file expected below is clip.mp4, so the command
        // adds the extension itself.
        return std::optional<std::string>(dir.filePath(QStringLiteral("clip")).toStdString());
    };
    std::vector<std::string> offered;
    app->generator().offerToView = [&](const std::string& path) { offered.push_back(path); };
    std::vector<int> pictures;
    // The first argument counts pictures from 1, as the expected list {1, 2} shows.
    QObject::connect(&app->generator(), &GenerateCommand::picture_started, [&](int n, int) {
        pictures.push_back(n);
        // The window's own album may change while the job reads its copy.
        state.album.pictures.clear();
    });
    BoxRecorder boxes;
    // Every check below runs straight after this call, so generate() returns only once the job has
    // ended and the offer to view has been made.
    app->generator().generate();

    // Any box counts as a failure, and the texts of all boxes are printed with it.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(pictures, (std::vector<int>{1, 2}));
    const std::string video = dir.filePath(QStringLiteral("clip.mp4")).toStdString();
    ASSERT_EQ(offered, std::vector<std::string>{video});
    EXPECT_GT(QFileInfo(QString::fromStdString(video)).size(), 0);
    EXPECT_FALSE(app->generator().running());
    EXPECT_TRUE(window().isEnabled());
}

}  // namespace
}  // namespace corvane::ui
