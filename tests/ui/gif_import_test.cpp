/*
 * Runs GifImportCommand against fake album hooks: the fixture counts pictures, records each frame
 * path handed to addPicture, and counts limit warnings and list-tail calls, while every message
 * box is recorded and answered Ok. Test GIFs come from the convert command or are written byte by
 * byte. Each import goes through import(), which starts the command and, when it keeps running on
 * its thread, waits for finished. Frame files land in the temp folder, so its listing shows what
 * was written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWidget>

#include <cstdlib>

#include "../support/temp_folder.h"
#include "ui/gif_import.h"
#include "ui/message_box.h"

namespace corvane::ui {
namespace {

using testing::TempFolder;

class GifImportTest : public ::testing::Test {
protected:
    GifImportTest() : command(&owner, &status, temp.path()) {
        // pictureCount reads the fixture's counter, so a test can start the album near its limit.
        command.pictureCount = [this] { return pictures; };
        command.addPicture = [this](const std::string& path) {
            added.push_back(path);
            ++pictures;
            // Every frame is accepted.
            return true;
        };
        command.showPictureLimit = [this] { ++limitWarnings; };
        command.listTail = [this] { ++tails; };
    }

    // A GIF of `frames` frames made with the image library's command-line tool.
    QString make_gif(const std::string& name, int frames, const std::string& frame = "xc:red") {
        std::string arguments = "-size 12x10";
        for (int i = 0; i < frames; ++i) arguments += " " + frame;
        const std::string path = source / name;
        // The path is single-quoted for the shell; -loop 0 makes the GIF loop.
        const std::string command = "convert " + arguments + " -loop 0 '" + path + "'";
        // A non-zero exit fails the test and prints the command.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return QString::fromStdString(path);
    }

    // Runs one import to its end; the frames are written on the import's thread.
    void import(const QString& file) {
        command.askGifFile = [file] { return file; };
        // The spy is made before run() so that a finished sent during the call is caught.
        QSignalSpy finished(&command, &GifImportCommand::finished);
        command.run();
        // A refused file ends inside run(); only an import still running has a progress window to
        // wait on, for up to a minute.
        if (command.running()) {
            EXPECT_NE(command.progressWindow(), nullptr);
            ASSERT_TRUE(finished.wait(60000));
        }
        // Whatever the outcome, the progress window is gone once the import has ended.
        EXPECT_EQ(command.progressWindow(), nullptr);
    }

    QStringList temp_files() const { return QDir(QString::fromStdString(temp.path())).entryList(QDir::Files, QDir::Name); }

    TempFolder source;
    TempFolder temp;
    QWidget owner;
    QLabel status;
    GifImportCommand command;
    int pictures = 0;
    std::vector<std::string> added;
    int limitWarnings = 0;
    int tails = 0;
    std::vector<MessageRequest> boxes;
    // Answering Ok keeps any box from blocking the test.
    ScopedMessageAnswerer answerer{[this](const MessageRequest& request) {
        boxes.push_back(request);
        return Answer::Ok;
    }};
};

TEST_F(GifImportTest, EveryFrameBecomesAPictureFileWithANameOfItsOwn) {
    import(make_gif("twelve.GIF", 12));
    ASSERT_EQ(added.size(), 12u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(tails, 1);
    // The first frame's name is three groups of two digits followed by a counter that starts at
    // 1001.
    const QRegularExpression first(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d-1001\\.jpg$"));
    EXPECT_TRUE(first.match(QString::fromStdString(added[0]).section('/', -1)).hasMatch()) << added[0];
    EXPECT_EQ(temp_files().size(), 12);
    // The status label is left at the last progress text, here 12 of 12.
    EXPECT_EQ(status.text(), QString::fromStdString(gif_progress_text(12, 12)));

    // Again in the same run: the numbers go on, no name is used twice.
    import(make_gif("again.gif", 2));
    // The counter carries over between imports: twelve frames took 1001 to 1012, so the next frame
    // gets 1013.
    EXPECT_TRUE(QString::fromStdString(added[12]).contains(QStringLiteral("-1013.jpg")));
    EXPECT_EQ(temp_files().size(), 14);
}

TEST_F(GifImportTest, TheLimitStopsTheImportBeforeAFrameIsWritten) {
    // With 995 pictures already there, only five of the twelve frames fit before the limit; one
    // warning is shown and the list tail still runs once.
    pictures = 995;
    import(make_gif("twelve.gif", 12));
    EXPECT_EQ(added.size(), 5u);
    EXPECT_EQ(limitWarnings, 1);
    EXPECT_EQ(tails, 1);
    EXPECT_EQ(temp_files().size(), 5) << "no frame file is left without its picture";
}

TEST_F(GifImportTest, TransparentFramesArePngFiles) {
    import(make_gif("clear.gif", 2, "xc:none"));
    ASSERT_EQ(added.size(), 2u);
    EXPECT_TRUE(added[0].ends_with(".png"));
}

// A few hundred bytes that unfold into frames of 4000 x 4000: 取消 ends the
// import after the frame at hand, and every frame file written is in the album.
TEST_F(GifImportTest, CancelEndsALargeImportAndLeavesNoFrameOutside) {
    std::string gif = "GIF89a";
    // Appends a 16-bit value low byte first.
    auto put16 = [&gif](int value) {
        gif += static_cast<char>(value & 0xFF);
        gif += static_cast<char>((value >> 8) & 0xFF);
    };
    put16(4000), put16(4000);
    gif += std::string("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);  // two colours
    // Fifty frames, so a cancel after the first leaves most of them unwritten.
    for (int i = 0; i < 50; ++i) {
        gif += ',';
        put16(i), put16(0), put16(1), put16(1);
        gif += std::string("\x00\x02\x02\x44\x01\x00", 6);  // one black pixel
    }
    gif += ';';
    // The cancel is clicked while a frame is being added, so it arrives in the middle of the
    // import.
    command.addPicture = [this](const std::string& path) {
        added.push_back(path);
        command.progressWindow()->findChild<QPushButton*>()->click();  // 取消
        return true;
    };
    import(QString::fromStdString(source.write("large.gif", gif)));
    // How many frames get in depends on how far the import has got when the cancel is seen; the
    // bounds allow one to three.
    EXPECT_GE(added.size(), 1u);
    EXPECT_LE(added.size(), 3u);
    // Every frame file in the temp folder belongs to an added picture.
    EXPECT_EQ(temp_files().size(), static_cast<qsizetype>(added.size()));
    EXPECT_EQ(tails, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GifImportTest, RefusesTooLargeScreensSayingWhy) {
    std::string gif = "GIF89a";
    gif += std::string("\x00\x20\x00\x20\x80\x00\x00\x00\x00\x00\xff\xff\xff", 13);  // 8192 x 8192
    gif += std::string(",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 16);
    import(QString::fromStdString(source.write("screen.gif", gif)));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("错误"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("gif动画的画面太大，无法导入:"))) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("8192 x 8192")));
    // When the screen size is refused, nothing is added and no frame file is written.
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(temp_files().isEmpty());
}

TEST_F(GifImportTest, RefusesOtherFiles) {
    import(QString::fromStdString(source.write("picture.png", "x")));
    import(QString::fromStdString(source.write("broken.gif", "GIF89a but nothing else")));
    ASSERT_EQ(boxes.size(), 2u);
    // A file that is not a GIF gets a 提示 box and a GIF that cannot be read gets 错误, both with the
    // same text.
    EXPECT_EQ(boxes[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(boxes[1].caption, QStringLiteral("错误"));
    for (const MessageRequest& box : boxes) EXPECT_EQ(box.text, QStringLiteral("选择的文件格式不对，请选择一个gif动画文件。"));
    EXPECT_TRUE(added.empty());
    // The list tail runs only after an import that got going, never after a refused file.
    EXPECT_EQ(tails, 0);

    command.askGifFile = [] { return QString(); };  // cancelled
    command.run();
    // A cancelled file dialog shows no box.
    EXPECT_EQ(boxes.size(), 2u);
}

}  // namespace
}  // namespace corvane::ui
