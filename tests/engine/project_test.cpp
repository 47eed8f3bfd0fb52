// New, Open, Save and the change test over the session.
#include "engine/project.h"
#include "engine/temporary_pictures.h"

#include <filesystem>

#include "engine_fixture.h"

namespace corvane {
namespace {

using testing::EngineTest;
using testing::slurp;

// A project text: the pictures as path / code / caption text, then the settings up to and without `stopBefore`.
std::string project_text(const std::vector<std::string>& pictures, const std::string& stopBefore = "") {
    // Pictures get codes 20, 21, ... and caption texts t0, t1, ... by list position, so a skipped
    // entry shows whose values the next picture took.
    std::string text = "{\"bgsound_items\":[],\"imgs\":[";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        text += std::string(i ? "," : "") + "{\"path\":\"" + pictures[i] + "\",\"animationIndex\":" +
                std::to_string(20 + i) + ",\"animationName\":\"x\",\"fileName\":\"name" + std::to_string(i) +
                "\",\"watermark_location\":6,\"watermark_text\":\"t" + std::to_string(i) + "\"}";
    }
    text += "]";
    const std::pair<const char*, const char*> settings[] = {
        {"text_watermark", "0"}, {"text_watermark_font", "0"}, {"text_watermark_font_size", "8"},
        {"text_watermark_color", "3"}, {"logo", "0"}, {"logo_path", "\"\""}, {"logo_location", "7"},
        {"bgsound", "0"}, {"bgsound_auto_set_pause_time", "0"}, {"bgsound_auto_set_image_loop_play", "0"},
        {"video_size", "\"1000x500\""}, {"pause_time", "5"}};
    // Settings stop at the first key equal to stopBefore, so a project can be cut just before any
    // of them.
    for (const auto& [key, value] : settings) {
        if (key == stopBefore) break;
        text += std::string(",\"") + key + "\":" + value;
    }
    return text + "}";
}

TEST_F(EngineTest, OpenReadsTheProjectAndNamesTheWindowAfterIt) {
    const std::string a = picture("a.jpg"), b = picture("b.jpg");
    const std::string path = folder.write("trip.dat", project_text({a, folder / "missing.jpg", b}));
    EXPECT_EQ(window_title(*session), "Corvane电子相册制作工具 V6.5 - 新项目");

    OpenReport report;
    // The missing middle picture is skipped with a warning, b keeps code 22 from its own third
    // entry, and logo_location 7 is expected to come out as logoPosition 2.
    ASSERT_TRUE(project_open(*session, path, report).ok());
    const Album& album = session->album;
    ASSERT_EQ(album.pictures.size(), 2u);
    EXPECT_EQ(album.pictures[0].path, a);
    EXPECT_EQ(album.pictures[0].animationIndex, 20);
    EXPECT_EQ(album.pictures[1].path, b);
    EXPECT_EQ(album.pictures[1].animationIndex, 22);  // its own entry, not the missing one's
    EXPECT_EQ(album.pictures[1].caption.text, "t2");
    EXPECT_EQ(report.thumbnails.size(), 2u);
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0].kind, ProjectWarning::Kind::PictureSkipped);
    EXPECT_EQ(report.warnings[0].message, "图片读取失败:\r\n" + folder / "missing.jpg");
    EXPECT_EQ(album.settings.logoPosition, 2);
    EXPECT_EQ(album.settings.videoWidth, 1000);
    EXPECT_EQ(session->project.path, path);
    EXPECT_EQ(window_title(*session), "Corvane电子相册制作工具 V6.5 - trip.dat");
}

TEST_F(EngineTest, OpenOfADamagedProjectKeepsWhatWasReadBeforeTheFault) {
    add_pictures(3);
    OpenReport first;
    // A successful open first gives the session a project path, which the damaged open below must
    // clear.
    ASSERT_TRUE(project_open(*session, folder.write("good.dat", project_text({picture("g.jpg")})), first).ok());

    const std::string a = picture("a.jpg");
    OpenReport report;
    // Cut just before pause_time, the open fails as Format yet keeps both pictures and the
    // settings already read.
    Status opened = project_open(*session, folder.write("cut.dat", project_text({a, a}, "pause_time")), report);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.kind(), ErrorKind::Format);
    EXPECT_EQ(opened.message(), "文件格式不对！");
    ASSERT_EQ(session->album.pictures.size(), 2u);   // the pictures read stay
    EXPECT_EQ(session->album.settings.videoWidth, 1000);  // and the settings before the missing one
    EXPECT_EQ(session->album.settings.captionColorScheme, 3);
    EXPECT_EQ(session->project.path, "");  // but the project stays untitled
    EXPECT_EQ(session->project.name, "新项目");

    struct Case {
        std::string name;
        std::string content;
        std::string message;
    };
    const Case unreadable[] = {
        {"absent.dat", "", "读取文件时出错, 无法打开文件句柄"},
        {"empty.dat", "", "读取文件时出错"},
        {"text.dat", "not json at all", "文件格式不对！"},
    };
    for (const Case& c : unreadable) {
        // absent.dat is never written, so it cannot be opened; the other two exist with bad
        // content.
        const std::string path = c.name == "absent.dat" ? folder / c.name : folder.write(c.name, c.content);
        OpenReport ignored;
        Status failed = project_open(*session, path, ignored);
        ASSERT_FALSE(failed.ok()) << c.name;
        EXPECT_EQ(failed.message(), c.message);
        // Each open empties the album before it reads, whatever the outcome.
        EXPECT_TRUE(session->album.pictures.empty()) << "the old album is gone once Open begins";
    }
}

TEST_F(EngineTest, OpenNeverGrowsTheAlbumPastTheLimit) {
    const std::string a = picture("a.jpg");
    std::vector<std::string> pictures(MAX_PICTURES + 3, a);
    OpenReport report;
    // MAX_PICTURES + 3 entries: the first MAX_PICTURES are kept and one warning carries the
    // excess, 3, as its subject.
    ASSERT_TRUE(project_open(*session, folder.write("big.dat", project_text(pictures)), report,
                             Admission::Recognised).ok());
    EXPECT_EQ(session->album.pictures.size(), static_cast<std::size_t>(MAX_PICTURES));
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0].kind, ProjectWarning::Kind::PicturesOverLimit);
    EXPECT_EQ(report.warnings[0].subject, "3");
}

TEST_F(EngineTest, ChangeTestComparesTheSavedBytes) {
    // Changes are judged against the saved file's bytes, so an empty never-saved album counts as
    // unchanged and a deleted save counts as changed.
    EXPECT_FALSE(project_is_changed(*session)) << "an empty album never asks";
    add_pictures(2);
    EXPECT_TRUE(project_is_changed(*session)) << "never saved";

    // project_file_path appends .dat unless the name already ends with it in any case.
    const std::string path = project_file_path(folder / "album");
    EXPECT_EQ(path, folder / "album.dat");
    EXPECT_EQ(project_file_path("KEEP.DAT"), "KEEP.DAT");
    ASSERT_TRUE(project_save_to(*session, path).ok());
    EXPECT_EQ(session->project.name, "album.dat");
    EXPECT_FALSE(project_is_changed(*session));

    set_picture_animation(session->album, 1, 40);
    EXPECT_TRUE(project_is_changed(*session));
    ASSERT_TRUE(project_save_to(*session, path).ok());
    EXPECT_FALSE(project_is_changed(*session));

    std::filesystem::remove(path);
    EXPECT_TRUE(project_is_changed(*session)) << "the saved file is gone";

    // A picture of the temporary folder goes when the program ends: saving
    // keeps a copy beside the project, so it counts like any other.
    const std::string temporary = session->paths.tempDir + "/engine-test-frame.jpg";
    testing::write_solid_jpeg(temporary, 16, 16, "#00ff00");
    ASSERT_TRUE(add_picture(*session, temporary, true, Admission::Recognised).ok());
    EXPECT_TRUE(project_is_changed(*session));
    ASSERT_TRUE(project_save_to(*session, path).ok());
    std::filesystem::remove(temporary);
    const std::string kept = session->album.pictures.back().path;
    EXPECT_EQ(kept, kept_pictures_folder(path) + "/engine-test-frame.jpg");
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_FALSE(project_is_changed(*session));

    // project_new empties the album and returns the title to the untitled name.
    project_new(*session);
    EXPECT_TRUE(session->album.pictures.empty());
    EXPECT_EQ(window_title(*session), "Corvane电子相册制作工具 V6.5 - 新项目");
}

TEST_F(EngineTest, FailedSaveKeepsTheOldFileAndTheProjectName) {
    add_pictures(1);
    const std::string path = folder / "kept.dat";
    ASSERT_TRUE(project_save_to(*session, path).ok());
    const std::string saved = slurp(path);
    add_pictures(1);
    // A folder that does not exist makes the save fail, and the project path and the old file's
    // bytes stay as they were.
    Status failed = project_save_to(*session, folder / "no such folder/x.dat");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.message(), "写入文件时出错，文件句柄打开出错");
    EXPECT_EQ(session->project.path, path);
    EXPECT_EQ(slurp(path), saved);
}

}  // namespace
}  // namespace corvane
