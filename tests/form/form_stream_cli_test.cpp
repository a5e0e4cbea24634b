#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace zv {
namespace {

struct Result {
    int exitCode;
    std::string output;
};

// Both outputs of the command line, the error output last.
Result RunCli(const std::string& args) {
    test::TempDir out;
    test::CliResult r = test::RunCli(args, out);
    return {r.code, r.out + r.err};
}

TEST(FormStreamCli, FormToolsConvertBothWays) {
    test::TempDir dir;
    std::string binary = test::ReadFixture("stream/values.bin");
    dir.Write("in.dfm", binary);
    ASSERT_EQ(RunCli("form-to-text " + dir.File("in.dfm") + " " + dir.File("out.txt")).exitCode, 0);
    EXPECT_EQ(dir.Read("out.txt"), test::ReadFixture("stream/values.txt"));
    ASSERT_EQ(RunCli("form-to-binary " + dir.File("out.txt") + " " + dir.File("back.dfm")).exitCode,
              0);
    EXPECT_EQ(dir.Read("back.dfm"), binary);
}

TEST(FormStreamCli, FailureReportsAndLeavesOutputAlone) {
    test::TempDir dir;
    dir.Write("bad.txt", "object A: TA\n  Left = )\nend\n");
    dir.Write("out.dfm", "old content");
    Result r = RunCli("form-to-binary " + dir.File("bad.txt") + " " + dir.File("out.dfm"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output,
              "zvconvert-cli: " + dir.File("bad.txt") + ": Invalid property value on line 2\n");
    EXPECT_EQ(dir.Read("out.dfm"), "old content");

    r = RunCli("form-to-text " + dir.File("bad.txt") + " " + dir.File("new.txt"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "zvconvert-cli: " + dir.File("bad.txt") + ": Invalid stream format\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.txt")));
}

} // namespace
} // namespace zv
