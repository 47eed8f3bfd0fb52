/*
 * Tests the file helpers in a temporary folder: existence and size checks, picture extension
 * matching, listing and removing the pictures in one folder, splitting paths into name, extension
 * and folder, creating nested folders, atomically replacing a file and reading whole files within
 * a bound. FIFOs and symlinks to devices check that probing and reading refuse special files or
 * pass over them without blocking. In the read test a helper thread opens the FIFO for writing
 * after three seconds, so a read that did block ends and fails the timing check instead of hanging
 * the run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "support/files.h"
#include "temp_folder.h"

namespace corvane {
namespace {

using testing::TempFolder;

TEST(Files, ExistenceAndSize) {
    TempFolder folder;
    std::string file = folder.write("a.txt", "12345");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);

    EXPECT_TRUE(file_exists(file));
    EXPECT_FALSE(file_exists(folder.path()));  // a folder is not a file
    EXPECT_FALSE(file_exists(folder / "missing"));
    EXPECT_TRUE(file_exists(folder / "fifo"));  // and probing it does not wait for a writer
    EXPECT_TRUE(folder_exists(folder.path()));
    EXPECT_FALSE(folder_exists(file));

    // file_size gives the byte count, and -1 both for a missing path and for a folder.
    EXPECT_EQ(file_size(file), 5);
    EXPECT_EQ(file_size(folder.write("empty", "")), 0);
    EXPECT_EQ(file_size(folder / "missing"), -1);
    EXPECT_EQ(file_size(folder.path()), -1);
}

TEST(Files, PictureExtensions) {
    // Matching ignores case and looks only at the text after the last point of the final name. A
    // name with no point never matches, and a point in a folder name does not count.
    for (const char* name : {"a.jpg", "A.JPEG", "x.Png", "b.bmp", "c.GIF", "d.tif", "e.TIFF", "f.psd", "g.tbi",
                             "dir.x/h.jpg"}) {
        EXPECT_TRUE(is_picture_extension(name)) << name;
    }
    for (const char* name : {"a.jpgx", "a.jp", "jpg", "a.mp3", "a.jpg.txt", ""}) {
        EXPECT_FALSE(is_picture_extension(name)) << name;
    }
}

TEST(Files, ListPictureFilesTakesOnlyPictureFilesDirectlyInside) {
    TempFolder folder;
    for (const char* name : {"b.JPG", "a.png", "notes.txt", "noextension", "c.gif"}) folder.write(name, "x");
    std::filesystem::create_directories(folder / "sub.jpg");
    folder.write("sub.jpg/deep.jpg", "x");

    // list_picture_files returns full paths in name order. It skips non-picture files and a folder
    // whose name looks like a picture, and it does not look inside that folder.
    auto pictures = list_picture_files(folder.path());
    ASSERT_TRUE(pictures) << pictures.message();
    EXPECT_EQ(*pictures, (std::vector<std::string>{folder / "a.png", folder / "b.JPG", folder / "c.gif"}));

    EXPECT_FALSE(list_picture_files(folder / "missing"));

    // remove_picture_files returns how many files it removed and touches only the three top-level
    // pictures. A missing folder removes nothing and gives 0.
    EXPECT_EQ(remove_picture_files(folder.path()), 3);
    EXPECT_TRUE(list_picture_files(folder.path())->empty());
    EXPECT_TRUE(file_exists(folder / "notes.txt"));
    EXPECT_TRUE(file_exists(folder / "sub.jpg/deep.jpg"));
    EXPECT_EQ(remove_picture_files(folder / "missing"), 0);
}

TEST(Files, PathParts) {
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
        const char* folder;
    };
    for (const Case& c : {
             // An extension is taken only from the final component and only when the path has a
             // '/'. folder_part drops the last '/' and what follows, except that the root stays
             // "/".
             Case{"/home/u/pic.jpeg", "pic.jpeg", "jpeg", "/home/u"},
             Case{"/home/u.v/pic", "pic", "", "/home/u.v"},  // a point in a folder name is no extension
             Case{"pic.jpg", "pic.jpg", "", ""},             // no '/' at all: no extension either
             Case{"/pic.tar.gz", "pic.tar.gz", "gz", "/"},
             Case{"/home/u/", "", "", "/home/u"},
         }) {
        EXPECT_EQ(file_name_part(c.path), c.name) << c.path;
        EXPECT_EQ(file_extension(c.path), c.extension) << c.path;
        EXPECT_EQ(folder_part(c.path), c.folder) << c.path;
    }
}

TEST(Files, MakeFoldersCreatesParentsAndRefusesAFile) {
    TempFolder folder;
    // Missing parents are created in one call, and the call succeeds again when the folder already
    // exists. A file at the path or along it makes it fail.
    EXPECT_TRUE(make_folders(folder / "a/b/c"));
    EXPECT_TRUE(folder_exists(folder / "a/b/c"));
    EXPECT_TRUE(make_folders(folder / "a/b/c"));  // already there
    folder.write("file", "x");
    EXPECT_FALSE(make_folders(folder / "file"));
    EXPECT_FALSE(make_folders(folder / "file/below"));
}

TEST(Files, AtomicWriteReplacesOrLeavesEverythingAsItWas) {
    TempFolder folder;
    std::string target = folder.write("prefs", "old");
    // The third argument sets the permission bits of the replaced file, checked below as 0600.
    ASSERT_TRUE(write_file_atomic(target, "new content", 0600));
    EXPECT_EQ(testing::slurp(target), "new content");
    struct stat info{};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A folder in the way: the write fails, the folder and its content stay, no temporary is left.
    std::filesystem::create_directories(folder / "busy");
    folder.write("busy/keep", "kept");
    // The target is a folder, so the write fails without replacing or emptying it.
    EXPECT_FALSE(write_file_atomic(folder / "busy", "data"));
    EXPECT_EQ(testing::slurp(folder / "busy/keep"), "kept");
    EXPECT_FALSE(write_file_atomic(folder / "missing/file", "data"));

    // Only busy and prefs remain, so the failed writes left no temporary file beside their
    // targets.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"busy", "prefs"}));
}

// What the program reads whole: never a FIFO (it would wait for a writer), a
// device (it would never end) or more than the caller allows.
TEST(Files, ReadFileTakesOnlyRegularFilesWithinTheirBound) {
    TempFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Should the read wait on the FIFO after all, a writer comes and ends the wait.
    std::thread rescue([&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        // Opening a FIFO for writing with O_NONBLOCK succeeds only while a reader has it open, and
        // that open releases a reader stuck waiting for a writer.
        UniqueFd writer(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    });
    std::filesystem::create_symlink("/dev/zero", folder / "zero.dat");
    std::filesystem::create_symlink("/dev/urandom", folder / "random.mp3");
    std::filesystem::create_symlink(fifo, folder / "fifo-link.dat");
    struct Case {
        std::string path;
        ErrorKind kind;
    };
    // Special files are refused by type even behind a symlink or under a data-like extension. The
    // 1001-byte file is one byte over the bound of 1000.
    const Case refused[] = {
        {fifo, ErrorKind::Unsupported},
        {folder / "fifo-link.dat", ErrorKind::Unsupported},
        {folder / "zero.dat", ErrorKind::Unsupported},
        {folder / "random.mp3", ErrorKind::Unsupported},
        {folder.path(), ErrorKind::Unsupported},
        {folder / "missing", ErrorKind::NotFound},
        {folder.write("big", std::string(1001, 'x')), ErrorKind::Limit},
    };
    const auto started = std::chrono::steady_clock::now();
    for (const Case& c : refused) {
        Result<std::string> read = read_file(c.path, 1000);
        ASSERT_FALSE(read.ok()) << c.path;
        EXPECT_EQ(read.kind(), c.kind) << c.path << ": " << read.message();
    }
    // Every refusal must come back within two seconds, before the rescue writer at three seconds
    // could have released a blocked read.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    rescue.join();

    // A file of exactly the bound, 1000 bytes, is read whole, and an empty file gives an empty
    // string.
    Result<std::string> fits = read_file(folder.write("fits", std::string(1000, 'y')), 1000);
    ASSERT_TRUE(fits.ok()) << fits.message();
    EXPECT_EQ(*fits, std::string(1000, 'y'));
    EXPECT_EQ(*read_file(folder.write("empty", ""), 1000), "");
}

}  // namespace
}  // namespace corvane
