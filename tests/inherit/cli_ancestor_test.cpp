// The command line's --ancestor option and the review lines it prints.
#include "support/run_cli.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zv {
namespace {

using test::RunCli;

TEST(CliAncestor, ConvertsAgainstTheGivenAncestorAndPrintsTheReview) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "lib");
    dir.Write("lib/base.dfm", test::ReadFixture("inherit/base.dfm"));
    dir.Write("child_bin.dfm", test::ReadFixture("inherit/child_bin.dfm"));
    dir.Write("child_bin.pas", test::ReadFixture("inherit/child_bin.pas"));

    // The ancestor lies in a folder below the form's own, where the search by folder levels does
    // not look, so the expected result depends on the option being honoured. The review goes to
    // the error stream, and its warning still leaves the exit code at 0.
    const test::CliResult r = RunCli("convert --notes --ancestor " + dir.File("lib/base.dfm") +
                                         " " + dir.File("child_bin") + " " + dir.File("out"),
                                     dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.Read("out.dfm"), test::ReadFixture("inherit/child_bin.expected.dfm"));
    EXPECT_EQ(r.err, dir.File("child_bin.dfm") + "(1): Note: Converted against its ancestor " +
                         dir.File("lib/base.dfm") + "\n" + dir.File("child_bin.pas") +
                         "(1): Warning: no uses clause before the implementation section; add "
                         "Zorvax, ZVExpr and Zvctrls by hand\n");
}

TEST(CliAncestor, OptionWithoutFileIsBadUsage) {
    test::TempDir dir;
    // The option is the last argument, so there is no value for it to take; bad usage has the exit
    // code 2.
    EXPECT_EQ(RunCli("convert a b --ancestor", dir).code, 2);
}

} // namespace
} // namespace zv
