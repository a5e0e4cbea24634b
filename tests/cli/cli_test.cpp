/*
 * Runs the command-line converter on small files in a temporary folder and checks what its caller
 * sees: the exit code, both output streams and the files written. The conversion tests write a
 * source pair, pass the arguments as one string and read the destination back. Several run the
 * command again over the same folder, so later steps depend on the files that earlier ones left.
 * The codes checked are 0 for success, 1 for an error, 2 for bad usage, 3 for a destination that
 * exists and 4 for a form whose unit is missing.
 */
#include "support/run_cli.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace zv {

namespace {

using Result = test::CliResult;

Result Cli(const std::string& args, const test::TempDir& dir) {
    return test::RunCli(args, dir);
}

// Has LF breaks and nothing that the conversion changes, so a converted copy differs from it in
// its CR LF breaks alone. The nested object P gives the trace an object to name.
const char* Form = "object Form1: TForm1\n  Caption = 'x'\n  object P: TPanel\n  end\nend\n";

} // namespace

TEST(Cli, UsageVersionAndHelp) {
    test::TempDir dir;
    EXPECT_EQ(Cli("", dir).code, 2);
    EXPECT_EQ(Cli("convert onlyone", dir).code, 2);
    EXPECT_EQ(Cli("convert --bogus a b", dir).code, 2);
    EXPECT_EQ(Cli("frobnicate", dir).code, 2);
    EXPECT_EQ(Cli("--help", dir).code, 0);
    Result r = Cli("--version", dir);
    EXPECT_EQ(r.code, 0);
    // Searching backwards from index 0 can match at 0 alone, so this is a test of the start; the
    // version after the name is left open.
    EXPECT_EQ(r.out.rfind("zvconvert-cli ", 0), 0u) << r.out;
}

TEST(Cli, HelpAfterEveryCommand) {
    test::TempDir dir;
    // Fetched once, then searched for each command at the start of a line, behind two blanks, so
    // that a mention inside a sentence does not count as an entry.
    const Result general = Cli("--help", dir);
    Result r;
    for (const char* command : {"convert", "migrate", "check", "form-to-text", "form-to-binary"}) {
        EXPECT_NE(general.out.find(std::string("\n  ") + command + " "), std::string::npos)
            << command;
        // Help wins over what else is given, even what would be bad usage.
        for (const std::string& args :
             {std::string(command) + " --help", std::string(command) + " -h",
              std::string(command) + " a b c --help"}) {
            r = Cli(args, dir);
            EXPECT_EQ(r.code, 0) << args;
            EXPECT_TRUE(r.out.starts_with(std::string("Usage: zvconvert-cli ") + command + " "))
                << args << "\n"
                << r.out;
            EXPECT_NE(r.out.find("Exit codes:"), std::string::npos) << args;
            EXPECT_EQ(r.err, "") << args;
        }
    }
    // Every line fits a terminal of 80 columns.
    for (const char* command :
         {"", "convert", "migrate", "check", "rules", "form-to-text", "form-to-binary"}) {
        // The empty name asks for the general help, and "rules" is checked here though the loop
        // above leaves it out. The limit of 79 keeps the last column free.
        std::istringstream lines(Cli(std::string(command) + " --help", dir).out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 79u) << command << ": " << line;
    }
}

TEST(Cli, OptionErrorsSayWhatTheOptionTakes) {
    test::TempDir dir;
    const std::string src = " " + dir.File("");
    // 0 and 1025 lie just outside the accepted range. The first case also lacks --dry-run and
    // --out, yet the answer is about -j: a bad value is reported before the missing choice. An
    // option that ends the line has no value to quote, so its message stops before "not".
    const std::pair<std::string, std::string> cases[] = {
        {"migrate -j abc" + src, "option -j takes a number of threads from 1 to 1024, not 'abc'"},
        {"migrate --dry-run -j abc" + src,
         "option -j takes a number of threads from 1 to 1024, not 'abc'"},
        {"migrate --dry-run --jobs 0" + src,
         "option --jobs takes a number of threads from 1 to 1024, not '0'"},
        {"migrate --dry-run -j 1025" + src,
         "option -j takes a number of threads from 1 to 1024, not '1025'"},
        {"migrate --dry-run" + src + " -j", "option -j takes a number of threads from 1 to 1024"},
        {"migrate" + src + " --out",
         "option --out takes a folder (DIR) to write the converted pairs under"},
        {"convert a b --ancestor", "option --ancestor takes the ancestor's form file (FILE)"},
    };
    // The command named in the second line of the message is cut from args up to the first blank:
    // "convert a b --ancestor" gives "convert".
    for (const auto& [args, message] : cases) {
        const Result r = Cli(args, dir);
        EXPECT_EQ(r.code, 2) << args;
        // The reason and where to read more, not the usage itself.
        EXPECT_EQ(r.err, "zvconvert-cli: " + message + "\nRun 'zvconvert-cli " +
                             args.substr(0, args.find(' ')) + " --help' for its usage.\n")
            << args;
    }
}

TEST(Cli, NamesOutsideAsciiReachTheFilesAndTheTrace) {
    test::TempDir dir;
    dir.Write("Käse.dfm", Form);
    dir.Write("Käse.pas", "x");
    // Both names come without an extension and stand for a .dfm and .pas pair. The same bytes must
    // come through the arguments, the file names and the trace.
    Result r = Cli("convert --trace " + dir.File("Käse") + " " + dir.File("Отчёт_報告"), dir);
    ASSERT_EQ(r.code, 0) << r.err;
    // The source unit has no line break at all; writing it ends its last line with CR LF.
    EXPECT_EQ(dir.Read("Отчёт_報告.pas"), "x\r\n");
    // 22 is the length of the first line with its CR LF, 20 + 2.
    EXPECT_EQ(dir.Read("Отчёт_報告.dfm").substr(0, 22), "object Form1: TForm1\r\n");
    EXPECT_NE(r.err.find("status: Reading " + dir.File("Käse.pas") + "\n"), std::string::npos);
    EXPECT_NE(r.err.find("status: Saving " + dir.File("Отчёт_報告.pas") + "\n"), std::string::npos);
}

TEST(Cli, ConvertWritesBothFilesAndTracesTheRun) {
    test::TempDir dir;
    dir.Write("Rep1.dfm", Form);
    dir.Write("Rep1.pas", "x");
    // --quiet does not silence --trace: the trace is still expected in full on the error stream.
    Result r = Cli("convert --trace --quiet " + dir.File("Rep1") + " " + dir.File("New1"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.Read("New1.dfm"),
              "object Form1: TForm1\r\n  Caption = 'x'\r\n  object P: TPanel\r\n  end\r\nend\r\n");
    EXPECT_NE(r.err.find("progress: 5\nstatus: Reading " + dir.File("Rep1.dfm") + "\n"),
              std::string::npos);
    EXPECT_NE(r.err.find("status: Reading object P\n"), std::string::npos);
    // The last 26 characters are the two closing lines, 12 and 14 long with their breaks, so
    // nothing may follow them.
    EXPECT_EQ(r.err.substr(r.err.size() - 26), "progress: 0\nstatus: Ready\n");
}

TEST(Cli, ConvertsAReportFormPairExactly) {
    test::TempDir dir;
    dir.Write("Sales.dfm", test::ReadFixture("cli/Sales.dfm"));
    dir.Write("Sales.pas", test::ReadFixture("cli/Sales.pas"));
    // The destination is named by its .pas file here; the form is still written beside it under
    // the same base name.
    Result r = Cli("convert --force " + dir.File("Sales") + " " + dir.File("SalesZV3.pas"), dir);
    // An ASSERT, so that a failed run stops here with its error text and not in comparisons of
    // files that were not written.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.Read("SalesZV3.dfm"), test::ReadFixture("cli/SalesZV3.expected.dfm"));
    EXPECT_EQ(dir.Read("SalesZV3.pas"), test::ReadFixture("cli/SalesZV3.expected.pas"));
}

TEST(Cli, ConvertPrintsTheReviewListUnlessQuiet) {
    test::TempDir dir;
    dir.Write("Rep1.dfm", "object Form1: TForm1\r\n  object Report: TZorvane\r\n    Left = 8\r\n"
                          "    object Band: TZVBand\r\n      AfterPrint = BandAfterPrint\r\n"
                          "    end\r\n  end\r\nend\r\n");
    dir.Write("Rep1.pas", "unit Rep1;\r\ninterface\r\nuses Zorvan;\r\nimplementation\r\n");
    const std::string src = dir.File("Rep1");
    Result r = Cli("convert " + src + " " + dir.File("New1"), dir);
    EXPECT_EQ(r.code, 0);
    // Warnings only: the notes are counted and shown with --notes.
    const std::string warning = src + ".dfm(5): Warning: Band (TZVBand): the AfterPrint event "
                                      "handler BandAfterPrint was removed; re-attach it by hand\n";
    EXPECT_EQ(r.err, warning + "1 note not shown; --notes shows them\n");
    // Then the two files written.
    EXPECT_EQ(test::Slashes(r.out), test::Slashes("Unit: " + dir.File("New1.pas") +
                                                  "\nForm: " + dir.File("New1.dfm") + "\n"));
    // The first run left New1 behind, so from here on --force is needed to get past the check for
    // an existing destination.
    r = Cli("convert --notes --force " + src + " " + dir.File("New1"), dir);
    EXPECT_EQ(r.code, 0);
    // With --notes the note takes its place by line, 3 before 5, and the line that counted hidden
    // notes is gone.
    EXPECT_EQ(r.err,
              src + ".dfm(3): Note: Report (TZorvane): property Left = 8 was removed\n" + warning);
    r = Cli("convert --quiet --force " + src + " " + dir.File("New1"), dir);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
}

TEST(Cli, ConvertMakesTheDestinationFolderAndNamesAMissingSource) {
    test::TempDir dir;
    dir.Write("Rep1.dfm", "object Form1: TForm1\r\n  object Report: TZorvane\r\n  end\r\nend\r\n");
    dir.Write("Rep1.pas", "unit Rep1;\r\ninterface\r\nuses Zorvan;\r\nimplementation\r\n");
    // Neither "new" nor "deep" exists yet, so the run has to make both levels.
    Result r = Cli("convert --quiet " + dir.File("Rep1") + " " + dir.File("new/deep/Rep3"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "new" / "deep" / "Rep3.dfm"));

    // Which file of the pair is missing, and that it is; no folder is made.
    const struct {
        std::string Source;
        std::string Says;
    } cases[] = {
        {"Nope.pas", "Neither the source unit " + dir.File("Nope.pas") + " nor its form " +
                         dir.File("Nope.dfm") + " exists; nothing was converted"},
        {"Only", "The source form " + dir.File("Only.dfm") +
                     " does not exist; nothing was "
                     "converted"},
    };
    // Gives the second case a unit without a form, while the first case has neither file. It must
    // be written before the loop runs the command.
    dir.Write("Only.pas", "unit Only;");
    for (const auto& c : cases) {
        r = Cli("convert " + dir.File(c.Source) + " " + dir.File("gone/Out"), dir);
        // The code is 1 when the form or both files are missing; a missing unit beside an existing
        // form gives 4 instead.
        EXPECT_EQ(r.code, 1) << c.Source;
        EXPECT_EQ(test::Slashes(r.err), test::Slashes("zvconvert-cli: " + c.Says + "\n"));
        // Writing gone/Out would need this folder, so its absence shows that the sources are
        // checked before any folder is made.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "gone"));
    }
}

TEST(Cli, ConvertsTheExampleAsTheReadmeShows) {
    test::TempDir dir;
    // The example pair is copied, so the run writes its result in the temporary folder and not
    // among the examples. ZV_EXAMPLES must be defined by the build as the path of their folder.
    for (const char* name : {"Invoices.pas", "Invoices.dfm"})
        std::filesystem::copy_file(std::string(ZV_EXAMPLES) + "/" + name, dir.Path() / name);
    Result r = Cli("convert " + dir.File("Invoices") + " " + dir.File("InvoicesZV3"), dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.Read("InvoicesZV3.dfm"), test::ReadFixture("example/InvoicesZV3.expected.dfm"));
    EXPECT_EQ(dir.Read("InvoicesZV3.pas"), test::ReadFixture("example/InvoicesZV3.expected.pas"));
}

TEST(Cli, BinaryFormsInAndOut) {
    test::TempDir dir;
    dir.Write("Text.dfm", test::ReadFixture("cli/Sales.dfm"));
    dir.Write("Sales.pas", test::ReadFixture("cli/Sales.pas"));
    // The text form is stored under another name, so the Sales.dfm that convert finds beside
    // Sales.pas is the binary one.
    Result r = Cli("form-to-binary " + dir.File("Text.dfm") + " " + dir.File("Sales.dfm"), dir);
    ASSERT_EQ(r.code, 0) << r.err;
    // The first byte 0xFF tells a binary form from a text one. Without this stop, a form left as
    // text would let the rest pass without testing binary input.
    ASSERT_EQ(dir.Read("Sales.dfm")[0], '\xFF');

    // A binary source converts like its text; a binary destination reads back
    // into the same form text.
    r = Cli("convert --force --binary " + dir.File("Sales") + " " + dir.File("SalesZV3"), dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.Read("SalesZV3.pas"), test::ReadFixture("cli/SalesZV3.expected.pas"));
    // The binary result cannot be compared with the text fixture directly, so it is turned back
    // into text first; the round trip must lose nothing.
    r = Cli("form-to-text " + dir.File("SalesZV3.dfm") + " " + dir.File("Back.dfm"), dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.Read("Back.dfm"), test::ReadFixture("cli/SalesZV3.expected.dfm"));
}

TEST(Cli, ExitCodesOfTheStops) {
    test::TempDir dir;
    dir.Write("Rep1.dfm", Form);
    // Source unit missing: 4, nothing written.
    Result r = Cli("convert " + dir.File("Rep1") + " " + dir.File("New1"), dir);
    EXPECT_EQ(r.code, 4);
    EXPECT_FALSE(std::filesystem::exists(dir.File("New1.dfm")));

    // Existing destination without --force and without a terminal: 3, untouched.
    dir.Write("Rep1.pas", "x");
    // One existing file of the pair is enough to stop the run: there is no New1.dfm at this point.
    dir.Write("New1.pas", "old");
    r = Cli("convert " + dir.File("Rep1") + " " + dir.File("New1"), dir);
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(dir.Read("New1.pas"), "old");
    r = Cli("convert --force " + dir.File("Rep1") + " " + dir.File("New1"), dir);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(dir.Read("New1.pas"), "x\r\n");

    // Equal names: the error dialog's text, 1.
    r = Cli("convert " + dir.File("Rep1") + " " + dir.File("Rep1.txt"), dir);
    // The extension does not count: Rep1.txt stands for the pair Rep1, which is the source itself.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "zvconvert-cli: Source and destination filenames can not be the same!\n");
}

TEST(Cli, FailureIsOneLineAndKeepsTheOldDestination) {
    test::TempDir dir;
    dir.Write("Rep1.dfm", "\x01garbage");
    dir.Write("Rep1.pas", "x");
    dir.Write("New1.dfm", "old");
    // --force takes the run past the existing New1.dfm, so what stops it is the unreadable form.
    // The old file survives because the form is read before the destination is replaced.
    Result r = Cli("convert --force " + dir.File("Rep1") + " " + dir.File("New1"), dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "zvconvert-cli: " + dir.File("Rep1.dfm") +
                  ": the form does not read: Invalid stream format; nothing was converted\n");
    EXPECT_EQ(dir.Read("New1.dfm"), "old");
}

#ifndef _WIN32
// File errors say why, in convert and migrate alike: a folder that cannot be
// written (not as root, who may write anyway) and a file where a folder
// should be.
TEST(Cli, FileErrorsGiveTheSystemsReason) {
    test::TempDir dir;
    dir.Write("Rep1.dfm", Form);
    dir.Write("Rep1.pas", "x");
    // Used below as if it were a folder, which makes the system refuse the path plain/New1.dfm.
    dir.Write("plain", "a file, not a folder");
    Result r = Cli("convert " + dir.File("Rep1") + " " + dir.File("plain/New1"), dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "zvconvert-cli: Cannot create file " + dir.File("plain/New1.dfm") +
                         ": Not a directory\n");

    namespace fs = std::filesystem;
    fs::create_directory(dir.Path() / "ro");
    // Read and execute without write: the folder can be listed and entered, but no file can be
    // created in it.
    fs::permissions(dir.Path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    // Asks the system instead of looking at the mode bits, since root may write in spite of them.
    // The permissions are restored before the skip, because the skip leaves the test at once.
    if (::access(dir.File("ro").c_str(), W_OK) == 0) {
        fs::permissions(dir.Path() / "ro", fs::perms::owner_all);
        GTEST_SKIP() << "this user may write into a read-only folder";
    }
    r = Cli("convert " + dir.File("Rep1") + " " + dir.File("ro/New1"), dir);
    EXPECT_EQ(r.err, "zvconvert-cli: Cannot create file " + dir.File("ro/New1.dfm") +
                         ": Permission denied\n");
    // migrate takes a folder, so the pair gets one of its own, apart from the files and the
    // read-only folder above.
    fs::create_directory(dir.Path() / "src");
    dir.Write("src/Sales.dfm", test::ReadFixture("cli/Sales.dfm"));
    dir.Write("src/Sales.pas", test::ReadFixture("cli/Sales.pas"));
    r = Cli("migrate --quiet --out " + dir.File("ro") + " " + dir.File("src"), dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(": Permission denied"), std::string::npos) << r.err;
    // The checks above are EXPECTs, so this line is reached even when one of them fails.
    fs::permissions(dir.Path() / "ro", fs::perms::owner_all);
}
#endif

} // namespace zv
