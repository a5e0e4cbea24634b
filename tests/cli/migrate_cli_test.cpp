/*
 * Runs migrate over folders of form pairs, and convert with options of its own, and checks exit
 * codes, messages and written files. The first two tests work on a sample tree that contains one
 * broken form; the second needs its steps in order, as it migrates with that form present, deletes
 * it and migrates again. The last two tests build their sources from fixtures and compare the
 * results with expected files.
 */
#include "cli/terminal_text.h"
#include "migrate/migrate_tree.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

namespace zv {

namespace {

using CliRun = test::CliResult;

CliRun Cli(const std::string& args, const test::TempDir& dir) {
    return test::RunCli(args, dir);
}

} // namespace

TEST(CliMigrate, BadUsageIsExitTwo) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    const std::string src = " " + tree.Root;
    // Among these are a missing choice of destination, two choices at once, and --text with
    // --binary. In "--out" + src the folder is taken as the option's value, which leaves no
    // source. The last two would write to the source folder itself or inside it, which --force
    // does not permit either.
    for (const std::string& args : std::vector<std::string>{
             "migrate", "migrate" + src, "migrate --dry-run", "migrate --out o --dry-run" + src,
             "migrate --in-place --dry-run" + src, "migrate --in-place --diff" + src,
             "migrate --dry-run --text --binary" + src, "migrate --dry-run -j 0" + src,
             "migrate --dry-run -j x" + src, "migrate --dry-run --bogus" + src,
             "migrate --out" + src, "migrate --out" + src + src,
             "migrate --force --out " + tree.Root + "/out" + src}) {
        const CliRun r = Cli(args, dir);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_TRUE(r.err.starts_with("zvconvert-cli: ")) << args;
        // One line of reason, one that points at the help.
        EXPECT_TRUE(r.err.ends_with("\nRun 'zvconvert-cli migrate --help' for its usage.\n"))
            << args << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << args << r.err;
    }
}

TEST(CliMigrate, ExitCodeSaysWhetherAPairFailed) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    CliRun r = Cli("migrate --dry-run -j 2 " + tree.Root, dir);
    // One failed pair makes the code 1, though the others are still converted. The messages keep a
    // fixed order with two threads: by bytes, "Mixed" sorts before "bad".
    EXPECT_EQ(r.code, 1);
    // Printed paths have the system's separator.
    EXPECT_TRUE(r.err.starts_with(cli::NativeSeparators(
        "converted Mixed/zvrub.dfm\nfailed bad/Broken.dfm: " + test::BrokenFormMessage(tree.Root) +
        "\nconverted binary/deep/Sales.dfm\n")))
        << r.err;
    EXPECT_NE(r.out.find(cli::NativeSeparators(
                  "  failed: bad/Broken.dfm: " + test::BrokenFormMessage(tree.Root) + "\n")),
              std::string::npos)
        << r.out;

    r = Cli("migrate --dry-run --quiet --html " + dir.File("page.html") + " " + tree.Root, dir);
    EXPECT_EQ(r.err, cli::NativeSeparators(
                         "failed bad/Broken.dfm: " + test::BrokenFormMessage(tree.Root) + "\n"));
    // The page keeps forward slashes in its paths, so nothing is adapted to the system here,
    // unlike in the printed text.
    EXPECT_NE(dir.Read("page.html").find("[\"bad/Broken.dfm\",2,\""), std::string::npos);
    EXPECT_NE(dir.Read("page.html").find("the form does not read: Invalid stream format"),
              std::string::npos);

    // With the broken pair gone the same tree gives 0; the 4 skipped pairs do not count as
    // failures.
    std::filesystem::remove_all(tree.Root + "/bad");
    r = Cli("migrate --out " + dir.File("out") + " " + tree.Root, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("3 converted, 4 skipped, 0 failed"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.File("out/text/Sales.pas")));

    r = Cli("migrate --dry-run " + dir.File("nowhere"), dir);
    // A missing source is an error of the run, 1, and not bad usage, 2.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "zvconvert-cli: " + dir.File("nowhere") + ": no such file or folder\n");
}

TEST(CliMigrate, ConvertTakesQuietAndAncestor) {
    test::TempDir dir;
    dir.Write("Sales.dfm", test::ReadFixture("cli/Sales.dfm"));
    dir.Write("Sales.pas", test::ReadFixture("cli/Sales.pas"));
    // No Base.dfm is written to the folder; the run must still succeed silently and give the usual
    // unit.
    const CliRun r = Cli("convert --quiet --ancestor " + dir.File("Base.dfm") + " " +
                             dir.File("Sales") + " " + dir.File("SalesZV3"),
                         dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.Read("SalesZV3.pas"), test::ReadFixture("cli/SalesZV3.expected.pas"));
    EXPECT_EQ(Cli("convert --ancestor", dir).code, 2);
}

TEST(CliPreserve, ConvertAndMigrateTakeTheOption) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "src");
    dir.Write("src/Ledger.dfm", test::ReadFixture("preserve/Ledger.dfm"));
    dir.Write("src/Ledger.pas", test::ReadFixture("preserve/Ledger.pas"));

    CliRun r = Cli(
        "convert --preserve --quiet " + dir.File("src/Ledger") + " " + dir.File("LedgerZV3"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.Read("LedgerZV3.pas"), test::ReadFixture("preserve/LedgerZV3.expected.pas"));

    r = Cli("migrate --preserve --quiet --out " + dir.File("out") + " " + dir.File("src"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    // migrate keeps the source's name under the output folder. This checks the form, where the
    // convert run above checked the unit.
    EXPECT_EQ(dir.Read("out/Ledger.dfm"), test::ReadFixture("preserve/LedgerZV3.expected.dfm"));
}

} // namespace zv
