// The picture strip and the list commands over a real album, real picture
// files and the real loader thread.
#include <gtest/gtest.h>

#include <optional>

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "image/wand.h"
#include "ui/animation_choice_list.h"
#include "ui/picture_list_commands.h"
#include "ui/picture_strip.h"
#include "ui_test_support.h"
#include "widget_driver.h"

namespace corvane::ui {
namespace {


// The icons are made with the image library, started once for these tests
// unless the program's start-up already did.
class ImageLibraryEnvironment : public ::testing::Environment {
public:
    // If the library cannot be started here, library_ stays empty and the tests run with the
    // library that is already running.
    void SetUp() override {
        Result<ImageLibrary> started = ImageLibrary::start();
        if (started) library_.emplace(std::move(started).value());
    }
    // Resetting the optional ends the library this environment started, after every test has run.
    void TearDown() override { library_.reset(); }

private:
    std::optional<ImageLibrary> library_;
};
// Registered during static initialisation, so Google Test sets the environment up before the first
// test; it owns the pointer it is given.
[[maybe_unused]] ::testing::Environment* const image_library_environment =
    ::testing::AddGlobalTestEnvironment(new ImageLibraryEnvironment);

// One colour per picture, so a thumbnail shows which picture it belongs to.
QRgb colour_of(int index) { return QColor::fromHsv((index * 47) % 360, 200, 220).rgb(); }

// Members are constructed in declaration order, so folder, album, fonts, random, imageDir and
// strip all exist before commands receives pointers to them; moving commands higher would hand it
// unbuilt objects.
struct StripFixture : ::testing::Test {
    QTemporaryDir folder;
    Album album;
    FontTable fonts;
    // A fixed seed makes the random animation picks the same on every run.
    std::mt19937 random{7};
    std::string imageDir;
    PictureStrip strip{nullptr};
    PictureListCommands commands{&strip, PictureListContext{&album, &fonts, &random, &imageDir, "http://example.invalid"}};
    QStringList reports;

    StripFixture() {
        // The strip is shown so that isVisible and the item rectangles hold real values in the
        // tests.
        strip.resize(916, 190);
        strip.show();
        QObject::connect(&commands, &PictureListCommands::picture_failed, [this](const QString& r) { reports << r; });
    }

    // Writes a picture filled with its index's colour as "p<index>.<format>" in the temporary
    // folder, for example "p5.bmp" for index 5 saved as BMP.
    QString picture(int index, const char* format = "PNG", QSize size = {64, 48}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(colour_of(index)));
        const QString path = folder.filePath(QStringLiteral("p%1.%2").arg(index).arg(QString(format).toLower()));
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QStringList pictures(int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i) paths << picture(i);
        return paths;
    }
    // Picture loading runs on the loader thread, so this waits, for at most 20 seconds, until the
    // commands report that loading has ended.
    void add_and_wait(const QStringList& paths) {
        commands.add_pictures(paths, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !commands.loading(); }, 20000));
    }
    QStringList labels() const {
        QStringList texts;
        for (int i = 0; i < strip.count(); ++i) texts << strip.item(i)->text();
        return texts;
    }
    QStringList album_names() const {
        QStringList names;
        for (const ImageItem& p : album.pictures) names << QString::fromStdString(p.animationName);
        return names;
    }
    // The colour in the middle of the thumbnail shown at `position`.
    QRgb thumbnail_colour(int position) const {
        const QImage icon = strip.item(position)->icon().pixmap(THUMBNAIL_SIDE).toImage();
        // The alpha bits are forced to opaque so the pixel compares equal with the opaque colour
        // from colour_of.
        return icon.pixel(icon.width() / 2, icon.height() / 2) | 0xff000000u;
    }
    // The index of the picture file shown in the album at `position`.
    int picture_index(int position) const {
        const QString name = QString::fromStdString(album.pictures[position].fileName);
        // Reads the number between the leading "p" and the dot: "p12.png" gives mid(1, 2), which
        // is "12".
        return name.mid(1, name.indexOf('.') - 1).toInt();
    }
};

TEST_F(StripFixture, NewPicturesGetNoAnimationFirstThenEachADifferentOne) {
    QSignalSpy counts(&commands, &PictureListCommands::picture_count_changed);
    EXPECT_TRUE(strip.tips_picture()->isVisible());
    add_and_wait(pictures(3));
    ASSERT_EQ(album.pictures.size(), 3u);
    // Only the first picture gets ANIM_NONE; each later one gets an index from 0 to 92 that
    // differs from its neighbour's.
    EXPECT_EQ(album.pictures[0].animationIndex, ANIM_NONE);
    EXPECT_EQ(labels()[0], "无动画");
    for (int i = 1; i < 3; ++i) {
        EXPECT_GE(album.pictures[i].animationIndex, 0);
        EXPECT_LE(album.pictures[i].animationIndex, 92);
        EXPECT_NE(album.pictures[i].animationIndex, album.pictures[i - 1].animationIndex);
    }
    EXPECT_EQ(labels(), album_names());
    // Each thumbnail's middle pixel matches its own picture's colour, so icons were not swapped
    // while loading.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(thumbnail_colour(i), colour_of(i)) << i;
    EXPECT_FALSE(strip.tips_picture()->isVisible());
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.last().at(0).toInt(), 3);
}

TEST_F(StripFixture, DroppingAddsOnlyPicturesAndReportsFilesThatAreNot) {
    // A folder named like a picture, a text file, a missing file and a file with a picture
    // extension but no picture data are all offered next to one real BMP.
    QDir(folder.path()).mkdir("folder.jpg");
    QFile text(folder.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    QFile fake(folder.filePath("fake.jpg"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a picture at all");
    fake.close();
    const QString real = picture(5, "BMP");

    commands.add_dropped_pictures({folder.filePath("notes.txt"), folder.filePath("missing.png"), real,
                                   folder.filePath("fake.jpg")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !commands.loading(); }, 20000));
    ASSERT_EQ(album.pictures.size(), 1u);
    EXPECT_EQ(QString::fromStdString(album.pictures[0].path), real);
    // Only the fake picture is reported; the text file and the missing file are skipped without a
    // report.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], "无法识别的图片:\r\n" + folder.filePath("fake.jpg"));

    // A folder whose name looks like a picture is tried and reported, not added.
    reports.clear();
    commands.add_dropped_pictures({folder.filePath("folder.jpg")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !commands.loading(); }, 20000));
    EXPECT_EQ(album.pictures.size(), 1u);
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(StripFixture, MovingAndShufflingCarryPicturesAndCaptionsButNotAnimations) {
    add_and_wait(pictures(5));
    album.pictures[1].caption.text = "second";
    const QStringList labelsBefore = labels();

    strip.select_only(1);
    // Moving the second picture left swaps the two files and the caption that goes with it, while
    // the animation labels stay in their places.
    commands.move_picture(/*left=*/true);
    EXPECT_EQ(labels(), labelsBefore);
    EXPECT_EQ(album_names(), labelsBefore);
    EXPECT_EQ(picture_index(0), 1);
    EXPECT_EQ(picture_index(1), 0);
    EXPECT_EQ(album.pictures[0].caption.text, "second");
    EXPECT_EQ(thumbnail_colour(0), colour_of(1));
    EXPECT_EQ(thumbnail_colour(1), colour_of(0));
    // The selection follows the moved picture to its new place.
    EXPECT_EQ(strip.selected_positions(), std::vector<int>{0});
    commands.move_picture(/*left=*/true);  // already first: nothing moves
    EXPECT_EQ(picture_index(0), 1);

    // After a shuffle the labels still match the places, and every thumbnail still matches the
    // file now shown there.
    commands.shuffle_pictures();
    EXPECT_EQ(labels(), labelsBefore);
    EXPECT_EQ(album_names(), labelsBefore);
    for (int position = 0; position < 5; ++position)
        EXPECT_EQ(thumbnail_colour(position), colour_of(picture_index(position))) << position;
}

TEST_F(StripFixture, RemovingTheFirstPictureTakesTheNewFirstOnesAnimation) {
    add_and_wait(pictures(4));
    ASSERT_NE(album.pictures[1].animationIndex, ANIM_NONE);
    // Pictures 0 and 2 are removed together, leaving pictures 1 and 3.
    strip.item(0)->setSelected(true);
    strip.item(2)->setSelected(true);
    commands.remove_selected_pictures();
    ASSERT_EQ(album.pictures.size(), 2u);
    EXPECT_EQ(picture_index(0), 1);
    EXPECT_EQ(picture_index(1), 3);
    // The new first picture loses its animation and shows the no-animation label.
    EXPECT_EQ(album.pictures[0].animationIndex, ANIM_NONE);
    EXPECT_EQ(labels(), album_names());
    EXPECT_EQ(labels()[0], "无动画");
    EXPECT_EQ(thumbnail_colour(1), colour_of(3));

    strip.selectAll();
    commands.remove_selected_pictures();
    EXPECT_TRUE(album.pictures.empty());
    EXPECT_EQ(strip.count(), 0);
    // Once the album is empty the tips picture is shown again.
    EXPECT_TRUE(strip.tips_picture()->isVisible());
}

TEST_F(StripFixture, BulkAnimationsKeepTheFirstPictureWithoutOne) {
    add_and_wait(pictures(6));
    commands.randomise_animations();
    // Random animations never touch the first picture; from the third on, each differs from the
    // one before it.
    EXPECT_EQ(album.pictures[0].animationIndex, ANIM_NONE);
    for (int i = 2; i < 6; ++i) EXPECT_NE(album.pictures[i].animationIndex, album.pictures[i - 1].animationIndex);
    EXPECT_EQ(labels(), album_names());

    strip.select_only(3);
    // The selected fourth picture's animation is copied to every picture but the first.
    commands.apply_animation_to_all();
    const int chosen = album.pictures[3].animationIndex;
    EXPECT_EQ(album.pictures[0].animationIndex, ANIM_NONE);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(album.pictures[i].animationIndex, chosen);
    EXPECT_EQ(labels(), album_names());
}

TEST_F(StripFixture, CaptionArrangementsMoveTheBadges) {
    add_and_wait(pictures(3));
    // Every picture gets an enabled caption at position 4, but the third one's text is only
    // spaces.
    album.settings.captionsOn = true;
    for (ImageItem& p : album.pictures) {
        p.caption.enabled = 1;
        p.caption.position = 4;
        p.caption.text = "caption";
    }
    album.pictures[2].caption.text = "  ";  // blank: no badge

    // The diagonal arrangement alternates positions 1 and 2 from the first picture on, blank
    // captions included, so the third gets 1 again.
    commands.arrange_captions(CaptionArrangement::edge_diagonal);
    EXPECT_EQ(album.pictures[0].caption.position, 1);
    EXPECT_EQ(album.pictures[1].caption.position, 2);
    EXPECT_EQ(album.pictures[2].caption.position, 1);
    QLabel* bottomLeft = strip.shown_badge(0);
    QLabel* topRight = strip.shown_badge(1);
    ASSERT_TRUE(bottomLeft && topRight);
    // The picture with a blank caption shows no badge.
    EXPECT_FALSE(strip.shown_badge(2));
    EXPECT_EQ(bottomLeft->text(), "文字");
    const QRect first = strip.visualItemRect(strip.item(0));
    const QRect second = strip.visualItemRect(strip.item(1));
    // The badge's place inside its item rectangle is checked against the position set: the first
    // at the left and bottom, the second at the right and top.
    EXPECT_LT(bottomLeft->x() - first.left(), 20);           // at the left edge
    EXPECT_GT(bottomLeft->y(), first.top() + 100);            // near the bottom
    EXPECT_GT(topRight->x() - second.left(), 100);           // at the right edge
    EXPECT_LT(topRight->y(), second.top() + 20);              // near the top

    // With captions turned off for the album, refreshing removes the badges.
    album.settings.captionsOn = false;
    commands.refresh_caption_badges();
    EXPECT_FALSE(strip.shown_badge(0));
}

TEST_F(StripFixture, TheChooserSetsTheSelectedPicturesAnimation) {
    add_and_wait(pictures(3));
    strip.setFocus();
    strip.select_only(1);
    // The chooser is placed over the selected item and starts on that picture's current animation.
    strip.place_animation_chooser();
    AnimationChoiceList* chooser = strip.animation_chooser();
    ASSERT_TRUE(chooser->isVisibleTo(&strip));
    EXPECT_EQ(chooser->currentText(), labels()[1]);
    const QRect item = strip.visualItemRect(strip.item(1));
    EXPECT_TRUE(item.contains(chooser->parentWidget()->geometry().topLeft()));

    // Activating the separator row changes no animation and leaves the chooser open.
    chooser->setCurrentIndex(chooser->findText("--------------------"));
    emit chooser->activated(chooser->currentIndex());  // a separator changes nothing
    EXPECT_EQ(labels(), album_names());
    EXPECT_TRUE(chooser->isVisibleTo(&strip));

    const int fade = chooser->findText("淡入淡出");
    chooser->setCurrentIndex(fade);
    emit chooser->activated(fade);
    // Choosing the fade row sets animation 31 on the selected picture, updates its label and hides
    // the chooser.
    EXPECT_EQ(album.pictures[1].animationIndex, 31);
    EXPECT_EQ(labels()[1], "淡入淡出");
    EXPECT_FALSE(chooser->isVisibleTo(&strip));

    strip.select_only(0);
    chooser->setCurrentIndex(chooser->findText("淡入淡出"));
    // The first picture, kept without an animation by the bulk commands, can still be given one
    // here.
    emit chooser->activated(chooser->currentIndex());  // the first picture may be given one here
    EXPECT_EQ(album.pictures[0].animationIndex, 31);
}

TEST_F(StripFixture, TheDroppedChooserShowsItsRowsAndGoesOnceUsed) {
    add_and_wait(pictures(2));
    // The dropped list is asked to show 22 rows at once.
    strip.set_chooser_rows(22);
    strip.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&strip));
    AnimationChoiceList* chooser = strip.animation_chooser();
    // Selecting picture 0 and then picture 1 moves the selection, which shows the chooser over the
    // second picture.
    auto show_chooser = [&] {
        // This platform leaves the closed list the active window.
        QApplication::setActiveWindow(&strip);
        strip.setFocus();
        strip.select_only(0);
        strip.select_only(1);
        ASSERT_TRUE(chooser->isVisibleTo(&strip));
    };
    // Picks a row in the dropped list as a user does, and lets the list close.
    auto pick = [&](const QString& row) {
        chooser->showPopup();
        QAbstractItemView* list = chooser->view();
        list->setCurrentIndex(chooser->model()->index(chooser->findText(row), 0));
        QTest::keyClick(list, Qt::Key_Return);
        // The short wait lets the dropped list close and its choice be handled before the test
        // checks the outcome.
        QTest::qWait(50);
    };

    show_chooser();
    chooser->showPopup();
    QAbstractItemView* list = chooser->view();
    ASSERT_TRUE(list->isVisible());
    int rowsShown = 0;
    for (int row = 0; row < chooser->count(); ++row)
        rowsShown += list->viewport()->rect().contains(list->visualRect(chooser->model()->index(row, 0)));
    EXPECT_EQ(rowsShown, 22);
    chooser->hidePopup();

    show_chooser();
    pick("--------------------");  // nothing is chosen, and the chooser goes
    EXPECT_FALSE(chooser->isVisibleTo(&strip));
    EXPECT_EQ(labels(), album_names());

    show_chooser();
    pick("淡入淡出");
    EXPECT_EQ(album.pictures[1].animationIndex, 31);
    EXPECT_EQ(labels()[1], "淡入淡出");
    EXPECT_FALSE(chooser->isVisibleTo(&strip));
    // Once a row is used the chooser goes and the keyboard focus returns to the strip.
    EXPECT_EQ(strip.focusWidget(), &strip);
}

TEST_F(StripFixture, TheAlbumNeverGrowsPastItsLimit) {
    test::BoxRecorder messages;
    // Two places are left, so of four new pictures two join and one message names the limit.
    album.pictures.resize(MAX_PICTURES - 2);
    add_and_wait(pictures(4));
    EXPECT_EQ(album.pictures.size(), static_cast<std::size_t>(MAX_PICTURES));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "最多可以添加 1000 张图片");

    messages.shown.clear();
    // With the album full, a drop is refused at once: no loading starts and only a "提示" box is
    // shown.
    commands.add_dropped_pictures({picture(9)});
    EXPECT_FALSE(commands.loading());
    EXPECT_EQ(album.pictures.size(), static_cast<std::size_t>(MAX_PICTURES));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "提示");
}

TEST_F(StripFixture, AddingManyPicturesKeepsTheWindowResponsive) {
    const QStringList paths = pictures(120);
    QStringList statuses;
    QObject::connect(&commands, &PictureListCommands::status_text, [&](const QString& s) { statuses << s; });
    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    // The 5 ms timer counts event loop turns, which can only happen if the adding leaves the GUI
    // thread free.
    heartbeat.start(5);
    commands.add_pictures(paths, false);
    EXPECT_TRUE(commands.loading());  // the call returns before the icons are made
    EXPECT_TRUE(album.pictures.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !commands.loading(); }, 60000));
    EXPECT_EQ(album.pictures.size(), 120u);
    EXPECT_GT(ticks, 1);
    // One status arrives per picture, from 1 of 120 to 120 of 120.
    ASSERT_EQ(statuses.size(), 120);
    EXPECT_EQ(statuses.front(), "加载图片: 1 / 120");
    EXPECT_EQ(statuses.back(), "加载图片: 120 / 120");
    // Every seventeenth thumbnail is checked against the file shown at its place.
    for (int i = 0; i < 120; i += 17) EXPECT_EQ(thumbnail_colour(i), colour_of(picture_index(i)));
}

TEST_F(StripFixture, RemovingAllWhileAddingDropsTheRest) {
    commands.add_pictures(pictures(40), false);
    // Waiting for the first picture makes sure the removal happens while the loader is still
    // working on the rest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !album.pictures.empty(); }, 20000));
    commands.remove_all_pictures();
    // Removing all ends the loading at once; the 200 ms wait shows that no late picture joins
    // afterwards.
    EXPECT_FALSE(commands.loading());
    QTest::qWait(200);
    EXPECT_TRUE(album.pictures.empty());
    EXPECT_EQ(strip.count(), 0);
}

TEST_F(StripFixture, ShowingAnOpenedAlbumMakesItsIconsInTheBackground) {
    const QStringList paths = pictures(3);
    // The pictures are put into the album directly, as an opened album would hold them, without
    // the loader.
    for (const QString& path : paths) append_picture(album, fonts, path.toStdString(), false, random);
    // The labels are shown at once, while the icons are made in the background and appear later.
    commands.show_album();
    EXPECT_EQ(labels(), album_names());
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail_colour(2) == colour_of(2); }, 20000));
    EXPECT_EQ(thumbnail_colour(0), colour_of(0));
}

}  // namespace
}  // namespace corvane::ui
