/*
 * Checks that a unit and its form are replaced together or not at all, and that a backup holds the
 * text that was read. Staging comes first, then the backups join the same set, then one commit
 * covers them all. Each test upsets the disk in its own way around the staging and then judges
 * only by what the folder holds afterwards.
 */
#include "migrate/pair_commit.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <vector>

namespace zv {

namespace fs = std::filesystem;

namespace {

// The unit is staged first and the form second; the test of a failed second file relies on that
// order.
StagedFiles StagePair(test::TempDir& dir) {
    StagedFiles staged;
    staged.Stage(dir.File("X.pas"), std::string_view("new unit"));
    staged.Stage(dir.File("X.dfm"), std::string_view("new form"));
    return staged;
}

// A pair committed alone, with its backups.
void CommitPair(StagedFiles& staged, const std::vector<Backup>& backups) {
    // Backups must be staged before the commit, so that a failure at one of the targets takes them
    // back as well.
    StageBackups(staged, backups);
    staged.Commit();
}

} // namespace

TEST(PairCommit, ReplacesBothAndKeepsBackupsOfWhatWasConverted) {
    test::TempDir dir;
    dir.Write("X.pas", "old unit");
    fs::create_directory(dir.File("bk"));
    StagedFiles staged = StagePair(dir);
    // Changed after it was read: the backup is what was read and converted.
    dir.Write("X.pas", "changed meanwhile");
    // A backup is given as its path, its text and the file it stands for. The text is handed in,
    // so the later write to X.pas does not reach it.
    CommitPair(staged, {{dir.File("bk/X.pas"), "old unit", dir.File("X.pas")}});
    EXPECT_EQ(dir.Read("X.pas"), "new unit");
    EXPECT_EQ(dir.Read("X.dfm"), "new form");
    EXPECT_EQ(dir.Read("bk/X.pas"), "old unit");
}

TEST(PairCommit, AFailedSecondFileLeavesThePairAsItWas) {
    test::TempDir dir;
    dir.Write("X.pas", "old unit");
    StagedFiles staged = StagePair(dir);
    // The form's target becomes a folder that is not empty: it cannot be replaced.
    fs::create_directories(dir.File("X.dfm/inside"));
    EXPECT_THROW(CommitPair(staged, {{dir.File("X.pas.bak"), "old unit", dir.File("X.pas")}}),
                 std::exception);
    EXPECT_EQ(dir.Read("X.pas"), "old unit");
    EXPECT_FALSE(fs::exists(dir.File("X.pas.bak")));
    EXPECT_TRUE(fs::is_directory(dir.File("X.dfm/inside")));
}

TEST(PairCommit, AnExistingBackupStopsThePairBeforeAnyChange) {
    test::TempDir dir;
    dir.Write("X.pas", "old unit");
    dir.Write("X.pas.bak", "older");
    StagedFiles staged = StagePair(dir);
    try {
        CommitPair(staged, {{dir.File("X.pas.bak"), "old unit", dir.File("X.pas")}});
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Backup " + dir.File("X.pas.bak") + " already exists");
    }
    EXPECT_EQ(dir.Read("X.pas"), "old unit");
    EXPECT_EQ(dir.Read("X.pas.bak"), "older");
    // X.dfm did not exist before, so its absence shows that the commit put nothing in place.
    EXPECT_FALSE(fs::exists(dir.File("X.dfm")));
}

} // namespace zv
