/*
 * Runs ConvertEventSignatures over small Pascal units held as lists of lines and compares what
 * comes out, in one test the findings too. Handler names are written straight into a
 * ConversionContext, so no form has to be read first. RunSignatures does this for the tests that
 * share one set of names; tests that need other names or the findings build their own context.
 * Lines are compared whole, so a changed blank or letter case fails a test.
 */
#include "unit/unit_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

using Lines = std::vector<std::string>;

// Handlers as the report pass captures them: BeforePrint, OnEndPage and
// OnNeedData named, OnStartPage not.
Lines RunSignatures(const Lines& in) {
    // A new context for each call keeps names and findings of one case out of the next.
    ConversionContext ctx;
    ctx.EventTable[0].HandlerName = "Rep1BeforePrint";
    // Shorter than the other two names on purpose: a heading of RepEndPage ends in it, which the
    // tail-match case below relies on.
    ctx.EventTable[1].HandlerName = "EndPage";
    ctx.EventTable[2].HandlerName = "Rep1NeedData";
    ctx.FConvert.PasOut.Assign(in);
    ConvertEventSignatures(ctx);
    return ctx.FConvert.PasOut.Strings();
}

// One line in and the line expected for it. Where both are the same, the case states that the line
// must not be touched.
struct SignatureCase {
    const char* in;
    const char* out;
};

// A heading is matched without regard to letter case, but name and parameters come out in fixed
// spelling: rep1beforeprint(VAR PrintReport: boolean) becomes Rep1BeforePrint with "var" and
// "Boolean", while "procedure TF." before it stays as written. Blanks inside the parameter list do
// count, so PrintReport:Boolean is no match.
TEST(ConvertEventSignatures, LineRules) {
    // For a heading broken after the parenthesis, trailing blanks, tabs and control characters are
    // dropped before the Sender parameter is appended, so "( \t\x01" ends as "(Sender:
    // TCustomZorvan;". The byte \xa0 is not such a blank and stops the match, as does a blank
    // between BeforePrint and its parenthesis.
    const SignatureCase cases[] = {
        // "OpenString" anywhere, in any case, every occurrence.
        {"function F(S: OpenString): openstring; // OPENSTRING",
         "function F(S: String): String; // String"},
        {"  S := 'OpenString';", "  S := 'String';"},
        // Headings on one line, declaration and implementation alike.
        {"    procedure Rep1BeforePrint(var PrintReport: Boolean);",
         "    procedure Rep1BeforePrint(Sender: TCustomZorvan; var PrintReport: Boolean);"},
        {"procedure TF.rep1beforeprint(VAR PrintReport: boolean);",
         "procedure TF.Rep1BeforePrint(Sender: TCustomZorvan; var PrintReport: Boolean);"},
        {"procedure TF.Rep1NeedData(var MoreData: Boolean);",
         "procedure TF.Rep1NeedData(Sender: TObject; var MoreData: Boolean);"},
        // The captured name also matches as the tail of a longer one.
        {"procedure TF.RepEndPage(Sender: TObject);",
         "procedure TF.RepEndPage(Sender: TCustomZorvan);"},
        // No handler captured for OnStartPage, other blanks, other names: unchanged.
        {"procedure TF.Rep1StartPage(Sender: TObject);",
         "procedure TF.Rep1StartPage(Sender: TObject);"},
        {"procedure TF.Rep1BeforePrint(var PrintReport:Boolean);",
         "procedure TF.Rep1BeforePrint(var PrintReport:Boolean);"},
        // A heading broken after "BeforePrint(", whatever the name.
        {"procedure TF.Rep1BeforePrint(", "procedure TF.Rep1BeforePrint(Sender: TCustomZorvan;"},
        {"    procedure Band1BeforePrint( \t\x01",
         "    procedure Band1BeforePrint(Sender: TCustomZorvan;"},
        {"BeforePrint(", "BeforePrint(Sender: TCustomZorvan;"},
        {"eforePrint(", "eforePrint("},
        {"procedure TF.Rep1BeforePrint (", "procedure TF.Rep1BeforePrint ("},
        {"procedure TF.Rep1BeforePrint(\xa0", "procedure TF.Rep1BeforePrint(\xa0"},
        {"  Caption := '\xe9t\xe9 OpenString \xff';", "  Caption := '\xe9t\xe9 String \xff';"},
    };
    // The line after each case is "end.", which holds no Sender, so a broken heading is completed
    // here. The two outer lines also show that neighbours stay as they are.
    for (const auto& c : cases)
        EXPECT_EQ(RunSignatures({"begin", c.in, "end."}), (Lines{"begin", c.out, "end."})) << c.in;
}

// A form with several reports: the handlers of each get the new headings,
// each name once; those of a report but the last are noted, and a heading
// not found is a warning whichever report names it.
TEST(ConvertEventSignatures, EveryReportsHandlersGetTheNewHeadings) {
    // EventTable holds the name of the last report, FEarlierReportHandlers those of the reports
    // before it.
    ConversionContext ctx;
    ctx.FSrcPasName = "U.pas";
    ctx.EventTable[1].HandlerName = "R2EndPage";
    // Each entry gives the event's index in EventTable, the report and the handler. r2endpage
    // repeats the name in EventTable in another letter case, so it brings neither a second Sender
    // nor a note. Gone has no heading in the unit and leads to the warning.
    ctx.FEarlierReportHandlers = {{0, "R1", "R1BeforePrint"},
                                  {2, "R1", "R1NeedData"},
                                  {1, "R1", "r2endpage"},
                                  {0, "R0", "Gone"}};
    ctx.FConvert.PasIn.Assign({"procedure R1BeforePrint(var PrintReport: Boolean);",
                               "procedure R1NeedData(var MoreData: Boolean);",
                               "procedure R2EndPage(Sender: TObject);"});
    ctx.FConvert.PasOut = ctx.FConvert.PasIn;
    ConvertEventSignatures(ctx);
    EXPECT_EQ(ctx.FConvert.PasOut.Strings(),
              (Lines{"procedure R1BeforePrint(Sender: TCustomZorvan; var PrintReport: Boolean);",
                     "procedure R1NeedData(Sender: TObject; var MoreData: Boolean);",
                     "procedure R2EndPage(Sender: TCustomZorvan);"}));
    Lines printed;
    for (const Finding& f : ctx.Review.Findings())
        printed.push_back(FormatFinding(f));
    EXPECT_EQ(printed,
              (Lines{"U.pas(1): Note: R1BeforePrint: its headings now read R1BeforePrint(Sender: "
                     "TCustomZorvan; var PrintReport: Boolean), as the BeforePrint event of "
                     "report R1 needs (the form has more than one report)",
                     "U.pas(2): Note: R1NeedData: its headings now read R1NeedData(Sender: "
                     "TObject; var MoreData: Boolean), as the OnNeedData event of report R1 "
                     "needs (the form has more than one report)",
                     "U.pas(0): Warning: Gone: no heading Gone(var PrintReport: Boolean) found for "
                     "the report's BeforePrint event; change its parameter list to (Sender: "
                     "TCustomZorvan; var PrintReport: Boolean) by hand"}));
}

// The first two lines have parameter lists that would be rewritten under a captured name; with no
// name set they must stay. XBeforePrint is completed all the same, because that rule goes by the
// ending of the line.
TEST(ConvertEventSignatures, WithoutHandlersOnlyOpenStringAndCompletionApply) {
    ConversionContext ctx;
    ctx.FConvert.PasOut.Assign({"procedure A(var PrintReport: Boolean);",
                                "procedure B(Sender: TObject);", "S: OpenString;",
                                "procedure TF.XBeforePrint("});
    ConvertEventSignatures(ctx);
    EXPECT_EQ(ctx.FConvert.PasOut.Strings(),
              (Lines{"procedure A(var PrintReport: Boolean);", "procedure B(Sender: TObject);",
                     "S: String;", "procedure TF.XBeforePrint(Sender: TCustomZorvan;"}));
}

// Completion looks one line ahead. If that line, after leading blanks, starts with "Sender:" in
// any letter case, the heading stays untouched, trailing blanks included; otherwise it would
// declare Sender twice. "Sender :" with a blank, Sender further along the line, a bare "Sender"
// and an empty line in between do not count, nor does a unit that ends at the heading.
TEST(ConvertEventSignatures, BrokenHeadingThatAlreadyHasSenderIsLeftAlone) {
    // Whole units instead of single lines, as the result for a heading depends on the line below
    // it.
    struct Case {
        Lines in;
        Lines out;
    } cases[] = {
        {{"procedure TF.XBeforePrint(", "  Sender: TCustomZorvan; var PrintReport: Boolean);"},
         {"procedure TF.XBeforePrint(", "  Sender: TCustomZorvan; var PrintReport: Boolean);"}},
        {{"procedure TF.XBeforePrint(  ", "\t SENDER:TObject;"},
         {"procedure TF.XBeforePrint(  ", "\t SENDER:TObject;"}},
        {{"procedure TF.XBeforePrint(", "  Sender : TObject;"},
         {"procedure TF.XBeforePrint(Sender: TCustomZorvan;", "  Sender : TObject;"}},
        {{"procedure TF.XBeforePrint(", "  var PrintReport: Boolean); // Sender:"},
         {"procedure TF.XBeforePrint(Sender: TCustomZorvan;",
          "  var PrintReport: Boolean); // Sender:"}},
        {{"procedure TF.XBeforePrint(", "", "  Sender: TObject;"},
         {"procedure TF.XBeforePrint(Sender: TCustomZorvan;", "", "  Sender: TObject;"}},
        {{"procedure TF.XBeforePrint(", "Sender"},
         {"procedure TF.XBeforePrint(Sender: TCustomZorvan;", "Sender"}},
        {{"procedure TF.XBeforePrint("}, {"procedure TF.XBeforePrint(Sender: TCustomZorvan;"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunSignatures(c.in), c.out) << c.in[0] << " / " << c.in.back();
}

TEST(ConvertEventSignatures, KeepsEveryByteOfLinesWithControlCharacters) {
    // Such lines never come from a loaded file, but a rewrite must not split
    // or cut them: the saved unit keeps every byte.
    const Lines in = {std::string("a\0b", 3), "c\rd", "e\nf", "S: OpenString;", "", "end."};
    // The length 3 is needed: built from the literal alone, the string would end at the zero byte
    // and hold just "a".
    const Lines out = {std::string("a\0b", 3), "c\rd", "e\nf", "S: String;", "", "end."};
    // Six elements in, six out. Joining the lines to one text and splitting it again would turn
    // "e\nf" into two.
    EXPECT_EQ(RunSignatures(in), out);
    // An empty last line has to survive too, even when nothing in the unit is rewritten.
    EXPECT_EQ(RunSignatures({"c\rd", ""}), (Lines{"c\rd", ""}));
}

// With no lines there is neither a heading nor a next line to look at, and no line may be added.
TEST(ConvertEventSignatures, EmptyUnit) {
    EXPECT_EQ(RunSignatures({}), Lines{});
}

} // namespace
} // namespace zv
