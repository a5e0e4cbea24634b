#include "migrate/pair_commit.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zv {

namespace fs = std::filesystem;

TEST(PairCommit, ReplacesBothAndKeepsBackups) {
    test::TempDir dir;
    fs::create_directory(dir.File("keep"));
    dir.Write("new.pas", "new unit");
    dir.Write("new.dfm", "new form");
    dir.Write("X.pas", "old unit");
    CommitPair({{dir.File("new.pas"), dir.File("X.pas"), dir.File("X.~pas")},
                {dir.File("new.dfm"), dir.File("X.dfm"), dir.File("X.~dfm")}},
               dir.File("keep/"));
    EXPECT_EQ(dir.Read("X.pas"), "new unit");
    EXPECT_EQ(dir.Read("X.dfm"), "new form");
    EXPECT_EQ(dir.Read("X.~pas"), "old unit");
    // No old form, so no backup of it.
    EXPECT_FALSE(fs::exists(dir.File("X.~dfm")));
}

TEST(PairCommit, AFailedSecondFileLeavesThePairAsItWas) {
    test::TempDir dir;
    fs::create_directory(dir.File("keep"));
    dir.Write("new.pas", "new unit");
    dir.Write("new.dfm", "new form");
    dir.Write("X.pas", "old unit");
    // The form's target is a folder that is not empty: it cannot be replaced.
    fs::create_directories(dir.File("X.dfm/inside"));
    EXPECT_THROW(CommitPair({{dir.File("new.pas"), dir.File("X.pas"), dir.File("X.~pas")},
                             {dir.File("new.dfm"), dir.File("X.dfm"), ""}},
                            dir.File("keep/")),
                 std::exception);
    EXPECT_EQ(dir.Read("X.pas"), "old unit");
    EXPECT_FALSE(fs::exists(dir.File("X.~pas")));
    EXPECT_TRUE(fs::is_directory(dir.File("X.dfm/inside")));
}

TEST(PairCommit, AnExistingBackupStopsThePairBeforeAnyChange) {
    test::TempDir dir;
    fs::create_directory(dir.File("keep"));
    dir.Write("new.pas", "new unit");
    dir.Write("X.pas", "old unit");
    dir.Write("X.~pas", "older");
    try {
        CommitPair({{dir.File("new.pas"), dir.File("X.pas"), dir.File("X.~pas")}},
                   dir.File("keep/"));
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Backup " + dir.File("X.~pas") + " already exists");
    }
    EXPECT_EQ(dir.Read("X.pas"), "old unit");
    EXPECT_EQ(dir.Read("X.~pas"), "older");
}

} // namespace zv
