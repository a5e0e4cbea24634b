// The check command, and the command line's refusals and --drop-unknown.
#include "form/form_stream.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zv {
namespace {

using test::RunCli;

// A form with nothing to report: check gives it exit code 0 and no output. Its report class
// TZorvan marks it as already in the new format, so the convert test uses the same text to get a
// refusal.
const char* CleanForm = "object Good: TGood\r\n"
                        "  object R: TZorvan\r\n"
                        "    object B: TZVBand\r\n"
                        "      Size.Values = (\r\n"
                        "        10.0\r\n"
                        "        20.0)\r\n"
                        "    end\r\n"
                        "  end\r\n"
                        "end\r\n";

const char* OddForm = "object Odd: TOdd\r\n"
                      "  object R: TZorvan\r\n"
                      "    object L: TZVLabel\r\n"
                      "      SynLigne = 2\r\n"
                      "    end\r\n"
                      "  end\r\n"
                      "end\r\n";

// The fixed end of the warning, newline included, so that the first test can compare the whole
// output instead of looking for a part of it.
const char* Tail = "; Delphi stops loading the form there. Remove it or map it by hand\n";

TEST(CliCheck, WarnsOfWhatZorvane3DoesNotPublish) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "forms" / "deep");
    dir.Write("forms/Good.dfm", CleanForm);
    // Two folders down, binary, and with the extension in capitals: the walk has to find it and
    // the reader has to accept it. The line number in the warning then counts lines of the form's
    // text, not of the file's bytes.
    dir.Write("forms/deep/Odd.DFM", ObjectTextToResource(OddForm));
    dir.Write("forms/deep/Odd.pas", "unit Odd;");

    test::CliResult r = RunCli("check " + dir.File("forms"), dir);
    EXPECT_EQ(r.code, 1) << r.err;
    // Exact equality also proves that Good.dfm, in the same tree, adds no line.
    EXPECT_EQ(test::Slashes(r.out),
              test::Slashes(dir.File("forms/deep/Odd.DFM")) +
                  "(3): Warning: L (TZVLabel): Zorvane 3 has no property SynLigne" + Tail);
    // Warnings are the command's result and go to standard output; the error stream is kept for
    // paths that could not be checked.
    EXPECT_EQ(r.err, "");

    // The second argument is the unit, yet the warning must name Odd.DFM: a unit stands for the
    // form beside it.
    r = RunCli("check " + dir.File("forms/Good.dfm") + " " + dir.File("forms/deep/Odd.pas"), dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("Odd.DFM(3): Warning: "), std::string::npos) << r.out;

    r = RunCli("check " + dir.File("forms/Good.dfm"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");

    // The object is never closed with an end, so the form cannot be read. Both this file and the
    // missing folder must be named, which shows that one failure does not stop the run before the
    // other is reported.
    dir.Write("forms/Broken.dfm", "object X: TX\r\n");
    r = RunCli("check " + dir.File("forms/Broken.dfm") + " " + dir.File("nowhere"), dir);
    EXPECT_EQ(r.code, 1);
    const std::string err = test::Slashes(r.err);
    EXPECT_NE(err.find(test::Slashes(dir.File("nowhere")) + ": no such file or folder"),
              std::string::npos);
    EXPECT_NE(err.find(test::Slashes(dir.File("forms/Broken.dfm")) + ": "), std::string::npos)
        << r.err;

    // Bad usage is 2, apart from the 1 that stands for warnings and unreadable paths.
    EXPECT_EQ(RunCli("check", dir).code, 2);
    EXPECT_EQ(RunCli("check --bogus " + dir.File("forms"), dir).code, 2);
}

TEST(CliCheck, ConvertRefusesAndDrops) {
    test::TempDir dir;
    dir.Write("Good.dfm", CleanForm);
    dir.Write("Good.pas", "unit Good;\r\ninterface\r\nuses Zorvax;\r\nimplementation\r\nend.\r\n");
    test::CliResult r = RunCli("convert " + dir.File("Good") + " " + dir.File("New"), dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(test::Slashes(r.err), "zvconvert-cli: " + test::Slashes(dir.File("Good.dfm")) +
                                        " is already a Zorvane 3 report form; nothing was "
                                        "converted\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("New.pas")));

    // An empty name makes the destination the temporary folder itself. That is a failed conversion
    // (1), not bad usage (2).
    r = RunCli("convert " + dir.File("Good") + " " + dir.File(""), dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(" is a folder; "), std::string::npos) << r.err;

    // The same text as OddForm but for the report class: with TZorvane convert accepts the form,
    // with TZorvan it would refuse it.
    const std::string old = "object Odd: TOdd\r\n"
                            "  object R: TZorvane\r\n"
                            "    object L: TZVLabel\r\n"
                            "      SynLigne = 2\r\n"
                            "    end\r\n"
                            "  end\r\n"
                            "end\r\n";
    dir.Write("Odd.dfm", old);
    dir.Write("Odd.pas", "unit Odd;\r\ninterface\r\nuses Zorvan;\r\nimplementation\r\nend.\r\n");
    // No --force is needed, because the refused run above left no New.pas behind. --notes is,
    // because a removed property is only a note.
    r = RunCli("convert --notes --drop-unknown " + dir.File("Odd") + " " + dir.File("New"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.Read("New.dfm").find("SynLigne"), std::string::npos);
    EXPECT_NE(r.err.find("Odd.dfm(3): Note: L (TZVLabel): property SynLigne was removed; Zorvane "
                         "3 has no such property"),
              std::string::npos)
        << r.err;
}

TEST(CliCheck, MigrateLeavesZorvane3AloneAndDrops) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "src");
    // Zorvane 3 keeps TZVDBCalc for old reports.
    dir.Write("src/Legacy.dfm", "object Legacy: TLegacy\r\n"
                                "  object R: TZorvan\r\n"
                                "    object C: TZVDBCalc\r\n"
                                "      Expression = 'A'\r\n"
                                "    end\r\n"
                                "  end\r\n"
                                "end\r\n");
    dir.Write("src/Legacy.pas", "unit Legacy;\r\ninterface\r\nuses Zorvax;\r\nimplementation\r\n"
                                "end.\r\n");
    dir.Write("src/Odd.dfm", "object Odd: TOdd\r\n"
                             "  object R: TZorvane\r\n"
                             "    object L: TZVLabel\r\n"
                             "      SynLigne = 2\r\n"
                             "    end\r\n"
                             "  end\r\n"
                             "end\r\n");
    dir.Write("src/Odd.pas",
              "unit Odd;\r\ninterface\r\nuses Zorvan;\r\nimplementation\r\nend.\r\n");
    const test::CliResult r =
        RunCli("migrate --out " + dir.File("out") + " --drop-unknown " + dir.File("src"), dir);
    // A skipped pair is not a failure, so the exit code stays 0.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("skipped Legacy.dfm (already Zorvane 3)"), std::string::npos) << r.err;
    // Skipped means left out: the pair is not copied into the output folder either.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/Legacy.dfm")));
    EXPECT_EQ(dir.Read("out/Odd.dfm").find("SynLigne"), std::string::npos);
}

} // namespace
} // namespace zv
