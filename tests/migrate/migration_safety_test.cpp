// What a migration does with trees that are not plain: links, special files,
// names twice, names differing in case; and its report when things go wrong.
#include "migrate/migrate_tree.h"
#include "migrate/migration.h"
#include "migrate/pair_discovery.h"
#include "support/system_reason.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zv {

namespace {

namespace fs = std::filesystem;

using test::Migrate;
using test::Outcome;

// Backup is left at its default. Tests that must leave their tree alone take these options and
// change Mode to DryRun.
MigrateOptions InPlace(std::vector<std::string> paths) {
    MigrateOptions o;
    o.Paths = std::move(paths);
    o.Mode = MigrateOptions::Output::InPlace;
    return o;
}

// The bytes are the same whatever the name, so a kept original can be compared with the fixture
// itself.
void PutSales(const std::string& folder, const std::string& name) {
    test::MigrateTree::Put(folder + "/" + name + ".dfm", test::ReadFixture("cli/Sales.dfm"));
    test::MigrateTree::Put(folder + "/" + name + ".pas", test::ReadFixture("cli/Sales.pas"));
}

} // namespace

#ifndef _WIN32
// Covers three cases: folder links that leave the tree, a folder link that stays in it, and a pair
// whose unit alone is a link to the outside.
TEST(MigrationSafety, LinksAreFollowedOnlyInsideTheTree) {
    test::TempDir dir;
    PutSales(dir.File("outside"), "Vendor");
    PutSales(dir.File("tree/own"), "Rep");
    // A link's target is resolved from the folder holding the link, so this one leads to the
    // outside folder beside the tree. If root-link below were followed, the run would walk the
    // whole file system.
    fs::create_directory_symlink("../outside", dir.File("tree/vendor-link"));
    fs::create_directory_symlink("own", dir.File("tree/own-link"));
    fs::create_directory_symlink("/", dir.File("tree/root-link"));
    // Other gets a regular form and a linked unit. Converting it in place would touch Vendor.pas,
    // which the comparison of the outside folder would show.
    fs::create_symlink("../../outside/Vendor.pas", dir.File("tree/own/Other.pas"));
    test::MigrateTree::Put(dir.File("tree/own/Other.dfm"), test::ReadFixture("cli/Sales.dfm"));
    const auto outside = test::ReadTree(dir.File("outside"));

    const Outcome o = Migrate(InPlace({dir.File("tree")}));
    EXPECT_EQ(test::ReadTree(dir.File("outside")), outside);
    EXPECT_NE(
        o.Err.find(dir.File("tree/vendor-link") + ": link leads outside the tree, not followed"),
        std::string::npos)
        << o.Err;
    EXPECT_NE(o.Err.find(dir.File("tree/root-link") + ": link leads outside the tree"),
              std::string::npos);
    // The count is of pairs, so it is 1 for Other. The two folder links that lead outside are
    // reported on Err and add nothing here.
    EXPECT_NE(o.Out.find("  skipped (link leads outside the tree): 1\n"), std::string::npos)
        << o.Out;
    // The link inside the tree leads to a folder searched already.
    EXPECT_NE(o.Out.find("1 converted"), std::string::npos) << o.Out;

    // Asked for, links are followed anywhere.
    MigrateOptions dry = InPlace({dir.File("tree")});
    // A dry run, because the pair found this time lies outside the tree and must stay as it is.
    dry.Mode = MigrateOptions::Output::DryRun;
    dry.FollowLinks = true;
    // This replaces the tree as the path: the link itself is the starting point, and Vendor is the
    // one pair behind it.
    dry.Paths = {dir.File("tree/vendor-link")};
    EXPECT_NE(Migrate(dry).Out.find("1 converted"), std::string::npos);
}

// Opening a FIFO for reading normally blocks until something opens it for writing, so a run that
// opened one would hang here instead of failing an expectation.
TEST(MigrationSafety, SpecialFilesAreNeverOpened) {
    test::TempDir dir;
    // A descendant in the tree makes the run read every unit for the index.
    for (const char* name : {"base.dfm", "base.pas", "child_text.dfm", "child_text.pas"})
        test::MigrateTree::Put(dir.File("tree/") + name,
                               test::ReadFixture(std::string("inherit/") + name));
    // Fifo1 has the FIFO as its unit and Fifo2 has it as its form, so both halves of a pair are
    // checked and the expected count is 2.
    test::MigrateTree::Put(dir.File("tree/Fifo1.dfm"), test::ReadFixture("cli/Sales.dfm"));
    ASSERT_EQ(::mkfifo(dir.File("tree/Fifo1.pas").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.File("tree/Fifo2.dfm").c_str(), 0600), 0);
    test::MigrateTree::Put(dir.File("tree/Fifo2.pas"), test::ReadFixture("cli/Sales.pas"));
    MigrateOptions dry = InPlace({dir.File("tree")});
    dry.Mode = MigrateOptions::Output::DryRun;
    const Outcome o = Migrate(dry);
    EXPECT_NE(o.Out.find("  skipped (not a regular file): 2\n"), std::string::npos) << o.Out;
}
#endif

// The four paths name the same pair as a folder, as its form, as its unit through "./" and as the
// folder with a trailing slash. Each spelling has to come down to one entry.
TEST(MigrationSafety, APairNamedTwiceIsConvertedOnce) {
    test::TempDir dir;
    PutSales(dir.File("tree"), "Rep");
    const Outcome o = Migrate(InPlace({dir.File("tree"), dir.File("tree/Rep.dfm"),
                                       dir.File("tree/./Rep.pas"), dir.File("tree/")}));
    EXPECT_EQ(o.Code, 0) << o.Err;
    EXPECT_NE(o.Out.find("1 converted, 0 skipped, 0 failed"), std::string::npos) << o.Out;
    const auto tree = test::ReadTree(dir.File("tree"));
    // A second conversion would take the already converted unit as its source, and that would then
    // turn up as a backup in place of the fixture's bytes.
    for (const auto& [path, bytes] : tree)
        if (path.find("zvconvert-backup/") != std::string::npos && path.ends_with("Rep.pas")) {
            EXPECT_EQ(bytes, test::ReadFixture("cli/Sales.pas"));
        }
}

// Works on a list of names without touching the disk, so it also runs where the file system cannot
// hold both a.pas and A.PAS.
TEST(MigrationSafety, NamesDifferingOnlyInCaseAreReported) {
    std::vector<std::pair<std::string, std::string>> twins;
    const auto pairs =
        MatchPairsInFolder("d/", "", {"a.pas", "A.PAS", "a.dfm", "A.dfm", "b.dfm"}, &twins);
    // Five names give two pairs: one for both spellings of "a" and one for b.dfm, which has no
    // unit. Upper case sorts before lower case, and A.dfm and A.PAS are the ones kept.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].DfmName, "A.dfm");
    EXPECT_EQ(pairs[0].PasName, "A.PAS");
    // Each entry holds the name passed over first and the name used in its place second.
    EXPECT_EQ(twins, (std::vector<std::pair<std::string, std::string>>{{"a.dfm", "A.dfm"},
                                                                       {"a.pas", "A.PAS"}}));
}

// The planted copy is a complete, convertible pair, so searching the backup folder would raise the
// count from 1 to 2.
TEST(MigrationSafety, TheBackupFolderIsNeverSearched) {
    test::TempDir dir;
    PutSales(dir.File("tree"), "Rep");
    PutSales(dir.File("tree/zvconvert-backup/20260101-000000"), "Rep");
    MigrateOptions dry = InPlace({dir.File("tree")});
    dry.Mode = MigrateOptions::Output::DryRun;
    EXPECT_NE(Migrate(dry).Out.find("1 converted, 0 skipped"), std::string::npos);
}

TEST(MigrationSafety, TheReportIsMadeFirstAndReplacedOnlyWhenComplete) {
    test::TempDir dir;
    PutSales(dir.File("tree"), "Rep");
    // A report that cannot be made is bad usage, before anything changes.
    MigrateOptions o = InPlace({dir.File("tree")});
    o.ReportFile = dir.File("no/such/folder/report.json");
    const auto before = test::ReadTree(dir.File("tree"));
    const Outcome bad = Migrate(o);
    EXPECT_EQ(bad.Code, MigrateBadUsage);
    EXPECT_EQ(bad.Err, "zvconvert-cli: Cannot create file " + o.ReportFile + ": " +
                           test::NoSuchFolderReason() + "\n");
    // The unchanged tree also matters to the next run, which still has to find Rep unconverted.
    EXPECT_EQ(test::ReadTree(dir.File("tree")), before);

    // Walk failures are in it with the pairs.
    o.ReportFile = dir.File("report.json");
    o.Paths.push_back(dir.File("missing"));
    // A missing path makes the code 1 and not MigrateBadUsage, and the pair in the good path is
    // still converted and reported.
    EXPECT_EQ(Migrate(o).Code, 1);
    const auto report = nlohmann::json::parse(dir.Read("report.json"));
    EXPECT_EQ(report["walk_failures"],
              nlohmann::json::array({dir.File("missing") + ": no such file or folder"}));
    EXPECT_EQ(report["pairs"].size(), 1u);
    // The report was written to this folder, so a temporary file left from writing it would be
    // found here. The loop does not go down into the tree.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".zv")) << entry.path();
}

// The callback appends to a plain vector without a lock, so the test relies on calls that do not
// overlap even with four jobs. Expected is a sorted map, so the order wanted is that of the
// relative paths, with skipped and failed pairs included.
TEST(MigrationSafety, EachResultIsHandedOnInOrder) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    MigrateOptions o = InPlace({tree.Root});
    o.Mode = MigrateOptions::Output::DryRun;
    o.Jobs = 4;
    std::vector<std::string> seen;
    o.PairDone = [&](const PairResult& r) { seen.push_back(r.Relative); };
    Migrate(o);
    std::vector<std::string> expected;
    for (const auto& [rel, what] : tree.Expected)
        expected.push_back(rel);
    EXPECT_EQ(seen, expected);
}

} // namespace zv
