// The command line as a shell hands it over: "--" ends the options of every
// command, a destination whose unit would not compile is refused, and the
// control characters of names never reach the terminal raw.
#include "base/errors.h"
#include "base/messages.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zv {

namespace {

namespace fs = std::filesystem;

const char* Form = "object Form1: TForm1\n  Caption = 'x'\n  object P: TPanel\n  end\nend\n";

// Runs with the temporary folder as the current one, so that names can be
// given as a shell gives them, bare; the old one is back afterwards.
class InFolder {
  public:
    explicit InFolder(const test::TempDir& dir) : old_(fs::current_path()) {
        fs::current_path(dir.Path());
    }
    ~InFolder() { fs::current_path(old_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    fs::path old_;
};

} // namespace

TEST(Operands, DoubleDashEndsTheOptionsOfEveryCommand) {
    test::TempDir dir;
    dir.Write("-Src.pas", "x");
    dir.Write("-Src.dfm", Form);
    fs::create_directories(dir.Path() / "--quiet");
    dir.Write("--quiet/Rep.pas", test::ReadFixture("cli/Sales.pas"));
    dir.Write("--quiet/Rep.dfm", test::ReadFixture("cli/Sales.dfm"));
    const InFolder here(dir);
    struct Case {
        const char* args;
        const char* made; // a file the command writes, or none
    } cases[] = {
        {"convert --quiet -- -Src Out", "Out.dfm"},
        {"form-to-binary -- -Src.dfm -bin.dfm", "-bin.dfm"},
        {"form-to-text -- -bin.dfm -text.dfm", "-text.dfm"},
        {"check -- Out.dfm", nullptr},
        {"migrate --out out -- --quiet", "out/Rep.dfm"},
        {"rules -- --quiet", nullptr},
    };
    for (const Case& c : cases) {
        const test::CliResult r = test::RunCli(c.args, dir);
        EXPECT_EQ(r.code, 0) << c.args << "\n" << r.err;
        if (c.made) {
            EXPECT_TRUE(fs::exists(dir.Path() / c.made)) << c.args;
        }
    }
    // Before "--" an option is still one.
    EXPECT_EQ(test::RunCli("check --bogus -- Out.dfm", dir).code, 2);
}

// As a user met it: migrate --in-place * in a folder holding a file
// named --no-backup, now written with "--".
TEST(Operands, AFileNamedLikeAnOptionAfterDoubleDashIsOnlyAName) {
    test::TempDir dir;
    dir.Write("--no-backup", "");
    dir.Write("Sales.pas", test::ReadFixture("cli/Sales.pas"));
    dir.Write("Sales.dfm", test::ReadFixture("cli/Sales.dfm"));
    const InFolder here(dir);
    const test::CliResult r =
        test::RunCli("migrate --in-place -- --no-backup Sales.dfm Sales.pas", dir);
    EXPECT_NE(r.err.find(FormatMessage(msg::NotAPairFile, "--no-backup")), std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(dir.Path() / "zvconvert-backup")) << r.err;
    EXPECT_NE(dir.Read("Sales.dfm"), test::ReadFixture("cli/Sales.dfm"));
}

TEST(Operands, ADestinationUnitThatWouldNotCompileIsRefused) {
    test::TempDir dir;
    dir.Write("Src.pas", "unit Src;\r\n");
    dir.Write("Src.dfm", Form);
    for (const char* bad : {"-j", "1st", "my report", "a-b"}) {
        fs::create_directories(dir.Path() / "t");
        dir.Write(std::string("t/") + bad + ".pas", test::ReadFixture("cli/Sales.pas"));
        dir.Write(std::string("t/") + bad + ".dfm", test::ReadFixture("cli/Sales.dfm"));
    }
    const InFolder here(dir);
    for (const char* bad : {"-j", "1st", "a-b"}) {
        const test::CliResult r = test::RunCli(std::string("convert -- Src ") + bad, dir);
        EXPECT_EQ(r.code, 1) << bad;
        EXPECT_NE(r.err.find(std::string("would begin \"unit ") + bad + ";\""), std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(dir.Path() / (std::string(bad) + ".pas"))) << bad;
    }
    // A tree: each such pair fails with the reason and stays as it was.
    const test::CliResult r = test::RunCli("migrate --in-place t", dir);
    EXPECT_EQ(r.code, 1) << r.err;
    for (const char* bad : {"-j", "1st", "a-b"}) {
        EXPECT_NE(r.out.find(std::string("failed: ") + bad + ".dfm: "), std::string::npos) << r.out;
        EXPECT_EQ(dir.Read(std::string("t/") + bad + ".pas"), test::ReadFixture("cli/Sales.pas"));
    }
    EXPECT_NE(r.out.find("0 converted"), std::string::npos) << r.out;
}

#ifndef _WIN32
// Names with escape sequences (set the title, clear the screen, write the
// clipboard), as every command prints them.
TEST(Operands, ControlCharactersOfNamesAreShownEscaped) {
    test::TempDir dir;
    const std::string name = "Rep\x1b]0;owned\x07\x1b[2J\x1b]52;c;eA==\x07";
    fs::create_directories(dir.Path() / "t");
    dir.Write("t/" + name + ".pas", test::ReadFixture("cli/Sales.pas"));
    dir.Write("t/" + name + ".dfm", test::ReadFixture("cli/Sales.dfm"));
    dir.Write("Src.pas", "x");
    dir.Write("Src.dfm", Form);
    const InFolder here(dir);
    const std::string shown = "Rep\\x1b]0;owned\\x07\\x1b[2J\\x1b]52;c;eA==\\x07";
    for (const std::string& args : std::vector<std::string>{
             "migrate --dry-run t", "check t", "convert --trace 't/" + name + "' Out",
             "convert Src '" + name + "'", "form-to-text 'missing" + name + ".dfm' out.txt",
             "migrate --dry-run '--" + name + "'"}) {
        const test::CliResult r = test::RunCli(args, dir);
        EXPECT_EQ((r.out + r.err).find('\x1b'), std::string::npos) << args;
        EXPECT_EQ((r.out + r.err).find('\x07'), std::string::npos) << args;
        EXPECT_NE((r.out + r.err).find(shown), std::string::npos) << args << "\n" << r.out << r.err;
    }
}
#endif

} // namespace zv
