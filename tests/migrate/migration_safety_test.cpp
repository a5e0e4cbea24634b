// What a migration does with trees that are not plain: links, special files,
// names twice, names differing in case; and its report when things go wrong.
#include "base/errors.h"
#include "migrate/migrate_tree.h"
#include "migrate/migration.h"
#include "migrate/pair_discovery.h"
#include "support/system_reason.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

namespace fs = std::filesystem;

using test::Migrate;
using test::Outcome;

// The tests here start from these options and overwrite Mode when they want a dry run or an out
// folder. A test that leaves Mode alone rewrites its own tree.
MigrateOptions InPlace(std::vector<std::string> paths) {
    MigrateOptions o;
    o.Paths = std::move(paths);
    o.Mode = MigrateOptions::Output::InPlace;
    return o;
}

// The same fixture bytes are used under each name, so a test may compare any original with
// cli/Sales again, whatever the pair is called.
void PutSales(const std::string& folder, const std::string& name) {
    test::MigrateTree::Put(folder + "/" + name + ".dfm", test::ReadFixture("cli/Sales.dfm"));
    test::MigrateTree::Put(folder + "/" + name + ".pas", test::ReadFixture("cli/Sales.pas"));
}

} // namespace

#ifndef _WIN32
// The folder outside lies beside the tree, and links lead to it in two ways: as a folder, and as
// the unit of a pair whose form is a plain file in the tree. The run is in place, so following
// either would rewrite files the caller never named.
TEST(MigrationSafety, LinksAreFollowedOnlyInsideTheTree) {
    test::TempDir dir;
    PutSales(dir.File("outside"), "Vendor");
    PutSales(dir.File("tree/own"), "Rep");
    // A relative target is resolved from the folder holding the link: ../outside from tree/ is the
    // sibling folder, and own is tree/own.
    fs::create_directory_symlink("../outside", dir.File("tree/vendor-link"));
    fs::create_directory_symlink("own", dir.File("tree/own-link"));
    // Following this one would take the search through the whole file system.
    fs::create_directory_symlink("/", dir.File("tree/root-link"));
    // Only the unit of this pair is a link. Replacing the pair would mean reading, and perhaps
    // writing, through it into outside/Vendor.pas.
    fs::create_symlink("../../outside/Vendor.pas", dir.File("tree/own/Other.pas"));
    test::MigrateTree::Put(dir.File("tree/own/Other.dfm"), test::ReadFixture("cli/Sales.dfm"));
    const auto outside = test::ReadTree(dir.File("outside"));

    const Outcome o = Migrate(InPlace({dir.File("tree")}));
    EXPECT_EQ(test::ReadTree(dir.File("outside")), outside);
    // Folder links are named one by one on the error stream, while the count checked below is 1
    // although two folder links lead out: it is for the pair Other.
    EXPECT_NE(
        o.Err.find(dir.File("tree/vendor-link") + ": link leads outside the tree, not followed"),
        std::string::npos)
        << o.Err;
    EXPECT_NE(o.Err.find(dir.File("tree/root-link") + ": link leads outside the tree"),
              std::string::npos);
    EXPECT_NE(o.Out.find("  skipped (link leads outside the tree): 1\n"), std::string::npos)
        << o.Out;
    // The link inside the tree leads to a folder searched already.
    EXPECT_NE(o.Out.find("1 converted"), std::string::npos) << o.Out;

    // Asked for, links are followed anywhere.
    MigrateOptions dry = InPlace({dir.File("tree")});
    // A dry run, because the path is now the link itself and the files behind it are those of the
    // outside folder. They are still unconverted, which the count of 1 relies on.
    dry.Mode = MigrateOptions::Output::DryRun;
    dry.FollowLinks = true;
    dry.Paths = {dir.File("tree/vendor-link")};
    EXPECT_NE(Migrate(dry).Out.find("1 converted"), std::string::npos);
}

// Opening a FIFO to read normally blocks until someone opens it to write, and nobody does here. A
// run that opened one would hang, so coming back from Migrate is already half of what is tested.
TEST(MigrationSafety, SpecialFilesAreNeverOpened) {
    test::TempDir dir;
    // A descendant in the tree makes the run read every unit for the index.
    for (const char* name : {"base.dfm", "base.pas", "child_text.dfm", "child_text.pas"})
        test::MigrateTree::Put(dir.File("tree/") + name,
                               test::ReadFixture(std::string("inherit/") + name));
    // One pair has the FIFO as its unit and the other as its form, so the check must cover both
    // halves; each pair counts once, which makes the 2 below.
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

TEST(MigrationSafety, APairNamedTwiceIsConvertedOnce) {
    test::TempDir dir;
    PutSales(dir.File("tree"), "Rep");
    // Four spellings reach the same pair: its folder, its form, its unit through a "." and the
    // folder with a slash at its end.
    const Outcome o = Migrate(InPlace({dir.File("tree"), dir.File("tree/Rep.dfm"),
                                       dir.File("tree/./Rep.pas"), dir.File("tree/")}));
    EXPECT_EQ(o.Code, 0) << o.Err;
    // The zero for skipped matters as much as the one: a pair taken up again after its conversion
    // would be counted as already Zorvane 3.
    EXPECT_NE(o.Out.find("1 converted, 0 skipped, 0 failed"), std::string::npos) << o.Out;
    const auto tree = test::ReadTree(dir.File("tree"));
    for (const auto& [path, bytes] : tree)
        if (path.find("zvconvert-backup/") != std::string::npos && path.ends_with("Rep.pas")) {
            // A second conversion of the pair would have backed up converted text, so the backup
            // must still be the fixture byte for byte.
            EXPECT_EQ(bytes, test::ReadFixture("cli/Sales.pas"));
        }
}

// A destination is the out folder plus the pair's path relative to the path it was found under.
// Pairs from different paths can therefore meet: app1/Rep.dfm and app2/Rep.dfm both become
// out/Rep.dfm, while app2/sub/Rep.dfm found under app2 becomes out/sub/Rep.dfm and meets neither.
TEST(MigrationSafety, PathsWhosePairsShareADestinationAreBadUsage) {
    test::TempDir dir;
    PutSales(dir.File("app1"), "Rep");
    PutSales(dir.File("app2"), "Rep");
    PutSales(dir.File("app2/sub"), "Rep");
    const std::string out = dir.File("out");
    struct Case {
        std::vector<std::string> paths;
        std::string first, second, dest; // "" when the run may go on
    };
    // In the second case app2/sub is itself a path, so its pair loses the "sub/" and meets the
    // form named directly, which goes by its file name alone. The message still names app1 first
    // although it was given last, so the order of the arguments does not show in it.
    const Case cases[] = {
        {{dir.File("app1"), dir.File("app2")},
         dir.File("app1/Rep.dfm"),
         dir.File("app2/Rep.dfm"),
         out + "/Rep.dfm"},
        {{dir.File("app2/sub"), dir.File("app1/Rep.dfm")},
         dir.File("app1/Rep.dfm"),
         dir.File("app2/sub/Rep.dfm"),
         out + "/Rep.dfm"},
        // One pair found twice is written once.
        {{dir.File("app2"), dir.File("app2/sub")}, "", "", ""},
    };
    for (const Case& c : cases) {
        const auto before = test::ReadTree(dir.Path().string());
        MigrateOptions o = InPlace(c.paths);
        o.Mode = MigrateOptions::Output::OutFolder;
        o.OutDir = out;
        const Outcome r = Migrate(o);
        if (c.dest.empty()) {
            EXPECT_EQ(r.Code, 0) << r.Err;
            // The accepted run leaves its out folder behind; it is removed so that a case added
            // after it can still expect the folder to be absent.
            fs::remove_all(out);
            continue;
        }
        EXPECT_EQ(r.Code, MigrateBadUsage) << r.Out;
        EXPECT_EQ(r.Err, "zvconvert-cli: The pairs " + c.first + " and " + c.second +
                             " would both be written to " + c.dest +
                             "; give each path an --out folder of its own\n");
        EXPECT_EQ(test::ReadTree(dir.Path().string()), before);
        // The folder is asked about by itself as well, since a refused run must not leave even an
        // empty one.
        EXPECT_FALSE(fs::exists(out));
    }
}

// The names are handed over as a list instead of being created on disk, so the test also works
// where the file system cannot hold a.pas beside A.PAS.
TEST(MigrationSafety, NamesDifferingOnlyInCaseAreReported) {
    std::vector<std::pair<std::string, std::string>> twins;
    const auto pairs =
        MatchPairsInFolder("d/", "", {"a.pas", "A.PAS", "a.dfm", "A.dfm", "b.dfm"}, &twins);
    // The two are A with its twins folded in, and b, which has a form but no unit and is still
    // returned. This is an ASSERT because the lines below index into the result.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].DfmName, "A.dfm");
    EXPECT_EQ(pairs[0].PasName, "A.PAS");
    // Each entry holds the name passed over, then the name kept. The kept one comes first in byte
    // order: 'A' is 65 and 'a' is 97.
    EXPECT_EQ(twins, (std::vector<std::pair<std::string, std::string>>{{"a.dfm", "A.dfm"},
                                                                       {"a.pas", "A.PAS"}}));
}

// The backup holds an unconverted pair, as after a real run. Were it searched, the count would be
// 2, and an in-place run would convert the very originals it is meant to keep.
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
    // The folders above the report do not exist and the run does not make them, so creating the
    // file fails.
    o.ReportFile = dir.File("no/such/folder/report.json");
    const auto before = test::ReadTree(dir.File("tree"));
    const Outcome bad = Migrate(o);
    EXPECT_EQ(bad.Code, MigrateBadUsage);
    EXPECT_EQ(bad.Err, "zvconvert-cli: Cannot create file " + o.ReportFile + ": " +
                           test::NoSuchFolderReason() + "\n");
    EXPECT_EQ(test::ReadTree(dir.File("tree")), before);

    // Walk failures are in it with the pairs.
    o.ReportFile = dir.File("report.json");
    // The tree is still unconverted after the refused run, so this one has a real pair to report
    // beside the path that is missing.
    o.Paths.push_back(dir.File("missing"));
    EXPECT_EQ(Migrate(o).Code, 1);
    const auto report = nlohmann::json::parse(dir.Read("report.json"));
    EXPECT_EQ(report["walk_failures"],
              nlohmann::json::array({dir.File("missing") + ": no such file or folder"}));
    EXPECT_EQ(report["pairs"].size(), 1u);
    // Names starting with .zv are those of files still being written; once the report is in place
    // none may be left beside it.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".zv")) << entry.path();
}

TEST(MigrationSafety, EachResultIsHandedOnInOrder) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    MigrateOptions o = InPlace({tree.Root});
    o.Mode = MigrateOptions::Output::DryRun;
    o.Jobs = 4;
    std::vector<std::string> seen;
    // The vector has no lock, so this relies on the callback never running on two threads at once,
    // even with four jobs.
    o.PairDone = [&](const PairResult& r) { seen.push_back(r.Relative); };
    Migrate(o);
    std::vector<std::string> expected;
    // Expected is keyed by relative path, so its order is the byte order of the paths, and the
    // results must come in that order whichever job finishes first.
    for (const auto& [rel, what] : tree.Expected)
        expected.push_back(rel);
    EXPECT_EQ(seen, expected);
}

#ifndef _WIN32
TEST(MigrationSafety, AReportIsWrittenIntoADeviceOrFifoAndThroughALink) {
    test::TempDir dir;
    PutSales(dir.File("tree"), "Rep");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::string read;
    // The reader needs a thread of its own: opening either end of a FIFO waits for the other, so
    // the run could not get past opening its report without it.
    std::thread reader([&] {
        std::ifstream in(dir.File("fifo"), std::ios::binary);
        read.assign(std::istreambuf_iterator<char>(in), {});
    });
    MigrateOptions dry = InPlace({dir.File("tree")});
    dry.Mode = MigrateOptions::Output::DryRun;
    dry.ReportFile = dir.File("fifo");
    const Outcome o = Migrate(dry);
    // The reader ends when the writing end is closed. Only after the join is the text complete and
    // free to be used from this thread.
    reader.join();
    EXPECT_EQ(o.Code, 0) << o.Err;
    EXPECT_EQ(nlohmann::json::parse(read)["pairs"].size(), 1u);
    // A report put in place by renaming a finished file over the name would have turned the FIFO
    // into a regular file.
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo")));

    // A copy of the null device, as only root may make one: the run as it
    // was first met, with the page to a device as well.
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        dry.ReportFile = dir.File("null");
        dry.HtmlFile = dir.File("null");
        EXPECT_EQ(Migrate(dry).Code, 0);
        struct stat st {};
        ASSERT_EQ(::stat(dir.File("null").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }

    // A link leads to the report it replaces; the link stays.
    dir.Write("old.json", "an older report");
    fs::create_symlink("old.json", dir.File("link.json"));
    dry.ReportFile = dir.File("link.json");
    // The block above may have set a page file. It is emptied so that the page goes to its default
    // place beside the report, whoever runs the test.
    dry.HtmlFile.clear();
    EXPECT_EQ(Migrate(dry).Code, 0);
    EXPECT_TRUE(fs::is_symlink(dir.File("link.json")));
    EXPECT_EQ(nlohmann::json::parse(dir.Read("old.json"))["pairs"].size(), 1u);
    // No page went beside a device or FIFO; the one beside the link's report
    // is where the name given says.
    std::set<std::string> expected{"fifo", "link.html", "link.json", "old.json", "tree"};
    // The device was made only when running as root, so only then is it in the listing.
    if (::geteuid() == 0)
        expected.insert("null");
    EXPECT_EQ(test::Listing(dir.Path()), expected);
}

// The check must come before anything is written, so a refused run has to leave the whole folder
// as it was, in all three modes.
TEST(MigrationSafety, AReportNamingAFileTheRunReadsOrWritesIsBadUsage) {
    test::TempDir dir;
    PutSales(dir.File("tree"), "Rep");
    PutSales(dir.File("tree/sub"), "Other");
    test::MigrateTree::Put(dir.File("tree/zvconvert-backup/20260101-000000/backup-list.txt"),
                           "#\n");
    // The name gives nothing away; only following the link shows that the report would land on a
    // form of the tree.
    fs::create_symlink("tree/Rep.dfm", dir.File("looks-harmless.json"));
    const std::string tree = dir.File("tree");
    // The %s is filled in per case by FormatMessage with the report's name as it was given, not as
    // it resolves.
    const std::string inTree = "The report %s is a unit or form file in " + tree +
                               ", which this run reads or writes: the report would take its "
                               "place; give the report another name";
    struct Case {
        MigrateOptions::Output mode;
        std::vector<std::string> paths;
        std::string report, html;
        std::string message; // "" when the run may write it
    };
    const auto Out = MigrateOptions::Output::OutFolder;
    const auto InPlaceRun = MigrateOptions::Output::InPlace;
    const auto Dry = MigrateOptions::Output::DryRun;
    // A dry run is refused too, because it reads the files the report would replace. OTHER.DFM is
    // refused though the file is Other.dfm, so case is ignored, and out/sub/Other.pas though it
    // does not exist yet, being a destination of the run. With a single file as the path only the
    // two halves of its pair are taken: tree/Rep.dfm is refused, tree/Notes.pas is not.
    const Case cases[] = {
        {InPlaceRun,
         {tree},
         dir.File("tree/Rep.pas"),
         "",
         FormatMessage(inTree, dir.File("tree/Rep.pas"))},
        {Dry,
         {tree},
         "",
         dir.File("tree/sub/OTHER.DFM"),
         FormatMessage(inTree, dir.File("tree/sub/OTHER.DFM"))},
        {Dry,
         {tree},
         dir.File("looks-harmless.json"),
         "",
         FormatMessage(inTree, dir.File("looks-harmless.json")) + " (" + dir.File("tree/Rep.dfm") +
             " once links are followed)"},
        {Dry,
         {tree},
         dir.File("tree/zvconvert-backup/20260101-000000/backup-list.txt"),
         "",
         "The report " + dir.File("tree/zvconvert-backup/20260101-000000/backup-list.txt") +
             " lies in the backup folder of " + tree +
             ", which this run reads or writes; give the report another place"},
        {Out,
         {tree},
         dir.File("out/sub/Other.pas"),
         "",
         "The report " + dir.File("out/sub/Other.pas") + " is a unit or form file in " +
             dir.File("out") +
             ", which this run reads or writes: the report would take its place; give the report "
             "another name"},
        {Dry,
         {dir.File("tree/Rep.pas")},
         dir.File("tree/Rep.dfm"),
         "",
         "The report " + dir.File("tree/Rep.dfm") + " is the form or unit of " +
             dir.File("tree/Rep.pas") +
             ", which this run reads or writes: the report would take its place; give the report "
             "another name"},
        {Dry,
         {tree},
         dir.File("r.json"),
         dir.File("r.json"),
         "--report and --html name the same file " + dir.File("r.json")},
        // Files the run leaves alone may take the report.
        {Dry, {dir.File("tree/Rep.pas")}, dir.File("tree/Notes.pas"), "", ""},
        {InPlaceRun, {tree}, dir.File("tree/report.json"), dir.File("tree/sub/page.html"), ""},
    };
    for (const Case& c : cases) {
        // The snapshot is taken anew for each case because an accepted one leaves its report
        // behind: tree/Notes.pas is there when the last case runs.
        const auto before = test::ReadTree(dir.Path().string());
        MigrateOptions o = InPlace(c.paths);
        o.Mode = c.mode;
        if (c.mode == Out)
            o.OutDir = dir.File("out");
        o.ReportFile = c.report;
        o.HtmlFile = c.html;
        const Outcome r = Migrate(o);
        if (c.message.empty()) {
            EXPECT_EQ(r.Code, 0) << c.report << "\n" << r.Err;
            continue;
        }
        EXPECT_EQ(r.Code, MigrateBadUsage) << c.report;
        EXPECT_EQ(r.Err, "zvconvert-cli: " + c.message + "\n");
        EXPECT_EQ(test::ReadTree(dir.Path().string()), before) << c.report;
        EXPECT_FALSE(fs::exists(dir.File("out")));
    }
}
#endif

} // namespace zv
