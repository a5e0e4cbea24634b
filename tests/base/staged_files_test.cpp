/*
 * Follows a set of staged files from Stage to its end by Commit, by failure or by destruction.
 * Stage writes the new content to a temporary file beside the target; Commit then puts the
 * contents in place together, or restores what was there. The tests look at target contents and
 * the folder listing, since a leftover temporary file or second name shows only there. Either way
 * Commit leaves the set empty.
 */
#include "base/errors.h"
#include "base/staged_files.h"
#include "support/system_reason.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

namespace zv {
namespace {

namespace fs = std::filesystem;

using test::Listing;

// Gives the message of the Error that f throws, or a marker that no expected message equals. Other
// exception types pass through and fail the test.
std::string Failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(StagedFiles, TargetsChangeOnlyOnCommit) {
    test::TempDir dir;
    dir.Write("a.dfm", "old a");
    StagedFiles staged;
    staged.Stage(dir.File("a.dfm"), "new a");
    staged.Stage(dir.File("a.pas"), std::string("new\0b", 5));
    StringList lines;
    lines.Assign({"newer", std::string(70000, 'a'), ""});
    // Staging a target again replaces its earlier content and keeps its place in Targets(). The
    // folder then holds 3 files: the old a.dfm and one temporary file for each of the two targets.
    staged.Stage(dir.File("a.dfm"), lines);
    EXPECT_EQ(dir.Read("a.dfm"), "old a");
    EXPECT_EQ(Listing(dir.Path()).size(), 3u);
    EXPECT_EQ(staged.Targets(), (std::vector<std::string>{dir.File("a.dfm"), dir.File("a.pas")}));

    staged.Commit();
    EXPECT_TRUE(staged.Empty());
    // Each line gets its own CR LF, so the empty third line adds a second pair at the end.
    EXPECT_EQ(dir.Read("a.dfm"), "newer\r\n" + std::string(70000, 'a') + "\r\n\r\n");
    EXPECT_EQ(dir.Read("a.pas"), std::string("new\0b", 5));
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"a.dfm", "a.pas"}));
}

TEST(StagedFiles, WhatIsNotCommittedGoesWithoutTouchingTheTargets) {
    test::TempDir dir;
    dir.Write("a.dfm", "old a");
    {
        StagedFiles staged;
        staged.Stage(dir.File("a.dfm"), "new a");
        staged.Stage(dir.File("b.dfm"), "new b");
        // The move hands over the temporary files: both still exist afterwards, and they go when
        // the new owner leaves the scope.
        StagedFiles moved = std::move(staged);
        EXPECT_TRUE(staged.Empty());
        EXPECT_EQ(Listing(dir.Path()).size(), 3u);
    }
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"a.dfm"});
    EXPECT_EQ(dir.Read("a.dfm"), "old a");
}

// Originals kept read-only (as some version control tools keep them) are
// replaced all the same, and their second names go with the commit.
TEST(StagedFiles, ReadOnlyTargetsAreReplacedWithoutLeavingTheirSecondNames) {
    test::TempDir dir;
    dir.Write("a.dfm", "old a");
    dir.Write("a.pas", "old b");
    for (const char* name : {"a.dfm", "a.pas"})
        fs::permissions(dir.Path() / name,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    StagedFiles staged;
    staged.Stage(dir.File("a.dfm"), "new a");
    staged.Stage(dir.File("a.pas"), "new b");
    staged.Commit();
    EXPECT_EQ(dir.Read("a.dfm"), "new a");
    EXPECT_EQ(dir.Read("a.pas"), "new b");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"a.dfm", "a.pas"}));
    // Write permission is added back whatever the new files ended up with, because Windows refuses
    // to delete read-only files.
    for (const char* name : {"a.dfm", "a.pas"})
        fs::permissions(dir.Path() / name, fs::perms::owner_write, fs::perm_options::add);
}

TEST(StagedFiles, TargetsThatCannotBeWritten) {
    test::TempDir dir;
    fs::create_directory(dir.Path() / "sub");
    StagedFiles staged;
    // These targets are refused by Stage itself, before any Commit, and a refused target does not
    // join the set.
    EXPECT_EQ(Failure([&] { staged.Stage(dir.File("sub"), "x"); }),
              "Cannot create file " + dir.File("sub") + ": it is a folder");
    EXPECT_EQ(Failure([&] { staged.Stage(dir.File("none/a.pas"), "x"); }),
              "Cannot create file " + dir.File("none/a.pas") + ": " + test::NoSuchFolderReason());
    EXPECT_EQ(Failure([&] { staged.Stage("", "x"); }), "Cannot create file ");
    EXPECT_TRUE(staged.Empty());
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"sub"});
}

TEST(StagedFiles, ReplacementFailingLatePutsTheEarlierTargetsBack) {
    // The second target turns into a folder after staging, so replacing it
    // fails after the first target was replaced.
    test::TempDir dir;
    dir.Write("a.dfm", "old a");
    dir.Write("b.dfm", "old b");
    StagedFiles staged;
    staged.Stage(dir.File("a.dfm"), "new a");
    staged.Stage(dir.File("b.dfm"), "new b");
    staged.Stage(dir.File("c.pas"), "new c");
    fs::create_directory(dir.Path() / "c.pas");
    // The entry inside keeps the folder from being replaced or removed as an empty one could be.
    fs::create_directory(dir.Path() / "c.pas" / "in");
    EXPECT_EQ(Failure([&] { staged.Commit(); }),
              "Cannot create file " + dir.File("c.pas") + ": it is a folder");
    EXPECT_TRUE(staged.Empty());
    EXPECT_EQ(dir.Read("a.dfm"), "old a");
    EXPECT_EQ(dir.Read("b.dfm"), "old b");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"a.dfm", "b.dfm", "c.pas"}));
}

} // namespace
} // namespace zv
