// Output folders that cannot be meant are refused before anything is
// written; existing destinations are replaced only when asked to.
#include "migrate/migrate_tree.h"
#include "migrate/migration.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zv {

namespace {

namespace fs = std::filesystem;

using test::Migrate;
using test::Outcome;

// The other options keep their defaults, so a run built here does not replace existing files; a
// test that wants that sets Force on the result.
MigrateOptions Out(const std::string& out, std::vector<std::string> paths) {
    MigrateOptions o;
    o.Mode = MigrateOptions::Output::OutFolder;
    o.OutDir = out;
    o.Paths = std::move(paths);
    return o;
}

// Each pair gets the same fixture bytes whatever its name, so two pairs put under different names
// convert to equal forms. The force test relies on this.
void PutSales(const std::string& folder, const std::string& name) {
    test::MigrateTree::Put(folder + "/" + name + ".dfm", test::ReadFixture("cli/Sales.dfm"));
    test::MigrateTree::Put(folder + "/" + name + ".pas", test::ReadFixture("cli/Sales.pas"));
}

} // namespace

TEST(OutFolder, ClashesWithTheSourcesAreBadUsageAndWriteNothing) {
    test::TempDir dir;
    PutSales(dir.File("src"), "Sales");
    PutSales(dir.File("src/sub"), "Deep");
    const std::string src = dir.File("src");
    struct Case {
        // The output folder as the user would type it; some rows spell it with ".." or through a
        // link, so comparing plain strings would not catch the clash.
        std::string out;
        std::vector<std::string> paths;
        // A part of the message that tells the clashes apart: same folder, inside a source, around
        // a source, or a file landing on itself.
        std::string says;
    };
    // A folder source clashes when the output is that folder, inside it or around it. A file
    // source clashes only when its own destination is itself: with src/sub/.. as output,
    // src/Sales.pas would be written to src/Sales.pas. In the last row the first path was never
    // created, yet the clash of the second is what gets reported.
    std::vector<Case> cases = {
        {src, {src}, "is the folder"},
        {src + "/sub/..", {src + "/"}, "is the folder"},
        {src + "/converted", {src}, "lies inside the folder"},
        {src + "/sub", {src}, "lies inside the folder"},
        {dir.File(""), {src + "/sub"}, "holds the folder"},
        // cd src && migrate --out . Sales.pas
        {src + "/sub/..", {src + "/Sales.pas"}, "the pair would be its own destination"},
        {src + "/sub", {dir.File("elsewhere"), src + "/sub/Deep.dfm"}, "its own destination"},
    };
#ifndef _WIN32
    fs::create_directory_symlink(src, dir.File("src-link"));
    fs::create_directory_symlink(src + "/sub", dir.File("sub-link"));
    // The folder "out" does not exist yet, so the link has to be followed in the part of the path
    // that does: src-link/out is really src/out.
    cases.push_back({dir.File("src-link/out"), {src}, "lies inside the folder"});
    cases.push_back({dir.File("src-link"), {src}, "once links are followed"});
    // Here the source is the link: sub-link leads to src/sub, which the output folder src
    // contains.
    cases.push_back({src, {dir.File("sub-link")}, "holds the folder"});
    cases.push_back({dir.File("sub-link"), {src + "/sub/Deep.pas"}, "its own destination"});
#endif
    // Taken after the links are made and over the whole temporary folder, so a write to the
    // sources, the outputs or the report would show as a difference.
    const auto before = test::ReadTree(dir.File(""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        MigrateOptions options = Out(c.out, c.paths);
        // The report is asked for inside the compared folder, so the tree check also proves that a
        // refused run writes no report.
        options.ReportFile = dir.File("report.json");
        const Outcome o = Migrate(options);
        EXPECT_EQ(o.Code, MigrateBadUsage);
        EXPECT_TRUE(o.Err.starts_with("zvconvert-cli: The output folder ")) << o.Err;
        EXPECT_NE(o.Err.find(c.says), std::string::npos) << o.Err;
        EXPECT_EQ(o.Out, "");
        EXPECT_EQ(test::ReadTree(dir.File("")), before);
        // The third row names this folder as its output; it must not be created, not even empty.
        EXPECT_FALSE(fs::exists(test::Utf8Path(src + "/converted")));
    }

    // Beside the sources, or a file given by name below the output folder's
    // own place, is what a user means.
    EXPECT_EQ(Migrate(Out(dir.File("out"), {src})).Code, MigrateAllDone);
    // The folder src/sub was refused with an output folder above it, but a file given by name goes
    // straight into the output folder: src/sub/Deep.pas becomes src/Deep.pas, which is not its
    // source.
    EXPECT_EQ(Migrate(Out(src, {src + "/sub/Deep.pas"})).Code, MigrateAllDone);
    EXPECT_TRUE(fs::exists(test::Utf8Path(src + "/Deep.pas")));
}

TEST(OutFolder, ExistingDestinationsAreReplacedOnlyWithForce) {
    test::TempDir dir;
    PutSales(dir.File("src"), "Sales");
    PutSales(dir.File("src"), "Other");
    // Only the form of the pair is in the way; its unit has no file at the destination yet.
    test::MigrateTree::Put(dir.File("out/Sales.dfm"), "mine");
    const Outcome o = Migrate(Out(dir.File("out"), {dir.File("src")}));
    // One pair still has a free destination, so the run goes ahead and reports a failure instead
    // of being refused as bad usage.
    EXPECT_EQ(o.Code, MigrateSomeFailed);
    EXPECT_NE(o.Err.find("failed Sales.dfm: " + dir.File("out/") +
                         "Sales.dfm already exists; use --force to replace it\n"),
              std::string::npos)
        << o.Err;
    // The other pair goes on; the refused one is left as it was.
    EXPECT_NE(o.Err.find("converted Other.dfm\n"), std::string::npos) << o.Err;
    EXPECT_EQ(dir.Read("out/Sales.dfm"), "mine");
    // A pair is refused as a whole: the unit is not written although its own destination was free,
    // so no half pair is left.
    EXPECT_FALSE(fs::exists(dir.Path() / "out" / "Sales.pas"));

    MigrateOptions force = Out(dir.File("out"), {dir.File("src")});
    // By now the first run has also written Other to the output folder, so force has to replace
    // both pairs.
    force.Force = true;
    EXPECT_EQ(Migrate(force).Code, MigrateAllDone);
    // Both sources are the same fixture, so equal results show that "mine" was replaced by a
    // converted form.
    EXPECT_EQ(dir.Read("out/Sales.dfm"), dir.Read("out/Other.dfm"));
}

TEST(OutFolder, ARunAgainWithoutForceIsBadUsageAndLeavesTheFirstRunsResult) {
    test::TempDir dir;
    const std::string out = dir.File("out");
    PutSales(dir.File("src"), "Sales");
    PutSales(dir.File("src/sub"), "Other");
    // TZorvan is the new report class, so this pair is skipped and never gets a file in the output
    // folder.
    test::MigrateTree::Put(dir.File("src/Done.dfm"), "object F: TF\r\n  object R: TZorvan\r\n"
                                                     "  end\r\nend\r\n");
    test::MigrateTree::Put(dir.File("src/Done.pas"), "unit Done;");
    const Outcome first = Migrate(Out(out, {dir.File("src")}));
    ASSERT_EQ(first.Code, MigrateAllDone) << first.Err;
    // The last lines say where the report and its page are.
    EXPECT_TRUE(test::Slashes(first.Out).ends_with("Report: " + test::Slashes(out) +
                                                   "/report.json\nPage: " + test::Slashes(out) +
                                                   "/report.html\n"))
        << first.Out;
    // Holds the first run's report as well as its converted pairs, so the later comparison covers
    // both.
    const auto before = test::ReadTree(out);

    // The pair already Zorvane 3 has no destination, and needs none.
    const Outcome again = Migrate(Out(out, {dir.File("src")}));
    // Sales and Other both find their destinations taken, which leaves no pair to convert. The
    // whole run is then refused up front, rather than failing pair by pair.
    EXPECT_EQ(again.Code, MigrateBadUsage);
    EXPECT_EQ(again.Err, "zvconvert-cli: " + out +
                             " holds the result of an earlier run; use --force to replace it\n");
    EXPECT_EQ(again.Out, "");
    EXPECT_EQ(test::ReadTree(out), before);

    // A new pair is work to do: the others fail, and the report is the new run's.
    PutSales(dir.File("src"), "New");
    const Outcome more = Migrate(Out(out, {dir.File("src")}));
    // New can be written while Sales and Other are blocked, so this is a partial failure and no
    // longer bad usage.
    EXPECT_EQ(more.Code, MigrateSomeFailed);
    EXPECT_NE(more.Err.find("converted New.dfm\n"), std::string::npos) << more.Err;
    EXPECT_NE(dir.Read("out/report.json").find("\"relative\":\"New.dfm\""), std::string::npos);
}

TEST(OutFolder, ARunThatWritesNothingKeepsTheEarlierReport) {
    test::TempDir dir;
    PutSales(dir.File("src"), "Sales");
    MigrateOptions inPlace;
    inPlace.Mode = MigrateOptions::Output::InPlace;
    // Without backups the sources themselves become the converted pair, which is what gives the
    // second run nothing to do.
    inPlace.Backup = false;
    inPlace.Paths = {dir.File("src")};
    ASSERT_EQ(Migrate(inPlace).Code, MigrateAllDone);
    const std::string report = dir.Read("src/zvconvert-report.json");
    const std::string page = dir.Read("src/zvconvert-report.html");
    // Makes sure the kept text is that of a run which converted something; a report of the second
    // run would not count one converted pair.
    ASSERT_NE(report.find("\"converted\": 1"), std::string::npos) << report;

    // Now already Zorvane 3: skipped, nothing written.
    const Outcome again = Migrate(inPlace);
    // Skipping a pair that is already converted is no failure, so the code is the same as after a
    // full conversion.
    EXPECT_EQ(again.Code, MigrateAllDone) << again.Err;
    EXPECT_EQ(dir.Read("src/zvconvert-report.json"), report);
    EXPECT_EQ(dir.Read("src/zvconvert-report.html"), page);
    EXPECT_TRUE(test::Slashes(again.Out).ends_with(
        test::Slashes("Report: " + dir.File("src/zvconvert-report.json") +
                      ": kept as an earlier run wrote it; this run wrote "
                      "nothing\nPage: " +
                      dir.File("src/zvconvert-report.html") + "\n")))
        << again.Out;
}

TEST(OutFolder, ARunThatFindsNoPairSaysWhereItLooked) {
    test::TempDir dir;
    test::MigrateTree::Put(dir.File("empty/readme.txt"), "no forms here");
    // A unit without a form beside it does not make a pair, so this folder counts as empty too.
    test::MigrateTree::Put(dir.File("units/Lone.pas"), "unit Lone;");
    MigrateOptions options;
    options.Paths = {dir.File("empty"), dir.File("units")};
    const Outcome o = Migrate(options);
    // Finding nothing is not success, even though the summary counts no failed pair; a mistyped
    // path must not pass as done.
    EXPECT_EQ(o.Code, MigrateSomeFailed);
    // Both folders are named in the order given, so the user can see which path was wrong.
    EXPECT_NE(o.Err.find("zvconvert-cli: No report form pair (X.pas with X.dfm) was found in " +
                         dir.File("empty") + ", " + dir.File("units") + "; is the path right?\n"),
              std::string::npos)
        << o.Err;
    EXPECT_NE(o.Out.find("0 converted, 0 skipped, 0 failed"), std::string::npos) << o.Out;
}

} // namespace zv
