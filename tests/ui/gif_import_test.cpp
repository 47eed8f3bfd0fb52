#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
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
        command.pictureCount = [this] { return pictures; };
        command.addPicture = [this](const std::string& path) {
            added.push_back(path);
            ++pictures;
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
        const std::string command = "convert " + arguments + " -loop 0 '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return QString::fromStdString(path);
    }

    void import(const QString& file) {
        command.askGifFile = [file] { return file; };
        command.run();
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
    const QRegularExpression first(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d-1001\\.jpg$"));
    EXPECT_TRUE(first.match(QString::fromStdString(added[0]).section('/', -1)).hasMatch()) << added[0];
    EXPECT_EQ(temp_files().size(), 12);
    EXPECT_EQ(status.text(), QString::fromStdString(gif_progress_text(12, 12)));

    // Again in the same run: the numbers go on, no name is used twice.
    import(make_gif("again.gif", 2));
    EXPECT_TRUE(QString::fromStdString(added[12]).contains(QStringLiteral("-1013.jpg")));
    EXPECT_EQ(temp_files().size(), 14);
}

TEST_F(GifImportTest, TheLimitStopsTheImportBeforeAFrameIsWritten) {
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

TEST_F(GifImportTest, RefusesOtherFiles) {
    import(QString::fromStdString(source.write("picture.png", "x")));
    import(QString::fromStdString(source.write("broken.gif", "GIF89a but nothing else")));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(boxes[1].caption, QStringLiteral("错误"));
    for (const MessageRequest& box : boxes) EXPECT_EQ(box.text, QStringLiteral("选择的文件格式不对，请选择一个gif动画文件。"));
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(tails, 0);

    command.askGifFile = [] { return QString(); };  // cancelled
    command.run();
    EXPECT_EQ(boxes.size(), 2u);
}

}  // namespace
}  // namespace corvane::ui
