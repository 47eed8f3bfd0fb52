/*
 * Drives PreviewCommand on a real MainWindow, MusicListView and PreviewWindow, with the engine's
 * threads running and sound going to SDL's dummy driver. The Preview fixture builds an album of
 * two solid-colour 64 x 48 JPEGs for a 160 x 120 video. It records each enablePreviewCommand call
 * in `enables`, and answers each message box it intercepts with Ok while keeping it in `boxes`.
 * Tests start or replay a run and wait until run_over. They then check the end picture, whether
 * the window is visible and what reportProblem received. Two standalone tests fix the preview
 * pictures' sizes and how PreviewWindow frames a small picture.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "../support/temp_folder.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/music_list.h"
#include "ui/preview_window.h"
#include "ui/window_groups.h"
#include "video/sequencer.h"
#include "widget_driver.h"

// The preview command on real widgets, the engine's producer and player
// threads and real sound (SDL's dummy output).
namespace corvane::ui {
namespace {

using testing::TempFolder;

class Preview : public ::testing::Test {
protected:
    Preview() {
        // Set before anything opens audio; the dummy driver plays music without a sound device.
        qputenv("SDL_AUDIODRIVER", "dummy");
        for (const char* colour : {"#ff0000", "#0000ff"}) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(QColor(colour));
            // colour + 1 skips the '#', so the files are ff0000.jpg and 0000ff.jpg in the
            // temporary folder.
            const std::string path = folder / (std::string(colour + 1) + ".jpg");
            picture.save(QString::fromStdString(path), "JPEG");
            ImageItem item;
            item.path = path;
            // fileName is everything after the last '/', e.g. "ff0000.jpg".
            item.fileName = path.substr(path.rfind('/') + 1);
            album.pictures.push_back(item);
        }
        album.settings.videoSizeIndex = 1;
        album.settings.videoWidth = 160;
        album.settings.videoHeight = 120;
        set_pause_frames(5);
        album.settings.musicOn = true;

        music = new MusicListView(*window.bgsoundGroup(), album);
        command = new PreviewCommand(&window, album, fonts, *music, 2);
        command->set_waits({1, 1});
        // Each call appends, so a run normally leaves false at its start and true at its end.
        command->enablePreviewCommand = [this](bool enable) { enables.push_back(enable); };
        window.show();
    }

    void set_pause_frames(int frames) {
        album.settings.pauseFrames = frames;
        // Keeps the seconds in step with the frames: 250 frames becomes 250 / FRAME_RATE seconds.
        album.settings.pauseSeconds = static_cast<float>(frames) / FRAME_RATE;
    }

    void add_music(double seconds) {
        const std::string path = folder / "tone.mp3";
        // ffmpeg's lavfi sine source writes a tone of the given length; the path is single-quoted
        // for the shell. ASSERT_EQ in this void helper returns only from the helper.
        const std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=sample_rate=44100 -t " +
                                    std::to_string(seconds) + " '" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        music->desk().add_files({path});
        // The reload makes the list show the file that desk() has just added.
        music->reload();
    }


    // True only after the command has enabled the preview command again; an empty list, or one
    // that ends in false, means no run has ended yet.
    bool run_over() { return !enables.empty() && enables.back(); }

    TempFolder folder;
    Album album;
    FontTable fonts;
    MainWindow window;
    MusicListView* music = nullptr;
    PreviewCommand* command = nullptr;
    std::vector<bool> enables;
    std::vector<MessageRequest> boxes;
    ScopedMessageAnswerer answerer{[this](const MessageRequest& request) {
        boxes.push_back(request);
        return Answer::Ok;
    }};
};

TEST_F(Preview, PlaysTheAlbumFromTheWaitingPictureToTheEndPicture) {
    PreviewWindow* shown = command->window();
    command->start();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("预览 - 提示：预览窗口显示的效果与最终生成的视频可能会有些差异"));
    EXPECT_TRUE(shown->isMaximized());
    // 264 x 150 is the waiting picture's size, as PreviewPictures checks.
    EXPECT_EQ(shown->current_picture().size(), QSize(264, 150)) << "the waiting picture first";
    EXPECT_EQ(enables, std::vector<bool>{false});

    // The frames come at the video's size, then the end picture.
    ASSERT_TRUE(test::wait_until([&] { return shown->current_picture().size() == QSize(160, 120); }));
    ASSERT_TRUE(test::wait_until([&] { return run_over(); }));
    EXPECT_TRUE(shown->end_shown());
    EXPECT_EQ(shown->current_picture().size(), QSize(264, 118));
    EXPECT_FALSE(command->busy());
    EXPECT_TRUE(shown->isVisible()) << "the end picture stays up";
}

TEST_F(Preview, AClickOnTheEndPictureReplaysWithoutTheChecksAndAClickWhilePlayingDoesNothing) {
    command->start();
    ASSERT_TRUE(test::wait_until([&] { return run_over(); }));
    // A start that ran the checks would now show the "请选择视频尺寸" box that appears later in this
    // test, so an empty `boxes` proves the replay skipped them.
    album.settings.videoSizeIndex = 0;  // the checks would refuse a new preview now

    QTest::mouseClick(command->window(), Qt::LeftButton);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(command->playing());
    EXPECT_FALSE(command->window()->end_shown());
    // A second click while playing starts nothing, so `enables` holds one false for the first run
    // and one for the replay, with a single true between them.
    QTest::mouseClick(command->window(), Qt::LeftButton);
    EXPECT_EQ(enables, (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(test::wait_until([&] { return run_over(); }));
    EXPECT_TRUE(command->window()->end_shown());

    // Closed and started anew, the checks run again.
    command->window()->close();
    command->start();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("请选择视频尺寸"));
    EXPECT_FALSE(command->window()->isVisible());
}

TEST_F(Preview, ClosingDuringPlaybackStopsTheMusicAndShowsNoEndPicture) {
    // With 250-frame pauses, no waits and 20 s of music, the run is still playing when Escape
    // arrives.
    set_pause_frames(250);  // ten seconds a picture
    add_music(20);
    command->set_waits({0, 0});
    command->start();
    ASSERT_TRUE(test::wait_until([&] { return music->desk().preview_music_playing(); }));
    ASSERT_TRUE(test::wait_until([&] { return command->window()->current_picture().size() == QSize(160, 120); }));

    // Escape hides the window at once; the run still ends and enables the command again, which is
    // what run_over waits for.
    QTest::keyClick(command->window(), Qt::Key_Escape);
    EXPECT_FALSE(command->window()->isVisible());
    ASSERT_TRUE(test::wait_until([&] { return run_over(); }));
    EXPECT_FALSE(command->playing());
    EXPECT_FALSE(command->window()->end_shown());
    EXPECT_FALSE(music->desk().preview_music_playing());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Preview, ARunWithFramesLeftOutSaysSoOnce) {
    // A success flagged with 37 frames left out raises one box that names the count; the second
    // flagged call adds no box.
    command->run_ended(PreviewEnd{Status::success(), true, 37});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("内存不足 @1")));
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("37")));
    command->run_ended(PreviewEnd{Status::success(), true, 0});
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Preview, AFrameThatCannotBeMadeEndsThePreviewAndIsReportedInTheInformationWindow) {
    QStringList reported;
    command->reportProblem = [&](const QString& text) { reported << text; };
    command->start();
    ASSERT_TRUE(test::wait_until([&] { return run_over(); }));
    ASSERT_TRUE(reported.isEmpty());
    // A replay runs without the checks: "从左向右拖出" moves by a seventeenth
    // of the width, not at all in a video 8 pixels wide, so the second
    // picture's frames fail while the preview plays.
    album.settings.videoWidth = 8;
    album.settings.videoHeight = 8;
    album.pictures[1].animationIndex = 27;
    enables.clear();
    QTest::mouseClick(command->window(), Qt::LeftButton);
    ASSERT_TRUE(test::wait_until([&] { return run_over(); }));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("不能用于 8 x 8 的视频"))) << reported[0].toStdString();
    EXPECT_FALSE(command->window()->isVisible()) << "the preview closes so the report can be read";
    EXPECT_FALSE(command->window()->end_shown());
    EXPECT_TRUE(boxes.empty());

    // Closing the preview is no failure.
    command->run_ended(PreviewEnd{Error{ErrorKind::Stopped, "closed"}, false, 0});
    EXPECT_EQ(reported.size(), 1);
}

TEST_F(Preview, VanishedPicturesAreEachReportedAndAPreviewOfNoneEnds) {
    QStringList reported;
    command->reportProblem = [&](const QString& text) { reported << text; };
    // The expected report, built from the path before the file is deleted.
    const QString gone = QString::fromStdString("图片读取失败:\r\n" + album.pictures[1].path);
    std::filesystem::remove(album.pictures[1].path);
    command->start();
    ASSERT_TRUE(test::wait_until([&] { return run_over(); }));
    EXPECT_EQ(reported, QStringList{gone});
    EXPECT_TRUE(command->window()->end_shown()) << "the picture still there is shown";

    // The other goes too; a replay runs without the checks and ends once each picture was tried.
    std::filesystem::remove(album.pictures[0].path);
    reported.clear();
    enables.clear();
    QTest::mouseClick(command->window(), Qt::LeftButton);
    ASSERT_TRUE(test::wait_until([&] { return run_over(); }));
    // Three reports: one for each missing picture, the second of them for picture 1, then the
    // message that no picture could be read.
    ASSERT_EQ(reported.size(), 3);
    EXPECT_EQ(reported[1], gone);
    EXPECT_EQ(reported[2], QString::fromUtf8(NO_PICTURE_READABLE_MESSAGE));
    EXPECT_FALSE(command->window()->isVisible());
    EXPECT_FALSE(command->window()->end_shown());

    // A new preview is refused before it starts.
    command->start();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(NO_PICTURE_READABLE_MESSAGE));
    EXPECT_FALSE(command->window()->isVisible());
}

TEST(PreviewPictures, AreDrawnAtTheirSizes) {
    EXPECT_EQ(preview_waiting_picture().size(), QSize(264, 150));
    EXPECT_EQ(preview_end_picture().size(), QSize(264, 118));
    EXPECT_EQ(preview_blank_picture().size(), QSize(1, 1));
}

TEST(PreviewPainting, SmallPicturesGetABlackFrameAndTheEndPictureNone) {
    QWidget owner;
    PreviewWindow window(&owner);
    // 416 x 316 leaves the 400 x 300 free area named below, with an 8-pixel border on each side.
    window.resize(416, 316);
    QImage red(100, 50, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (bool end : {false, true}) {
        SCOPED_TRACE(end ? "end picture" : "frame");
        window.set_picture(red, end);
        const QImage painted = window.grab().toImage();
        // Centred in the 400 x 300 free area: (158, 133) to (257, 182).
        EXPECT_EQ(painted.pixelColor(158, 133), QColor(Qt::red));
        EXPECT_EQ(painted.pixelColor(257, 182), QColor(Qt::red));
        EXPECT_EQ(painted.pixelColor(157, 132), end ? QColor(Qt::white) : QColor(Qt::black));
        EXPECT_EQ(painted.pixelColor(258, 183), end ? QColor(Qt::white) : QColor(Qt::black));
        EXPECT_EQ(painted.pixelColor(156, 131), QColor(Qt::white));
    }
}

}  // namespace
}  // namespace corvane::ui
