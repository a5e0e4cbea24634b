// Output files the user names: written into what is there, never over it.
#include "base/errors.h"
#include "base/file_io.h"
#include "base/output_file.h"
#include "base/staged_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace zv {

namespace fs = std::filesystem;

#ifndef _WIN32
TEST(OutputFile, ALinkIsFollowedAndItsTargetReplacedAsAFile) {
    test::TempDir dir;
    dir.Write("target.txt", "old and longer than the new");
    fs::create_symlink("target.txt", dir.File("link.txt"));
    fs::create_symlink("link.txt", dir.File("chain.txt"));
    fs::create_symlink("made.txt", dir.File("dangling.txt"));
    fs::create_symlink("loop-b", dir.File("loop-a"));
    fs::create_symlink("loop-a", dir.File("loop-b"));

    WriteOutputFile(dir.File("chain.txt"), "new");
    EXPECT_EQ(dir.Read("target.txt"), "new");
    WriteOutputFile(dir.File("dangling.txt"), "made");
    EXPECT_EQ(dir.Read("made.txt"), "made");
    for (const char* link : {"link.txt", "chain.txt", "dangling.txt"})
        EXPECT_TRUE(fs::is_symlink(dir.File(link))) << link;

    try {
        WriteOutputFile(dir.File("loop-a"), "x");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.File("loop-a") +
                                             ": its symbolic links lead round in a loop");
    }
    EXPECT_EQ(test::Listing(dir.Path()),
              (std::set<std::string>{"chain.txt", "dangling.txt", "link.txt", "loop-a", "loop-b",
                                     "made.txt", "target.txt"}));
}

TEST(OutputFile, ADeviceOrFifoIsWrittenIntoAndStaysWhatItWas) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", dir.File("to-fifo"));
    std::string read;
    std::thread reader([&] {
        std::ifstream in(dir.File("fifo"), std::ios::binary);
        read.assign(std::istreambuf_iterator<char>(in), {});
    });
    WriteOutputFile(dir.File("to-fifo"), "through the pipe");
    reader.join();
    EXPECT_EQ(read, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo")));

    // A copy of the null device, as only root may make one.
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        WriteOutputFile(dir.File("null"), "gone");
        struct stat st {};
        ASSERT_EQ(::stat(dir.File("null").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
        EXPECT_EQ(st.st_rdev, makedev(1, 3));
    }
    EXPECT_LE(test::Listing(dir.Path()).size(), 3u) << "a temporary file stayed";

    // A pair cannot change together with a FIFO: its destination is refused.
    StagedFiles staged;
    try {
        staged.Stage(dir.File("fifo"), std::string_view("x"));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file " + dir.File("fifo") +
                      ": it is not a regular file (a FIFO, device or socket)");
    }
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo")));
}
#else
TEST(OutputFile, TheNullDeviceIsWrittenIntoNotReplaced) {
    test::TempDir dir;
    // Device names are devices in every folder.
    for (const std::string& name : {std::string("NUL"), dir.File("nul")})
        EXPECT_NO_THROW(WriteOutputFile(name, "gone")) << name;
    EXPECT_TRUE(test::Listing(dir.Path()).empty());
}
#endif

} // namespace zv
