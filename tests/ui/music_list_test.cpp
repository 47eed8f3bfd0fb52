/*
 * Drives the music group of a real main window through a MusicListView bound to the fixture's
 * album, with sound played by SDL's dummy driver and test tones made by the ffmpeg command. The
 * file dialog is replaced by the fixture's answer list, add() clicks the add button with it, and
 * every message box is recorded and answered Ok. A row being auditioned ends in " 试听中", which
 * row_marked checks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "../support/temp_folder.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/music_list.h"
#include "ui/preflight_refusal.h"
#include "ui/window_groups.h"
#include "widget_driver.h"

// The music group of a real main window over real sound (SDL's dummy output).
namespace corvane::ui {
namespace {

using testing::TempFolder;

class MusicGroup : public ::testing::Test {
protected:
    MusicGroup() {
        // Set before the view exists, so any sound it starts uses the dummy driver.
        qputenv("SDL_AUDIODRIVER", "dummy");
        // The view works on the window's music group and the fixture's album.
        view = new MusicListView(*window.bgsoundGroup(), album);
        // The file dialog returns whatever answer holds; an empty list acts as a cancel.
        view->askMusicFiles = [this] { return answer; };
        group = window.bgsoundGroup();
        window.show();
    }

    QString tone(const QString& name, double seconds) {
        const std::string path = folder / name.toStdString();
        // A 44100 Hz sine of the given length written as MP3; -y overwrites an earlier file of the
        // same name.
        const std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=sample_rate=44100 -t " +
                                    std::to_string(seconds) + " -f mp3 '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return QString::fromStdString(path);
    }

    void add(const QStringList& files) {
        answer = files;
        QTest::mouseClick(group->add, Qt::LeftButton);
    }

    void select(int row) { group->list->setCurrentRow(row); }

    bool row_marked(int row) const { return group->list->item(row)->text().endsWith(QStringLiteral(" 试听中")); }


    TempFolder folder;
    Album album;
    MainWindow window;
    BgsoundGroup* group = nullptr;
    MusicListView* view = nullptr;
    QStringList answer;
    std::vector<MessageRequest> boxes;
    ScopedMessageAnswerer answerer{[this](const MessageRequest& request) {
        boxes.push_back(request);
        return Answer::Ok;
    }};
};

TEST_F(MusicGroup, AddsMp3FilesOfAnyCaseAndSkipsEmptyOnes) {
    int changes = 0;
    QObject::connect(view, &MusicListView::music_changed, [&] { ++changes; });
    // The middle file is empty.
    add({tone("one.MP3", 0.3), QString::fromStdString(folder.write("empty.mp3", "")), tone("two.mp3", 0.3)});
    ASSERT_EQ(group->list->count(), 2);
    // An upper-case .MP3 is accepted, and the row starts with the file name.
    EXPECT_TRUE(group->list->item(0)->text().startsWith(QStringLiteral("one.MP3 ")));
    // A 0.3 s tone shows a length of 00:00:00.
    EXPECT_TRUE(group->list->item(1)->text().contains(QStringLiteral("44100Hz     00:00:00")));
    EXPECT_EQ(album.music.size(), 2u);
    // Three files in one add make a single change notice.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(group->remove->isEnabled()) << "no row selected yet";
    select(1);
    EXPECT_TRUE(group->remove->isEnabled());
    EXPECT_TRUE(group->audition->isEnabled());

    answer.clear();  // a cancelled dialog changes nothing
    QTest::mouseClick(group->add, Qt::LeftButton);
    EXPECT_EQ(group->list->count(), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(MusicGroup, RemovingRowsKeepsTheMarkOnTheAuditionedFileAndTheSelectionRules) {
    // Five-second tones, so the audition is still playing while rows are removed.
    add({tone("a.mp3", 5), tone("b.mp3", 5), tone("c.mp3", 5)});
    select(2);
    QTest::mouseClick(group->audition, Qt::LeftButton);
    EXPECT_EQ(group->audition->text(), QStringLiteral("停止"));
    EXPECT_TRUE(row_marked(2));

    select(0);
    QTest::mouseClick(group->remove, Qt::LeftButton);  // a row above the auditioned one
    ASSERT_EQ(group->list->count(), 2);
    EXPECT_EQ(group->list->currentRow(), 0);
    EXPECT_FALSE(row_marked(0));
    // The mark moves with its file from row 2 to row 1.
    EXPECT_TRUE(row_marked(1));
    EXPECT_TRUE(group->list->item(1)->text().startsWith(QStringLiteral("c.mp3")));
    EXPECT_EQ(group->audition->text(), QStringLiteral("停止"));

    select(1);
    QTest::mouseClick(group->remove, Qt::LeftButton);  // the auditioned row itself
    EXPECT_EQ(group->audition->text(), QStringLiteral("试听"));
    // The desk no longer holds an audition index.
    EXPECT_EQ(view->desk().audition_index(), -1);
    EXPECT_EQ(group->list->currentRow(), 0) << "the row above is selected";

    // Removes the last row left.
    QTest::mouseClick(group->remove, Qt::LeftButton);
    EXPECT_EQ(group->list->count(), 0);
    EXPECT_FALSE(group->remove->isEnabled());
    EXPECT_FALSE(group->audition->isEnabled());
}

TEST_F(MusicGroup, DoubleClickSwitchesTheAuditionAndItsEndResetsRowAndButton) {
    // A long tone and a 0.3 s one, so the second audition ends by itself.
    add({tone("a.mp3", 5), tone("b.mp3", 0.3)});
    select(0);
    QTest::mouseClick(group->audition, Qt::LeftButton);
    ASSERT_TRUE(row_marked(0));

    // A preview came and went meanwhile: the end of the audition still resets everything.
    view->preview_started();
    view->preview_ended();
    select(0);
    QTest::mouseClick(group->audition, Qt::LeftButton);
    // Double-clicking another row moves the audition there.
    emit group->list->itemDoubleClicked(group->list->item(1));
    EXPECT_FALSE(row_marked(0));
    EXPECT_TRUE(row_marked(1));
    EXPECT_EQ(group->audition->text(), QStringLiteral("停止"));
    // Waits for the short tone to end.
    ASSERT_TRUE(test::wait_until([&] { return group->audition->text() == QStringLiteral("试听"); }));
    EXPECT_FALSE(row_marked(1));
}

TEST_F(MusicGroup, AFileThatCannotBePlayedWarnsAndTheNextAuditionWorks) {
    // A file whose bytes are not sound, put straight into the album; reload shows it as row 0.
    album.music.add(folder.write("noise.mp3", "not a sound"), 1000.0f, 44100);
    view->reload();
    add({tone("good.mp3", 5)});
    // For this row the audition goes through the desktop opener, set here to fail as if no player
    // were found.
    view->desk().set_desktop_opener([](const std::string&) { return Status(Error{ErrorKind::NotFound, "no player"}); });
    select(0);
    QTest::mouseClick(group->audition, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("无法试听：你的电脑上没有安装可以播放mp3文件的音乐播放器。"));
    EXPECT_EQ(group->audition->text(), QStringLiteral("试听"));

    // Any other failure shows its code in an error box.
    view->desk().set_desktop_opener([](const std::string&) { return Status(Error{ErrorKind::Io, "cannot start", 5}); });
    QTest::mouseClick(group->audition, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, QStringLiteral("错误"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("无法试听, 错误返回值: 5"));

    select(1);
    QTest::mouseClick(group->audition, Qt::LeftButton);
    // The good tone on row 1 still plays after the two failures.
    EXPECT_EQ(group->audition->text(), QStringLiteral("停止"));
}

TEST_F(MusicGroup, AMissingFileStopsTheChecksWithItsRowSelected) {
    ImageItem picture;
    // The file exists but is empty.
    picture.path = folder.write("never-read.jpg", "");  // there, though never read by the checks
    album.pictures.push_back(picture);
    // A chosen video size, so the checks get as far as the music.
    album.settings.videoSizeIndex = 1;
    album.settings.videoWidth = 320;
    album.settings.videoHeight = 240;
    add({tone("a.mp3", 0.3), tone("gone.mp3", 0.3)});
    // Deleted after being added, so the list still shows it.
    std::remove((folder / "gone.mp3").c_str());
    select(0);
    const Preflight checked = prepare_video(album, 0);
    ASSERT_FALSE(checked.passed());
    // The second handler selects the refused row in the list.
    show_preflight_refusal(&window, checked, {[] {}, [this](int row) { view->show_refused_row(row); }});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("背景音乐 [gone.mp3] 已不存在，请重新选择。"));
    // Row 1 holds the missing file.
    EXPECT_EQ(group->list->currentRow(), 1);

    album.settings.musicOn = false;  // music off: nothing to check
    EXPECT_TRUE(prepare_video(album, 0).passed());
}

}  // namespace
}  // namespace corvane::ui
