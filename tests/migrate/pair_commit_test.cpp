#include "migrate/pair_commit.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace zv {

namespace fs = std::filesystem;

namespace {

StagedFiles StagePair(test::TempDir& dir) {
    StagedFiles staged;
    staged.Stage(dir.File("X.pas"), std::string_view("new unit"));
    staged.Stage(dir.File("X.dfm"), std::string_view("new form"));
    return staged;
}

std::vector<Backup> Backups(test::TempDir& dir) {
    return {{dir.File("X.pas"), dir.File("X.~pas")}, {dir.File("X.dfm"), dir.File("X.~dfm")}};
}

} // namespace

TEST(PairCommit, ReplacesBothAndKeepsBackups) {
    test::TempDir dir;
    dir.Write("X.pas", "old unit");
    StagedFiles staged = StagePair(dir);
    CommitPair(staged, Backups(dir));
    EXPECT_EQ(dir.Read("X.pas"), "new unit");
    EXPECT_EQ(dir.Read("X.dfm"), "new form");
    EXPECT_EQ(dir.Read("X.~pas"), "old unit");
    // No old form, so no backup of it.
    EXPECT_FALSE(fs::exists(dir.File("X.~dfm")));
}

TEST(PairCommit, AFailedSecondFileLeavesThePairAsItWas) {
    test::TempDir dir;
    dir.Write("X.pas", "old unit");
    StagedFiles staged = StagePair(dir);
    // The form's target becomes a folder that is not empty: it cannot be replaced.
    fs::create_directories(dir.File("X.dfm/inside"));
    EXPECT_THROW(CommitPair(staged, {{dir.File("X.pas"), dir.File("X.~pas")}}), std::exception);
    EXPECT_EQ(dir.Read("X.pas"), "old unit");
    EXPECT_FALSE(fs::exists(dir.File("X.~pas")));
    EXPECT_TRUE(fs::is_directory(dir.File("X.dfm/inside")));
}

TEST(PairCommit, AnExistingBackupStopsThePairBeforeAnyChange) {
    test::TempDir dir;
    dir.Write("X.pas", "old unit");
    dir.Write("X.~pas", "older");
    StagedFiles staged = StagePair(dir);
    try {
        CommitPair(staged, Backups(dir));
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Backup " + dir.File("X.~pas") + " already exists");
    }
    EXPECT_EQ(dir.Read("X.pas"), "old unit");
    EXPECT_EQ(dir.Read("X.~pas"), "older");
    EXPECT_FALSE(fs::exists(dir.File("X.dfm")));
}

} // namespace zv
