// Unsaved work kept aside for an end the program did not choose, and given
// back by the next start once its program has ended.
#include "engine/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "engine/temporary_pictures.h"
#include "engine_fixture.h"

namespace corvane {
namespace {

using testing::EngineTest;

std::size_t files_in(const std::string& folder) {
    std::error_code missing;
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder, missing), std::filesystem::directory_iterator()));
}

// The file as a program that has ended leaves it: older than any live process.
void as_left_by_an_ended_program(const std::string& path) {
    const std::time_t dayAgo = std::time(nullptr) - 24 * 3600;
    struct timespec times[2] = {{dayAgo, 0}, {dayAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(EngineTest, UnsavedWorkIsKeptOnceAndGivenBackAfterItsProgramEnded) {
    const std::string recoveries = recovery_folder(session->paths);
    RecoveryFile recovery(recoveries);
    ASSERT_TRUE(recovery.keep(*session).ok());
    EXPECT_TRUE(recovery.path().empty()) << "an empty album has nothing to keep";

    // A downloaded picture, which lives in the run's own folder, and one of the user's.
    const std::string downloaded = session->paths.tempDir + "/12-00-00-100.jpg";
    testing::write_solid_jpeg(downloaded, 64, 48, "#ff0000");
    ASSERT_TRUE(add_picture(*session, downloaded, false, Admission::Recognised).ok());
    ASSERT_TRUE(add_picture(*session, picture("own.jpg"), false, Admission::Recognised).ok());
    ASSERT_TRUE(recovery.keep(*session).ok());
    ASSERT_FALSE(recovery.path().empty());
    const std::string copies = kept_pictures_folder(recovery.path());
    EXPECT_EQ(files_in(copies), 1u);
    ASSERT_TRUE(recovery.keep(*session).ok());
    EXPECT_EQ(files_in(copies), 1u) << "a picture is copied once, not at every keep";
    EXPECT_EQ(session->album.pictures[0].path, downloaded) << "the album itself is left as it is";
    EXPECT_TRUE(find_recoveries(recoveries).empty()) << "a running program's file is offered to nobody";

    // The program ends without a word; the next one finds the file and restores it.
    const std::string left = recovery.path();
    as_left_by_an_ended_program(left);
    ASSERT_EQ(find_recoveries(recoveries), std::vector<std::string>{left});
    SessionSetup setup;
    setup.sources = {folder / "preferences.ini", folder / "data", folder / "desktop"};
    setup.exeDir = folder.path();
    Result<std::unique_ptr<Session>> next = open_session(setup);
    ASSERT_TRUE(next.ok()) << next.message();
    OpenReport report;
    ASSERT_TRUE(restore_recovery(**next, left, report).ok());
    const Album& restored = (*next)->album;
    ASSERT_EQ(restored.pictures.size(), 2u);
    EXPECT_TRUE(is_temporary_picture(restored.pictures[0].path, (*next)->paths.tempDir))
        << restored.pictures[0].path;
    EXPECT_TRUE(std::filesystem::exists(restored.pictures[0].path));
    EXPECT_EQ(restored.pictures[1].path, folder / "own.jpg");
    EXPECT_TRUE((*next)->project.path.empty()) << "restored as an unsaved album";
    EXPECT_TRUE(project_is_changed(**next));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_FALSE(std::filesystem::exists(copies));
}

TEST_F(EngineTest, RecoveryGoesOnceTheWorkIsSavedOrGivenUp) {
    add_pictures(1);
    const std::string recoveries = recovery_folder(session->paths);
    RecoveryFile recovery(recoveries);
    ASSERT_TRUE(recovery.keep(*session).ok());
    const std::string written = recovery.path();
    ASSERT_TRUE(std::filesystem::exists(written));
    ASSERT_TRUE(project_save_to(*session, folder / "saved.dat").ok());
    ASSERT_TRUE(recovery.keep(*session).ok());
    EXPECT_FALSE(std::filesystem::exists(written));

    // A file offered and refused goes with its pictures.
    add_pictures(1);
    ASSERT_TRUE(recovery.keep(*session).ok());
    as_left_by_an_ended_program(recovery.path());
    for (const std::string& found : find_recoveries(recoveries)) discard_recovery(found);
    EXPECT_EQ(files_in(recoveries), 0u);
}

}  // namespace
}  // namespace corvane
