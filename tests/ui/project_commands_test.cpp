// New, Open, Save, Save as and the exit sequence, with the save question
// answered as a user would, against real project files.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/temporary_pictures.h"
#include "model/project_file.h"
#include "support/files.h"
#include "ui/project_commands.h"
#include "ui/window_commands.h"
#include "ui/window_groups.h"
#include "ui_test_support.h"

namespace corvane::ui {
namespace {

using test::BoxRecorder;
using test::DesktopTest;
using test::make_picture;

class ProjectCommandsTest : public DesktopTest {
protected:
    // app, state, dir and window() come from DesktopTest; project() is the application's
    // ProjectCommands.
    ProjectCommands& project() { return app->project(); }
    // A path inside the test's temporary folder, with name read as UTF-8.
    std::string project_file(const char* name) { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
    // The save dialog answers with `path`, or is cancelled when none.
    void save_dialog_answers(std::optional<std::string> path) {
        // path is copied into the lambda, so each call returns what it held when it was set;
        // nullopt acts as a cancelled dialog.
        project().askSavePath = [path] { return path; };
    }
};

// With no pictures there is nothing to save, so neither New nor exit shows a box.
TEST_F(ProjectCommandsTest, AnEmptyAlbumNeverAsks) {
    BoxRecorder boxes;
    EXPECT_TRUE(project().new_project());
    EXPECT_TRUE(project().exit_application());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProjectCommandsTest, YesGoesOnOnlyWhenTheSaveWorked) {
    // One picture makes the album count as changed, so the save question appears.
    state.album.pictures = {picture(make_picture(dir, "a.png"))};
    {
        // "是", then the save dialog is cancelled: New stops, the album stays.
        BoxRecorder boxes({Answer::Yes});
        save_dialog_answers(std::nullopt);
        EXPECT_FALSE(project().new_project());
        EXPECT_EQ(state.album.pictures.size(), 1u);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("询问"));
        EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(SAVE_CHANGES_QUESTION));
    }
    {
        // "是", and the file cannot be written: the exit stops with the error shown.
        BoxRecorder boxes({Answer::Yes, Answer::Ok});
        // missing-folder does not exist, so the write fails; the second answer, Ok, closes the
        // error box.
        save_dialog_answers(project_file("missing-folder/x.dat"));
        bool exited = false;
        QObject::connect(&project(), &ProjectCommands::exit_confirmed, [&] { exited = true; });
        EXPECT_FALSE(project().exit_application());
        EXPECT_FALSE(exited);
        EXPECT_TRUE(window().isVisible());
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("错误"));
        EXPECT_EQ(state.album.pictures.size(), 1u);
    }
    {
        // "是" with a good name: saved, then the new project starts.
        BoxRecorder boxes({Answer::Yes});
        // A name without an extension is saved as kept.dat.
        save_dialog_answers(project_file("kept"));
        EXPECT_TRUE(project().new_project());
        EXPECT_TRUE(QFile::exists(QString::fromStdString(project_file("kept.dat"))));
        EXPECT_TRUE(state.album.pictures.empty());
        EXPECT_EQ(window().windowTitle(), QStringLiteral("Corvane电子相册制作工具 V6.5 - 新项目"));
    }
    {
        // "取消" keeps everything without saving.
        state.album.pictures = {picture(make_picture(dir, "b.png"))};
        BoxRecorder boxes({Answer::Cancel});
        // Cancel returns false before any file is read.
        EXPECT_FALSE(project().open_project());
        EXPECT_EQ(state.album.pictures.size(), 1u);
    }
}

TEST_F(ProjectCommandsTest, NewShowsANewPicturesCaptionControls) {
    state.album.pictures = {picture(make_picture(dir, "a.png"))};
    // With picture 0 selected and current, refresh_selection loads its caption into the controls,
    // and setting the position writes 7 back to the picture.
    app->commands().strip.selectedPictures = [] { return std::vector<int>{0}; };
    app->commands().strip.currentPicture = [] { return std::optional<int>(0); };
    CaptionGroup* caption = window().captionGroup();
    QCheckBox* captions = caption->enable;
    QComboBox* position = caption->position;
    QLineEdit* text = caption->text;
    captions->setChecked(true);
    app->commands().refresh_selection();
    position->setCurrentIndex(7);
    text->setFocus();
    text->setText(QStringLiteral("旧的文字"));
    ASSERT_EQ(state.album.pictures[0].caption.position, 7);

    BoxRecorder boxes({Answer::No});
    // Nothing is selected by the time new_project runs, so the controls can only show the
    // new-caption defaults: the default position, no text and captions off.
    app->commands().strip.selectedPictures = [] { return std::vector<int>{}; };
    app->commands().strip.currentPicture = [] { return std::nullopt; };
    ASSERT_TRUE(project().new_project());
    EXPECT_EQ(position->currentIndex(), NEW_CAPTION_POSITION);
    EXPECT_EQ(position->currentText(), QStringLiteral("中间下方"));
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_FALSE(captions->isChecked());
}

TEST_F(ProjectCommandsTest, SaveAsNeedsASavedProjectAndSaveAChange) {
    // Refreshes the menu and returns the (save enabled, save as enabled) pair.
    auto menu_states = [&] {
        project().update_project_menu();
        return std::pair{window().projectActions().save->isEnabled(), window().projectActions().saveAs->isEnabled()};
    };
    EXPECT_EQ(menu_states(), std::pair(false, false));
    state.album.pictures = {picture(make_picture(dir, "a.png"))};
    EXPECT_EQ(menu_states(), std::pair(true, false));  // never saved: only "保存"

    save_dialog_answers(project_file("album"));
    ASSERT_TRUE(project().save());
    // ".dat" is appended to the name from the dialog, and the title shows the file name.
    EXPECT_EQ(state.project.path, project_file("album.dat"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Corvane电子相册制作工具 V6.5 - album.dat"));
    EXPECT_EQ(menu_states(), std::pair(false, true));  // saved and unchanged
    // Changing a caption counts as a change, so save is enabled again.
    state.album.pictures[0].caption.text = "changed";
    EXPECT_EQ(menu_states(), std::pair(true, true));

    // A name that already ends in .DAT keeps it.
    save_dialog_answers(project_file("other.DAT"));
    // The extension check ignores case, so "other.DAT" gets no second ".dat".
    ASSERT_TRUE(project().save_as());
    EXPECT_EQ(state.project.path, project_file("other.DAT"));
}

TEST_F(ProjectCommandsTest, TemporaryPicturesAreKeptBesideTheSavedProject) {
    // make_picture creates the frame under dir's temp folder.
    const std::string frame = make_picture(dir, "temp/gif_frame_1.png");
    state.album.pictures = {picture(make_picture(dir, "a.png")), picture(frame)};
    // Work that includes temporary pictures is offered for saving like any other.
    EXPECT_TRUE(project().is_modified());
    save_dialog_answers(project_file("trip.dat"));
    {
        BoxRecorder boxes({Answer::Yes});
        // Yes saves to trip.dat. It then copies the temp frame into the project's kept-pictures
        // folder, points the picture at the copy and removes the original.
        ASSERT_TRUE(project().exit_application());
    }
    const std::string kept = kept_pictures_folder(project_file("trip.dat")) + "/gif_frame_1.png";
    EXPECT_EQ(state.album.pictures[1].path, kept);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(kept)));
    // Leaving deleted the temporary copy; the project still finds its picture.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(frame)));
    EXPECT_FALSE(project().is_modified());
}

TEST_F(ProjectCommandsTest, OpenStopsAtTheListLimitAndSaysHowManyWereLeft) {
    Album big;
    const std::string path = make_picture(dir, "p.png");
    // The same picture path MAX_PICTURES + 3 times; opening keeps MAX_PICTURES and reports the 3
    // left behind in one box.
    for (int i = 0; i < MAX_PICTURES + 3; ++i) big.pictures.push_back(picture(path));
    const std::string file = project_file("big.dat");
    ASSERT_TRUE(project_write(big, file));
    BoxRecorder boxes;
    EXPECT_TRUE(project().open_project_file(file));
    EXPECT_EQ(state.album.pictures.size(), static_cast<std::size_t>(MAX_PICTURES));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("最多可以添加 1000 张图片\n\n项目中其余的 3 张图片没有加载。"));
}

TEST_F(ProjectCommandsTest, OpenReportsMissingPicturesAndAFormatErrorKeepsWhatWasRead) {
    const std::string file = project_file("broken.dat");
    const std::string good = make_picture(dir, "good.png");
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Everything up to the video size, but no pause_time.
    out.write(QStringLiteral(R"({"text_watermark":0,"text_watermark_font":0,"text_watermark_color":8,"logo":0,
        "logo_path":"","logo_location":2,"bgsound":1,"bgsound_auto_set_pause_time":0,"video_size":"1280x720",
        "imgs":[{"path":"%1/nothing.png","animationIndex":3,"animationName":"","fileName":"nothing.png",
                 "watermark_location":4,"watermark_text":""},
                {"path":"%2","animationIndex":5,"animationName":"","fileName":"good.png",
                 "watermark_location":1,"watermark_text":"hi"}]})")
                  .arg(dir.path(), QString::fromStdString(good))
                  .toUtf8());
    out.close();
    std::vector<QString> problems;
    project().reportProblem = [&](const QString& line) { problems.push_back(line); };
    BoxRecorder boxes;
    // Open fails, yet the readable picture, its watermark_text "hi" as caption and the 1280 width
    // are kept. The project path stays empty, so the title still reads 新项目.
    EXPECT_FALSE(project().open_project_file(file));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("图片读取失败:\r\n")));
    ASSERT_EQ(state.album.pictures.size(), 1u);
    EXPECT_EQ(state.album.pictures[0].caption.text, "hi");
    EXPECT_EQ(state.album.settings.videoWidth, 1280);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("文件格式不对！\n\n") + QString::fromStdString(file));
    EXPECT_TRUE(state.project.path.empty());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Corvane电子相册制作工具 V6.5 - 新项目"));
}

TEST_F(ProjectCommandsTest, AProjectInAFolderNamedInGbkOpensAndAFailedOpenNamesTheFile) {
    // The folder's name is GBK bytes, as another system left it; the program keeps them.
    const std::string folder = dir.path().toStdString() + "/\xd6\xd0\xce\xc4";
    ASSERT_TRUE(make_folders(folder).ok());
    {
        BoxRecorder boxes;
        // gone.dat was never written, so the box reports that it cannot be opened and names the
        // file with the same bytes.
        EXPECT_FALSE(project().open_project_file(folder + "/gone.dat"));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("读取文件时出错, 无法打开文件句柄\n\n") +
                                           QString::fromStdString(folder + "/gone.dat"));
    }
    Album album;
    album.pictures = {picture(make_picture(dir, "a.png"))};
    ASSERT_TRUE(project_write(album, folder + "/trip.dat").ok());
    BoxRecorder boxes;
    EXPECT_TRUE(project().open_project_file(folder + "/trip.dat"));
    EXPECT_EQ(state.album.pictures.size(), 1u);
    EXPECT_EQ(state.project.path, folder + "/trip.dat");
    EXPECT_TRUE(boxes.shown.empty());
    // Qt cannot name the folder to remove it with the rest.
    std::filesystem::remove_all(folder);
}

TEST_F(ProjectCommandsTest, CloseButtonThatHidesAsksNothingEvenWithChanges) {
    // 1 makes the close button hide the window, so closing asks nothing even with a picture added.
    state.preferences.closeButtonHides = 1;
    state.album.pictures = {picture(make_picture(dir, "a.png"))};
    BoxRecorder boxes;
    window().close();
    EXPECT_TRUE(boxes.shown.empty());
    // Hidden to the notification area, or, where there is none, minimised: never gone.
    EXPECT_TRUE(window().isHidden() || window().isMinimized());
    // restore_window shows the window again, whether it was hidden or minimised.
    app->restore_window();
    EXPECT_TRUE(window().isVisible());
}

}  // namespace
}  // namespace corvane::ui
