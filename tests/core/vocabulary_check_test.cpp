// What Zorvane 3 publishes, as compiled in, and the check of forms against it.
#include "core/run.h"
#include "core/vocabulary_check.h"
#include "form/form_stream.h"
#include "state/quiet_window.h"
#include "support/temp_dir.h"
#include "vocabulary/vocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// The class is asked for as "tzvband" and comes back as "TZVBand", so the lookup ignores case
// while the entry keeps its own spelling. The exact counts pin the compiled-in data, 14 classes
// and 483 objects for the band, so a change to that data has to change these numbers too.
TEST(Vocabulary, ListsWhatZorvane3FormsWereSeenToCarry) {
    EXPECT_EQ(VocabularyClasses().size(), 14u);
    const ClassVocabulary* band = FindClassVocabulary("tzvband");
    // An ASSERT, because the lines below dereference the pointer and the test has to stop here if
    // the class is not found.
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->Class, "TZVBand");
    EXPECT_EQ(band->Objects, 483);
    EXPECT_TRUE(Publishes(*band, "size.values"));
    EXPECT_TRUE(Publishes(*band, "Tag"));
    EXPECT_TRUE(Publishes(*band, "Name"));
    // Seen only in later versions: Zorvane 3 itself does not read it.
    EXPECT_FALSE(Publishes(*band, "ExplicitHeight"));
    EXPECT_FALSE(Publishes(*band, "Caption"));
    // Event and heading must match within the same entry; the right event name beside another
    // heading leaves the flag false.
    bool heading = false;
    for (const EventHeading& e : band->Events)
        heading |= e.Event == "BeforePrint" &&
                   e.Heading == "(Sender: TZVCustomBand; var PrintBand: Boolean)";
    EXPECT_TRUE(heading);
    EXPECT_FALSE(Publishes(*FindClassVocabulary("TZVDBText"), "Caption"));
    // A class that is not listed gives a null pointer, which is a different answer from a listed
    // class that lacks a property.
    EXPECT_EQ(FindClassVocabulary("TZVDetailLink"), nullptr);
}

const char* Unknowns = "object Rep1: TRep1\r\n"
                       "  object R: TZorvane\r\n"
                       "    object B: TZVBand\r\n"
                       "      BandType = rbDetail\r\n"
                       "      object L: TZVLabel\r\n"
                       "        Caption = 'x'\r\n"
                       "        SynLigne = 2\r\n"
                       "        Notes.Strings = (\r\n"
                       "          'a'\r\n"
                       "          'b')\r\n"
                       "        Width = 40\r\n"
                       "        SynCritere = 1\r\n"
                       "      end\r\n"
                       "      object T: TZVDBText\r\n"
                       "        caption = 'y'\r\n"
                       "      end\r\n"
                       "    end\r\n"
                       "  end\r\n"
                       "end\r\n";

// Each test gets a new directory, window and context, so options are set on ctx before Convert()
// is called, and findings do not carry over from one test to the next.
struct CheckRun : ::testing::Test {
    test::TempDir dir;
    QuietWindow win;
    ConversionContext ctx;

    // Writes the form and its unit, runs the whole conversion and returns the findings on the
    // source form, with the temporary directory cut off the front so that the text is the same on
    // each run. The outcome is checked with EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    std::vector<std::string> Convert() {
        dir.Write("Rep1.dfm", Unknowns);
        dir.Write("Rep1.pas",
                  "unit Rep1;\r\ninterface\r\nuses Zorvan;\r\nimplementation\r\nend.\r\n");
        // Both paths go in without an extension; the form is read from Rep1.dfm and the result is
        // found in New1.dfm.
        win.Source = dir.File("Rep1");
        win.Dest = dir.File("New1");
        EXPECT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
        std::vector<std::string> printed;
        for (const Finding& f : ctx.Review.Findings())
            if (f.File == dir.File("Rep1.dfm"))
                printed.push_back(FormatFinding(f).substr(dir.File("").size()));
        return printed;
    }
};

TEST_F(CheckRun, AnObjectsUnknownPropertiesAreOneWarningAtTheObject) {
    EXPECT_EQ(Convert(),
              (std::vector<std::string>{
                  "Rep1.dfm(5): Warning: L (TZVLabel): Zorvane 3 has no properties SynLigne, "
                  "Notes.Strings and SynCritere; Delphi stops loading the form at the first. "
                  "Remove them with "
                  "--drop-unknown or map them",
                  "Rep1.dfm(14): Warning: T (TZVDBText): Zorvane 3 has no property caption; "
                  "Delphi stops loading the form there. Remove it with --drop-unknown or map it"}));
    // Without the option the check just reports: the unknown property is still in the written
    // form.
    EXPECT_NE(dir.Read("New1.dfm").find("SynLigne = 2"), std::string::npos);
}

TEST_F(CheckRun, DropUnknownRemovesThemWithANote) {
    ctx.DropUnknownProperties = true;
    EXPECT_EQ(Convert(),
              (std::vector<std::string>{
                  "Rep1.dfm(5): Note: L (TZVLabel): property SynLigne was removed; Zorvane 3 has "
                  "no such property",
                  "Rep1.dfm(5): Note: L (TZVLabel): property Notes.Strings was removed; Zorvane 3 "
                  "has no such property",
                  "Rep1.dfm(5): Note: L (TZVLabel): property SynCritere was removed; Zorvane 3 "
                  "has no such property",
                  "Rep1.dfm(14): Note: T (TZVDBText): property caption was removed; Zorvane 3 has "
                  "no such property"}));
    // The whole form is compared, since a removal has to take a value's continuation lines too:
    // were 'a' and 'b') left behind, the form would no longer read. Width, which follows them,
    // stays, and T stays as an object with no properties left.
    EXPECT_EQ(dir.Read("New1.dfm"), "object Rep1: TRep1\r\n"
                                    "  object R: TZorvan\r\n"
                                    "    object B: TZVBand\r\n"
                                    "      BandType = rbDetail\r\n"
                                    "      object L: TZVLabel\r\n"
                                    "        Caption = 'x'\r\n"
                                    "        Width = 40\r\n"
                                    "      end\r\n"
                                    "      object T: TZVDBText\r\n"
                                    "      end\r\n"
                                    "    end\r\n"
                                    "  end\r\n"
                                    "end\r\n");
}

// A name the rules write on a class (a shape's Dataset and AutoSize, a
// report's Frame.Style) counts as published where this conversion wrote it,
// not where the source form carried it.
TEST(CheckRunWritten, NamesTheRulesWriteCountOnlyWhereTheRulesWroteThem) {
    test::TempDir dir;
    QuietWindow win;
    ConversionContext ctx;
    // Written has neither Dataset nor AutoSize in the source and gets both from the conversion;
    // its Dataset comes by way of ds, whose DataSet is tbl. Carried has the same two names from
    // the start, so the two shapes differ just in where the names come from.
    dir.Write("Rep1.dfm", "object Rep1: TRep1\r\n"
                          "  object ds: TDataSource\r\n"
                          "    DataSet = tbl\r\n"
                          "  end\r\n"
                          "  object R: TZorvane\r\n"
                          "    PageFrame.Style = psDot\r\n"
                          "    object B: TZVBand\r\n"
                          "      object Written: TZVShape\r\n"
                          "        DataSource = ds\r\n"
                          "        Alignment = taRightJustify\r\n"
                          "      end\r\n"
                          "      object Carried: TZVShape\r\n"
                          "        Dataset = tbl\r\n"
                          "        AutoSize = True\r\n"
                          "      end\r\n"
                          "    end\r\n"
                          "  end\r\n"
                          "end\r\n");
    dir.Write("Rep1.pas", "unit Rep1;\r\ninterface\r\nuses Zorvan;\r\nimplementation\r\nend.\r\n");
    win.Source = dir.File("Rep1");
    win.Dest = dir.File("New1");
    ASSERT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
    std::vector<std::string> unknown;
    // The cut-off word "propert" matches both the singular and the plural message. One message can
    // name several properties, so each name is looked for on its own, and the result lists them in
    // the order of the inner loop.
    for (const Finding& f : ctx.Review.Findings())
        if (f.Message.find("Zorvane 3 has no propert") != std::string::npos)
            for (const char* name : {"Dataset", "AutoSize", "Frame.Style"})
                if (f.Message.find(name) != std::string::npos)
                    unknown.push_back(f.Component + " " + name);
    EXPECT_EQ(unknown, (std::vector<std::string>{"Carried Dataset", "Carried AutoSize"}));
    const std::string out = dir.Read("New1.dfm");
    // These two checks show that the names really were written, so the missing warnings for R and
    // Written mean something. AutoSize = False can come from Written alone, as Carried has True.
    EXPECT_NE(out.find("    Frame.Style = psDot\r\n"), std::string::npos);
    EXPECT_NE(out.find("AutoSize = False\r\n        Dataset = tbl\r\n"), std::string::npos);
}

// The vocabulary never saw these on the class, but the conversion's own
// rules write them for the newer library: no warning, and --drop-unknown
// never unwires a handler the rules carried over.
TEST(CheckFormFile, NamesTheRulesWriteAreKnown) {
    test::TempDir dir;
    // The form already uses the newer class TZorvan and no conversion is run on it. What counts as
    // known depends on the class: Frame.Width passes here on TZVSubDetail but is reported on a
    // TZVLabel in the next test.
    dir.Write("Rep4.dfm", "object Rep4: TRep4\r\n"
                          "  object R: TZorvan\r\n"
                          "    OnNeedData = RNeedData\r\n"
                          "    OnEndPage = REndPage\r\n"
                          "    Frame.Style = psDot\r\n"
                          "    object S: TZVSubDetail\r\n"
                          "      OnNeedData = SNeedData\r\n"
                          "      Frame.Width = 2\r\n"
                          "      PreviewLeft = 3\r\n"
                          "    end\r\n"
                          "  end\r\n"
                          "end\r\n");
    const std::vector<Finding> found = CheckFormFile(dir.File("Rep4.dfm"));
    // PreviewLeft is there so that a check which reports nothing at all cannot pass. The size is
    // asserted first because found[0] is read next.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].Message.find("no property PreviewLeft"), std::string::npos);
}

TEST(CheckFormFile, TextAndBinaryFormsAlike) {
    test::TempDir dir;
    // The "inherited" keyword and the "[3]" behind a class name must not hide the class from the
    // check: both objects are still recognised and reported.
    const std::string text = "inherited Rep2: TRep2\r\n"
                             "  inherited R: TZorvan\r\n"
                             "    Zoom = 100\r\n"
                             "    Colour = clRed\r\n"
                             "    object L: TZVLabel [3]\r\n"
                             "      Caption = 'x'\r\n"
                             "      Frame.Width = 2\r\n"
                             "    end\r\n"
                             "  end\r\n"
                             "end\r\n";
    dir.Write("Rep2.dfm", text);
    // The binary form has no text lines of its own, yet the same (2) and (5) are expected for it,
    // so its findings are numbered as the text form would be.
    dir.Write("Rep3.dfm", ObjectTextToResource(text));
    for (const char* name : {"Rep2.dfm", "Rep3.dfm"}) {
        std::vector<std::string> printed;
        for (const Finding& f : CheckFormFile(dir.File(name)))
            printed.push_back(FormatFinding(f).substr(dir.File("").size()));
        const std::string file = name;
        // Zoom and Caption pass, leaving one unknown name for each object. The advice differs from
        // the one a conversion gives: it says to act by hand and does not mention --drop-unknown.
        EXPECT_EQ(printed, (std::vector<std::string>{
                               file + "(2): Warning: R (TZorvan): Zorvane 3 has no property "
                                      "Colour; Delphi stops loading the form there. Remove it or "
                                      "map it by hand",
                               file + "(5): Warning: L (TZVLabel): Zorvane 3 has no property "
                                      "Frame.Width; Delphi stops loading the form there. Remove "
                                      "it or map it by hand"}));
    }
}

} // namespace
} // namespace zv
