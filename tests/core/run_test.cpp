/*
 * Runs conversions in a temporary folder and checks what the window is told, what the context
 * holds and which files end up on disk. Most tests write a source pair Rep1, call btnConvertClick
 * with a recording window and compare the events, the files or the error text with what is
 * expected for New1. The path tests stop at ValidateFileNames, which turns the two edit boxes into
 * four file names. The last test leaves the run out and drives the tree passes itself, so that it
 * can spoil the tree before the form is saved.
 */
#include "base/errors.h"
#include "core/run.h"
#include "form/source_nesting.h"
#include "form/tree_build.h"
#include "support/recording_window.h"
#include "support/system_reason.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zv {

namespace {

// Nothing in this form belongs to the report library, so a run must write it back byte for byte,
// and the tests use it as the expected output too. The panel is needed: a form with its root alone
// fails with "Invalid index".
const char* SimpleForm = "object Form1: TForm1\r\n"
                         "  Caption = 'Form1'\r\n"
                         "  object Panel1: TPanel\r\n"
                         "    Left = 8\r\n"
                         "  end\r\n"
                         "end\r\n";

// Without a "unit" line there is no name to change to New1, so this text comes out as it went in.
const char* SimpleUnit = "program text\r\n";

std::string ReportForm(const std::string& objects) {
    return "object Rep1: TRep1\r\n" + objects + "end\r\n";
}

std::string ReportUnit(const std::string& uses) {
    return "unit Rep1;\r\n\r\ninterface\r\n\r\nuses\r\n  " + uses +
           ";\r\n\r\nimplementation\r\n\r\nend.\r\n";
}

// gtest makes a new fixture for each test, but runs within one test share win and ctx: events pile
// up across them, and New1 files from one run make the next one ask about overwriting.
struct RunFixture : ::testing::Test {
    test::TempDir dir;
    test::RecordingWindow win;
    ConversionContext ctx;

    void SetUp() override {
        win.Source = dir.File("Rep1");
        win.Dest = dir.File("New1");
    }

    void WritePair(const std::string& form = SimpleForm, const std::string& unit = SimpleUnit) {
        dir.Write("Rep1.dfm", form);
        dir.Write("Rep1.pas", unit);
    }

    // Catches Error alone, so another kind of exception still fails the test. The text "(no
    // error)" lets a table hold refused and converted cases side by side.
    std::string RunExpectingError() {
        try {
            btnConvertClick(ctx, win);
        } catch (const Error& e) {
            return e.what();
        }
        return "(no error)";
    }

    // True only while both files are absent, so a test that converts several times must remove
    // New1 between runs.
    bool WroteNothing() const {
        return !std::filesystem::exists(dir.File("New1.pas")) &&
               !std::filesystem::exists(dir.File("New1.dfm"));
    }

    // The clean-up ends every run: progress 0, "Ready", Convert enabled.
    void ExpectCleanUpLast() {
        ASSERT_GE(win.Events.size(), 3u);
        auto n = win.Events.size();
        EXPECT_EQ(win.Events[n - 3], "progress: 0");
        EXPECT_EQ(win.Events[n - 2], "status: Ready");
        EXPECT_EQ(win.Events[n - 1], "enabled: 1");
    }
};

} // namespace

TEST_F(RunFixture, CompleteRunReportsItsStepsInOrder) {
    WritePair(SimpleForm, "unit Rep1;\r\n");
    EXPECT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);

    const std::string src = dir.File("Rep1"), dest = dir.File("New1");
    // The whole list is compared, so an added, missing or moved event fails. The form is read and
    // shown before the unit is, there is one "Reading object" line for each object of SimpleForm,
    // and no question is asked because New1 does not exist yet.
    std::vector<std::string> expected = {
        "enabled: 0",
        "progress: 5",
        "status: Reading " + src + ".dfm",
        "show: memoSrcDFM",
        "progress: 10",
        "status: Reading " + src + ".pas",
        "progress: 15",
        "show: memoSrcPas",
        "progress: 20",
        "status: Converting " + src + ".dfm",
        "clear: Memo2",
        "cleartree",
        "status: Reading object Form1",
        "status: Reading object Panel1",
        "progress: 25",
        "status: Converting ZV1 objects to ZV3 ",
        "progress: 30",
        "progress: 35",
        "progress: 40",
        "progress: 45",
        "expand",
        "clear: memoDestDfm",
        "show: memoDestDfm",
        "page3",
        "scroll: memoDestDfm",
        "progress: 50",
        "status: Converting " + src + ".pas",
        "show: memoDestPas",
        "progress: 80",
        "scroll: memoDestPas",
        "status: Saving " + dest + ".pas",
        "progress: 100",
        "progress: 0",
        "status: Ready",
        "enabled: 1",
    };
    EXPECT_EQ(win.Events, expected);
    EXPECT_EQ(dir.Read("New1.dfm"), SimpleForm);
    // The destination unit pane shows the unit as converted and written.
    EXPECT_EQ(dir.Read("New1.pas"), "unit New1;\r\n");
    EXPECT_EQ(win.Panes[Pane::DestPas].Text(), "unit New1;\r\n");
}

TEST_F(RunFixture, EqualNamesAreRefusedBeforeAnythingIsRead) {
    // Names are compared with their extensions replaced: "Rep1" and "Rep1.txt" both stand for
    // Rep1.pas and Rep1.dfm. In "a/b.c/Rep1.old" the dot of the folder is left alone and ".old"
    // goes.
    struct Case {
        const char* src;
        const char* dest;
        bool refused;
    } cases[] = {
        {"", "", true},
        {"Rep1", "Rep1.txt", true},
        {"a/b.c/Rep1", "a/b.c/Rep1.old", true},
        {"Rep1", "REP1", false},
    };
    for (const auto& c : cases) {
        test::RecordingWindow w;
        w.Source = c.src;
        w.Dest = c.dest;
        ConversionContext fresh;
        // A line from before, to show that a refused run does not clear the form already loaded.
        fresh.FConvert.DfmIn.Add("kept");
        if (c.refused) {
            EXPECT_EQ(btnConvertClick(fresh, w), RunOutcome::Refused) << c.src;
            EXPECT_EQ(w.Events, (std::vector<std::string>{
                                    "enabled: 0",
                                    "error: Source and destination filenames can not be the same!",
                                    "progress: 0", "status: Ready", "enabled: 1"}));
            EXPECT_EQ(fresh.FConvert.DfmIn.Text(), "kept\r\n");
        } else {
            EXPECT_EQ(w.Only("error: ").size(), 0u) << c.src;
        }
    }
}

TEST_F(RunFixture, PathsReplaceOnlyTheLastExtensionOfTheFileName) {
    // ValidateFileNames is called by itself: it works out the four names from the edit boxes
    // without needing the files. The dot in "rep.v2" stands before a separator and so starts no
    // extension.
    win.Source = "C:\\rep.v2\\Sales";
    win.Dest = "/tmp/x.y/Sales.Monthly.txt";
    ValidateFileNames(ctx, win);
    EXPECT_EQ(ctx.FSrcPasName, "C:\\rep.v2\\Sales.pas");
    EXPECT_EQ(ctx.FSrcDfmName, "C:\\rep.v2\\Sales.dfm");
    EXPECT_EQ(ctx.FDestPasName, "/tmp/x.y/Sales.Monthly.pas");
    EXPECT_EQ(ctx.FDestDfmName, "/tmp/x.y/Sales.Monthly.dfm");
}

TEST_F(RunFixture, PathsWithDriveLettersAndNetworkNames) {
    struct Case {
        const char* edit;
        const char* pas;
        const char* dfm;
    };
    // A drive colon ends the folder part just as a slash does, so "C:.old" is a name made of an
    // extension alone and becomes "C:.pas". Behind "D:\" there is no name at all, and the
    // extension is simply added.
    const Case cases[] = {
        {"C:\\Reports\\Sales", "C:\\Reports\\Sales.pas", "C:\\Reports\\Sales.dfm"},
        {"C:\\Reports\\Sales.dfm", "C:\\Reports\\Sales.pas", "C:\\Reports\\Sales.dfm"},
        {"C:\\Reports.2024\\Sales", "C:\\Reports.2024\\Sales.pas", "C:\\Reports.2024\\Sales.dfm"},
        {"C:Sales", "C:Sales.pas", "C:Sales.dfm"},
        {"C:.old", "C:.pas", "C:.dfm"},
        {"D:\\", "D:\\.pas", "D:\\.dfm"},
        {"\\\\server\\share\\Sales", "\\\\server\\share\\Sales.pas",
         "\\\\server\\share\\Sales.dfm"},
        {"\\\\server.corp\\share.v2\\Sales", "\\\\server.corp\\share.v2\\Sales.pas",
         "\\\\server.corp\\share.v2\\Sales.dfm"},
        {"\\\\server\\share\\Sales.Monthly.bak", "\\\\server\\share\\Sales.Monthly.pas",
         "\\\\server\\share\\Sales.Monthly.dfm"},
        {"C:\\Berichte/Umsätze", "C:\\Berichte/Umsätze.pas", "C:\\Berichte/Umsätze.dfm"},
    };
    // Each edit box follows the same rule; the other one holds a plain name.
    for (const auto& c : cases) {
        win.Source = c.edit;
        win.Dest = "X:\\Out\\New";
        ASSERT_TRUE(ValidateFileNames(ctx, win)) << c.edit;
        EXPECT_EQ(ctx.FSrcPasName, c.pas) << c.edit;
        EXPECT_EQ(ctx.FSrcDfmName, c.dfm) << c.edit;
        EXPECT_EQ(ctx.FDestPasName, "X:\\Out\\New.pas");

        // The same row as destination. "C:.old" and "D:\" passed as sources above; the check for
        // an empty unit name applies to the destination.
        win.Source = "X:\\In\\Old";
        win.Dest = c.edit;
        // "C:.old" and "D:\\" would give the unit no name: refused, once named.
        const std::string_view edit = c.edit;
        if (edit == "C:.old" || edit == "D:\\")
            EXPECT_THROW(ValidateFileNames(ctx, win), Error) << c.edit;
        else
            ASSERT_TRUE(ValidateFileNames(ctx, win)) << c.edit;
        EXPECT_EQ(ctx.FDestPasName, c.pas) << c.edit;
        EXPECT_EQ(ctx.FDestDfmName, c.dfm) << c.edit;
    }
}

TEST_F(RunFixture, OverwriteQuestionNamesTheDestinationUnit) {
    WritePair();
    dir.Write("New1.pas", "old unit");
    dir.Write("New1.dfm", "old form");
    win.OverwriteAnswer = false;
    EXPECT_EQ(btnConvertClick(ctx, win), RunOutcome::Refused);
    // Second event, right behind "enabled: 0": the question comes before any reading, and with
    // both files there it names the unit.
    EXPECT_EQ(win.Events[1], "ask: The file " + dir.File("New1.pas") +
                                 " already exists.  Do you want to overwrite it?");
    EXPECT_EQ(dir.Read("New1.pas"), "old unit");
    EXPECT_EQ(dir.Read("New1.dfm"), "old form");
    EXPECT_TRUE(ctx.FConvert.DfmIn.Empty());

    win.OverwriteAnswer = true;
    EXPECT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
    EXPECT_EQ(dir.Read("New1.pas"), SimpleUnit);
    EXPECT_EQ(dir.Read("New1.dfm"), SimpleForm);
}

TEST_F(RunFixture, ExistingDestinationFormAloneIsAskedAboutToo) {
    WritePair();
    dir.Write("New1.dfm", "old form");
    EXPECT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
    EXPECT_EQ(win.Only("ask: "),
              std::vector<std::string>{"ask: The file " + dir.File("New1.dfm") +
                                       " already exists.  Do you want to overwrite it?"});
    EXPECT_EQ(dir.Read("New1.dfm"), SimpleForm);
}

TEST_F(RunFixture, MissingSourceUnitStopsSilentlyAfterShowingTheForm) {
    dir.Write("Rep1.dfm", SimpleForm);
    // An entry as from an earlier run; it must be gone even though this run stops half way.
    ctx.FDataSources.Add("stale=1");
    EXPECT_EQ(btnConvertClick(ctx, win), RunOutcome::NoSourceUnit);
    // Progress stops at 10: the form has been read and shown, and the missing unit is found before
    // 15.
    EXPECT_EQ(win.Only("progress: "),
              (std::vector<std::string>{"progress: 5", "progress: 10", "progress: 0"}));
    EXPECT_EQ(win.Only("show: "), (std::vector<std::string>{"show: memoSrcDFM"}));
    EXPECT_TRUE(win.Only("error: ").empty());
    EXPECT_TRUE(ctx.FDataSources.Empty());
    EXPECT_EQ(ctx.FConvert.DfmIn.Count(), 6u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("New1.dfm")));
    ExpectCleanUpLast();
}

TEST_F(RunFixture, ReadFailuresComeAfterTheCleanUp) {
    // None of these counts as form text: "objection" merely begins with the letters of "object",
    // and "inline" is not an opening that is recognised. Their messages carry no line number,
    // unlike those for form text that breaks off further down.
    struct Case {
        std::string form;
        std::string message;
    } cases[] = {
        {"", "Stream read error"},
        {"o", "Stream read error"},
        {"objection\r\nend\r\n", "Invalid stream format"},
        {"inline", "Invalid stream format"},
    };
    for (const auto& c : cases) {
        WritePair(c.form);
        // Must survive the failed read: DfmIn is replaced once the new form has been read, not
        // before.
        ctx.FConvert.DfmIn.LoadFromText("before");
        win.Events.clear();
        EXPECT_EQ(RunExpectingError(), dir.File("Rep1.dfm") + ": the form does not read: " +
                                           c.message + "; nothing was converted");
        ExpectCleanUpLast();
        EXPECT_EQ(ctx.FConvert.DfmIn.Text(), "before\r\n");
    }
    // A file of the pair that is not there is named, and said to be missing.
    std::filesystem::remove(dir.File("Rep1.dfm"));
    EXPECT_EQ(RunExpectingError(),
              "The source form " + dir.File("Rep1.dfm") + " does not exist; nothing was converted");
    std::filesystem::remove(dir.File("Rep1.pas"));
    EXPECT_EQ(RunExpectingError(), "Neither the source unit " + dir.File("Rep1.pas") +
                                       " nor its form " + dir.File("Rep1.dfm") +
                                       " exists; nothing was converted");
}

TEST_F(RunFixture, FormWithoutObjectsFailsInTheFirstPass) {
    // The passes walk from index 0 or 1, so an empty or root-only tree fails.
    // Form text is recognised after a byte-order mark and blank lines, in any
    // letter case, and when it begins with "inherited".
    for (const std::string form :
         {"object Form1: TForm1\r\nend\r\n", "OBJECT Form1: TForm1\r\nend\r\n",
          "\r\nobject Form1: TForm1\r\nend\r\n", "\xEF\xBB\xBFobject Form1: TForm1\r\nend\r\n",
          "inherited Form1: TForm1\r\nend\r\n"}) {
        WritePair(form);
        win.Events.clear();
        EXPECT_EQ(RunExpectingError(), "Invalid index") << form;
        // The byte-order mark is dropped on loading, while the blank line in front stays.
        EXPECT_EQ(ctx.FConvert.DfmIn.Text(),
                  form.substr(0, 3) == "\xEF\xBB\xBF" ? form.substr(3) : form);
        ExpectCleanUpLast();
    }
}

TEST_F(RunFixture, FailedSaveLeavesTheExistingDestinationUntouched) {
    // A string that never ends cannot become a binary form resource.
    WritePair("object Form1: TForm1\r\n  Caption = 'open\r\nend\r\n");
    // The overwrite question is answered with yes by default, so it is the failure that spares the
    // old form here.
    dir.Write("New1.dfm", "precious form");
    win.AsText = false;
    EXPECT_NE(RunExpectingError(), "(no error)");
    EXPECT_EQ(dir.Read("New1.dfm"), "precious form");
    EXPECT_FALSE(std::filesystem::exists(dir.File("New1.pas")));
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".zvconvert-"), std::string::npos);
}

TEST_F(RunFixture, UnwritableDestinationFails) {
    WritePair();
    win.Dest = dir.File("missing-folder/New1");
    // The form is the first file created, so the message names it and not the unit.
    EXPECT_EQ(RunExpectingError(), "Cannot create file " + dir.File("missing-folder/New1.dfm") +
                                       ": " + test::NoSuchFolderReason());
    ExpectCleanUpLast();
}

TEST_F(RunFixture, EachRunStartsWithEmptyRegistries) {
    WritePair();
    // Entries as an earlier run with this context could leave them; SimpleForm has no bands or
    // other report objects that would fill the lists again.
    ctx.FDataSources.Add("a=b");
    ctx.FSubDetails.Add("x");
    ctx.FBandImages.Add("y");
    ctx.FDroppedBands.Add("z");
    btnConvertClick(ctx, win);
    EXPECT_TRUE(ctx.FSubDetails.Empty());
    EXPECT_TRUE(ctx.FBandImages.Empty());
    EXPECT_TRUE(ctx.FDroppedBands.Empty());
}

// What the run refuses, and what it fails on, before it writes anything.

TEST_F(RunFixture, Zorvane3FormsAreLeftAlone) {
    const std::string refused =
        dir.File("Rep1.dfm") + " is already a Zorvane 3 report form; nothing was converted";
    // A TZorvane object means conversion whatever else is there. Bands without a report object are
    // refused when the unit uses Zorvax alone, and converted when it uses Zorvan, even beside
    // Zorvax. Mind the names: the unit Zorvan goes with the class TZorvane, the unit Zorvax with
    // the class TZorvan.
    const struct {
        const char* what;
        std::string form, unit;
        bool refuse;
    } cases[] = {
        {"report of Zorvane 3", ReportForm("  object R: TZorvan\r\n  end\r\n"),
         ReportUnit("Forms, Zorvax"), true},
        {"Zorvane 3 keeps TZVDBCalc",
         ReportForm("  object R: TZorvan\r\n    object C: TZVDBCalc\r\n    end\r\n  end\r\n"),
         ReportUnit("Forms, Zorvax"), true},
        {"the form's own class is the report", ReportForm("  object B: TZVBand\r\n  end\r\n"),
         ReportUnit("Forms, Zorvax"), true},
        {"a Zorvane 1 report is always converted",
         ReportForm("  object R: TZorvane\r\n  end\r\n  object N: TZorvan\r\n  end\r\n"),
         ReportUnit("Forms, Zorvax"), false},
        {"detail link, old unit",
         ReportForm("  object B: TZVBand\r\n  end\r\n  object L: TZVDetailLink\r\n  end\r\n"),
         ReportUnit("Zorvan"), false},
        {"both units", ReportForm("  object B: TZVBand\r\n  end\r\n"), ReportUnit("Zorvan, Zorvax"),
         false},
        {"neither report class", ReportForm("  object P: TPanel\r\n  end\r\n"), ReportUnit("Forms"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir.File("New1.pas"));
        std::filesystem::remove(dir.File("New1.dfm"));
        dir.Write("Rep1.dfm", c.form);
        dir.Write("Rep1.pas", c.unit);
        EXPECT_EQ(RunExpectingError(), c.refuse ? refused : "(no error)");
        EXPECT_EQ(WroteNothing(), c.refuse);
    }
}

TEST_F(RunFixture, ADescendantIsJudgedWithItsAncestor) {
    dir.Write("Rep1.dfm", "inherited Rep1: TRep1\r\n  object L: TZVLabel\r\n  end\r\nend\r\n");
    dir.Write("Rep1.pas", "unit Rep1;\r\ninterface\r\ntype\r\n  TRep1 = class(TBase)\r\n  end;\r\n"
                          "implementation\r\nend.\r\n");
    // The ancestor's unit uses neither library unit, and the descendant has just a label, so the
    // TZorvan in Base.dfm decides.
    dir.Write("Base.pas", ReportUnit("Forms"));
    dir.Write("Base.dfm", "object Base: TBase\r\n  object R: TZorvan\r\n  end\r\nend\r\n");
    EXPECT_EQ(RunExpectingError(),
              dir.File("Rep1.dfm") + " is already a Zorvane 3 report form; nothing was converted");
    EXPECT_TRUE(WroteNothing());
    // RunExpectingError hides the type of the exception, so a second run checks it.
    EXPECT_THROW(btnConvertClick(ctx, win), AlreadyZorvane3Error);

    // The ancestor's report class is the one thing changed, and the verdict turns with it.
    dir.Write("Base.dfm", "object Base: TBase\r\n  object R: TZorvane\r\n  end\r\nend\r\n");
    EXPECT_EQ(RunExpectingError(), "(no error)");
}

TEST_F(RunFixture, AFolderIsNoDestination) {
    dir.Write("Rep1.dfm", ReportForm("  object R: TZorvane\r\n  end\r\n"));
    dir.Write("Rep1.pas", ReportUnit("Zorvan"));
    std::filesystem::create_directory(dir.Path() / "out");
    // An existing folder, the same with a slash behind it, and a folder that does not exist but is
    // marked as one by its slash; the last must not be created either.
    for (const std::string& dest : {dir.File("out"), dir.File("out") + "/", dir.File("new/")}) {
        win.Dest = dest;
        win.Events.clear();
        EXPECT_EQ(RunExpectingError(),
                  "The destination " + dest +
                      " is a folder; give the name of the converted report form (its unit "
                      "and form file get the extensions .pas and .dfm)");
        EXPECT_TRUE(win.Only("ask: ").empty());
        EXPECT_EQ(win.Events.back(), "enabled: 1");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "out"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "new"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.pas")));
}

TEST_F(RunFixture, ASourceFormThatDoesNotReadIsNotConverted) {
    // As the platform would refuse to load it: the reader's reason, its line
    // and the object it was in.
    const std::string whole = ReportForm("  object R: TZorvane\r\n"
                                         "    object B: TZVBand\r\n"
                                         "      Height = 20\r\n"
                                         "    end\r\n"
                                         "  end\r\n");
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "object B" + std::to_string(i) + ": TZVBand\r\n";
    const struct {
        std::string form;
        std::string says;
    } cases[] = {
        {ReportForm("  object R: TZorvane\r\n"
                    "    object L: TZVLabel\r\n"
                    "      Caption = 'never closed\r\n"
                    "    end\r\n"
                    "  end\r\n"),
         "(4): the form does not read: Invalid string constant in L (TZVLabel)"},
        // Cut short inside the band, and behind its last property.
        {whole.substr(0, whole.find("20") + 1),
         "(4): the form does not read: Identifier expected in B (TZVBand)"},
        {whole.substr(0, whole.find("    end")),
         "(5): the form does not read: Identifier expected in B (TZVBand)"},
        {deep, "(1002): the form does not read: Form nested deeper than 1000 levels in B1000 "
               "(TZVBand)"},
        // A value left out takes the "end" below for its own.
        {"object Rep1: TRep1\r\n  Left = \r\nend\r\n",
         "(4): the form does not read: Identifier expected in Rep1 (TRep1)"},
    };
    dir.Write("Rep1.pas", ReportUnit("Zorvan"));
    for (const auto& c : cases) {
        dir.Write("Rep1.dfm", c.form);
        for (bool text : {true, false}) {
            win.AsText = text;
            EXPECT_EQ(RunExpectingError(),
                      dir.File("Rep1.dfm") + c.says + "; nothing was converted");
            EXPECT_TRUE(WroteNothing());
            ExpectCleanUpLast();
        }
    }
}

} // namespace zv

namespace zv {

// Runs the passes by hand, in the order a run needs them: read the nesting, build the tree, tidy
// it, write it out, save. This leaves room to spoil the tree in between.
TEST(SaveDestDfm, RefusesObjectsThatReadBackNestedOtherwise) {
    // A closing line that a pass left among a band's lines: the text still
    // reads, but with the label beside its band rather than on it.
    ConversionContext ctx;
    test::RecordingWindow win;
    ctx.FSrcDfmName = "Rep1.dfm";
    ctx.DestWrite = PairWrite::DryRun;
    const std::string form = "object F: TForm\n"
                             "  object B: TZVBand\n"
                             "    object L: TZVLabel\n"
                             "    end\n"
                             "  end\n"
                             "end\n";
    ctx.FConvert.DfmIn.LoadFromText(form);
    const FormNesting nesting = ReadSourceNesting(ctx.FSrcDfmName, form);
    BuildTree(ctx, win, ctx.FConvert.DfmIn, &nesting);
    TidyNodes(ctx);
    ctx.FConvert.DfmOut.Clear();
    WriteTree(ctx, win);
    // The untouched tree passes, so the failure below is due to the inserted line alone.
    EXPECT_NO_THROW(SaveDestDfm(ctx, win));

    // Node 1 is the band, F being node 0. The inserted "  end" closes it right behind its header,
    // L then lands in F, and the band's own "end" closes F. The message gives L's line in the
    // source form, 3.
    ctx.Tree.NodeAt(1)->Lines.Insert(1, "  end");
    ctx.FConvert.DfmOut.Clear();
    WriteTree(ctx, win);
    for (bool text : {true, false}) {
        win.AsText = text;
        try {
            SaveDestDfm(ctx, win);
            ADD_FAILURE() << "no failure";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "L (TZVLabel) from line 3 of Rep1.dfm: the converted form does "
                                   "not nest its objects as they were converted; nothing was "
                                   "written");
        }
    }
}

} // namespace zv
