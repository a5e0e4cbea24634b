/*
 * Writes, reads, links and renames real files in temporary folders. Content goes out through
 * WriteFileAtomic and is compared with what ReadFileBytes gives back, while Names lists the folder
 * to show that no helper file stayed beside the result. The whole-file functions report failure by
 * throwing Error with a complete message; the os functions used here answer with a bool.
 */
#include "base/errors.h"
#include "base/file_io.h"
#include "base/os_file.h"
#include "support/system_reason.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace zv {

namespace {

// The names of the files in a folder, as UTF-8.
std::set<std::string> Names(const test::TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(test::Utf8String(entry.path().filename()));
    return names;
}

} // namespace

TEST(FileLayer, NamesInAnyScriptAreWrittenAndReadUnderThatName) {
    const char* names[] = {"Résumé.dfm", "Отчёт.pas", "報告書.dfm", "Ελληνικά ένα.pas",
                           "Kasse \xF0\x9F\x92\xB6.dfm"};
    for (const char* name : names) {
        test::TempDir dir;
        const std::string path = dir.File(name);
        // The length is given because the content holds a NUL: six letters, CR, LF, NUL and 0xFF
        // make 10 bytes, and without it the string would end after 8.
        WriteFileAtomic(path, std::string("object\r\n\0\xFF", 10));
        EXPECT_TRUE(FileExists(path)) << name;
        EXPECT_EQ(ReadFileBytes(path), std::string("object\r\n\0\xFF", 10)) << name;
        // Exactly that name on disk, and no temporary file beside it.
        EXPECT_EQ(Names(dir), std::set<std::string>{name});
    }
}

TEST(FileLayer, ReplacementSwapsTheContentAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const std::string path = dir.File("Übersicht.pas");
    WriteFileAtomic(path, "old");
    WriteFileAtomic(path, "new, and longer than the old");
    EXPECT_EQ(ReadFileBytes(path), "new, and longer than the old");
    // Empty content is a valid replacement. Going from 28 bytes to 0 would show a leftover tail if
    // the old bytes were merely overwritten.
    WriteFileAtomic(path, "");
    EXPECT_EQ(ReadFileBytes(path), "");
    EXPECT_EQ(Names(dir), std::set<std::string>{"Übersicht.pas"});
}

TEST(FileLayer, FailuresNameThePathAndLeaveNothingBehind) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.Path() / test::Utf8Path("Ordner"));
    struct Case {
        std::string path;
        std::string message;
    };
    // A folder gets a fixed reason, a missing parent folder the system's own, and an empty path
    // none, so that message ends after the blank.
    const Case cases[] = {
        {dir.File("Ordner"), "Cannot create file " + dir.File("Ordner") + ": it is a folder"},
        {dir.File("fehlt/Neu.dfm"),
         "Cannot create file " + dir.File("fehlt/Neu.dfm") + ": " + test::NoSuchFolderReason()},
        {"", "Cannot create file "},
    };
    for (const auto& c : cases) {
        try {
            WriteFileAtomic(c.path, "x");
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Checked after all three failures: no temporary file is left, and the missing folder "fehlt"
    // was not created on the way.
    EXPECT_EQ(Names(dir), std::set<std::string>{"Ordner"});
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / test::Utf8Path("Ordner")));

    const Case reads[] = {
        {dir.File("Ordner"), "Cannot open file " + dir.File("Ordner") + ": it is a folder"},
        {dir.File("fehlt.dfm"),
         "Cannot open file " + dir.File("fehlt.dfm") + ": " + test::NoSuchFileReason()},
        {"", "Cannot open file "},
    };
    for (const auto& c : reads) {
        try {
            ReadFileBytes(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(FileLayer, SecondNameSharesTheFileAndOutlivesTheFirst) {
    test::TempDir dir;
    const std::string first = dir.File("Erste.dfm");
    const std::string second = dir.File("Zweite Ä.dfm");
    WriteFileAtomic(first, "shared");
    ASSERT_TRUE(os::HardLink(first, second));
    // The second name is taken now, so linking again must fail rather than replace it.
    EXPECT_FALSE(os::HardLink(first, second));
    ASSERT_TRUE(os::Remove(first));
    EXPECT_FALSE(FileExists(first));
    EXPECT_EQ(ReadFileBytes(second), "shared");
    EXPECT_FALSE(os::Remove(first));
}

TEST(FileLayer, AReaderDoesNotStopTheFileFromBeingRenamedAway) {
    test::TempDir dir;
    const std::string path = dir.File("Offen.pas");
    WriteFileAtomic(path, "in use");
    os::File reader = os::File::OpenRead(path);
    ASSERT_TRUE(reader.Valid());
    // On Windows this works only if the reader was opened with delete sharing; otherwise an open
    // file cannot be renamed.
    EXPECT_TRUE(os::Replace(path, dir.File("Verschoben.pas")));
    char buf[16];
    EXPECT_EQ(reader.Read(buf, sizeof buf), 6);
    EXPECT_EQ(std::string(buf, 6), "in use");
}

} // namespace zv
