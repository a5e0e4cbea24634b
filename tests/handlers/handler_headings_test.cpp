// Handler headings measured against an event's shape and rewritten.
#include "handlers/handler_headings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace zv {
namespace {

// Checks how an event handler's headings are judged and rewritten to the newer parameter list.
// Small units are put together as text, with a declaration in the class and a heading in the
// implementation section. FitHandler must give the right verdict, reason and removable parameters
// for them, and RewriteHeadings must change the handlers that fit and leave the others alone. Line
// ends are CR LF throughout, since the rewritten unit is compared as one text.
StringList Lines(const std::string& text) {
    StringList lines;
    lines.LoadFromText(text);
    return lines;
}

// A form unit with one handler: its declaration, its implementation heading
// and its body.
std::string UnitWith(const std::string& declaration, const std::string& heading,
                     const std::string& body = "begin\r\nend;\r\n") {
    return "unit U;\r\ninterface\r\ntype\r\n  TForm1 = class(TForm)\r\n" + declaration +
           "\r\n  end;\r\nimplementation\r\n" + heading + "\r\n" + body +
           "\r\nprocedure TForm1.Other(Sender: TObject);\r\nbegin\r\n  Quoi := '';\r\nend;\r\n"
           "\r\nend.\r\n";
}

// why is filled for Unfit only, and removed only where a fitting handler has extra parameters to
// lose.
struct FitCase {
    const char* what;
    std::string unit;
    HandlerEvent event;
    HandlerFit::Verdict verdict;
    std::string why;
    std::vector<std::string> removed;
};

// GoogleTest finds this by argument type, so it must stay in FitCase's namespace; failures then
// show the label rather than the raw bytes of the case.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.what;
}

class FitHandlerCase : public testing::TestWithParam<FitCase> {};

// Looks up BandBP in every case, including the units that spell it differently, so the name search
// has to ignore letter case.
TEST_P(FitHandlerCase, MeasuresBothHeadings) {
    const FitCase& c = GetParam();
    const UnitSource unit(Lines(c.unit));
    const HandlerFit fit = FitHandler(unit, "BandBP", ShapeOf(c.event));
    EXPECT_EQ(fit.Result, c.verdict);
    EXPECT_EQ(fit.Why, c.why);
    EXPECT_EQ(fit.Removed, c.removed);
}

using V = HandlerFit::Verdict;
const HandlerEvent Before = HandlerEvent::BandBeforePrint;

INSTANTIATE_TEST_SUITE_P(
    Headings, FitHandlerCase,
    testing::Values(
        FitCase{"stock",
                UnitWith("    procedure BandBP(var PrintBand: Boolean);",
                         "procedure TForm1.BandBP(var PrintBand: Boolean);"),
                Before,
                V::Fits,
                "",
                {}},
        FitCase{"other blanks, letter case and names, two lines",
                UnitWith("    procedure bandbp (\r\n      VAR Print : boolean ) ;",
                         "procedure TForm1.BANDBP(var Print:Boolean);"),
                Before,
                V::Fits,
                "",
                {}},
        FitCase{"extra parameter the body does not use (a comment and another routine do)",
                UnitWith("    procedure BandBP(var PrintBand: Boolean; var Quoi: string);",
                         "procedure TForm1.BandBP(var PrintBand: Boolean;\r\n  var Quoi: string);",
                         "begin\r\n  { Quoi } // Quoi\r\n  S := 'Quoi';\r\nend;\r\n"),
                Before,
                V::Fits,
                "",
                {"var Quoi: string"}},
        FitCase{"extra parameter used",
                UnitWith("    procedure BandBP(var PrintBand: Boolean; var Quoi: string);",
                         "procedure TForm1.BandBP(var PrintBand: Boolean; var Quoi: string);",
                         "begin\r\n  quoi := 'x';\r\nend;\r\n"),
                Before,
                V::Unfit,
                "its body uses the parameter Quoi",
                {}},
        FitCase{"extras in the group of a stock parameter",
                UnitWith("    procedure BandBP(var PrintBand, Other: Boolean);",
                         "procedure TForm1.BandBP(var PrintBand, Other: Boolean);"),
                Before,
                V::Unfit,
                "its parameters (var PrintBand, Other: Boolean) are not (var PrintBand: Boolean)",
                {}},
        FitCase{"the AfterPrint shape for BeforePrint",
                UnitWith("    procedure BandBP(BandPrinted: Boolean);",
                         "procedure TForm1.BandBP(BandPrinted: Boolean);"),
                Before,
                V::Unfit,
                "its parameters (BandPrinted: Boolean) are not (var PrintBand: Boolean)",
                {}},
        FitCase{"already the newer shape",
                UnitWith("    procedure BandBP(Sender: TZVCustomBand; BandPrinted: Boolean);",
                         "procedure TForm1.BandBP(Sender: TZVCustomBand; BandPrinted: Boolean);"),
                HandlerEvent::BandAfterPrint,
                V::AlreadyNew,
                "",
                {}},
        FitCase{"only declared",
                UnitWith("    procedure BandBP(var PrintBand: Boolean);", ""),
                Before,
                V::Unfit,
                "its heading is in the class declaration but not in the implementation section",
                {}},
        FitCase{"only implemented",
                UnitWith("", "procedure TForm1.BandBP(var MoreData: Boolean);"),
                HandlerEvent::NeedData,
                V::Unfit,
                "its heading is in the implementation section but not in the class declaration",
                {}},
        FitCase{"called from code",
                UnitWith("    procedure BandBP(var PrintBand: Boolean);",
                         "procedure TForm1.BandBP(var PrintBand: Boolean);",
                         "begin\r\nend;\r\nprocedure TForm1.Go;\r\nvar B: Boolean;\r\nbegin\r\n"
                         "  BandBP(B);\r\nend;\r\n"),
                Before,
                V::Unfit,
                "the unit names BandBP on line 14 besides its headings",
                {}},
        FitCase{"two implementations",
                UnitWith("    procedure BandBP(var PrintBand: Boolean);",
                         "procedure TForm1.BandBP(var PrintBand: Boolean);\r\nbegin\r\nend;\r\n"
                         "procedure TForm2.BandBP(var PrintBand: Boolean);"),
                Before,
                V::Unfit,
                "the unit has more than one heading BandBP",
                {}},
        FitCase{"not declared", UnitWith("", ""), Before, V::NotDeclared, "", {}}),
    [](const testing::TestParamInfo<FitCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, and wants the
        // names unique. "only declared" becomes only_declared, so labels must still differ once
        // their other characters are replaced. The cast is needed because isalnum is undefined for
        // negative char values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Three handlers cover the outcomes. BandBP loses an extra parameter, in the declaration together
// with the line break before it. LinkNeed gets Sender directly behind the parenthesis and keeps
// its line break. Used has a body that assigns Quoi, so both of its headings must stay untouched.
TEST(RewriteHeadings, PutsSenderInFrontAndTakesTheExtrasAway) {
    StringList unit = Lines(UnitWith(
        "    procedure BandBP(var PrintBand: Boolean;\r\n      var Quoi: string);\r\n"
        "    procedure LinkNeed(\r\n      var MoreData: Boolean);\r\n"
        "    procedure Used(var PrintBand: Boolean; var Quoi: string);",
        "procedure TForm1.BandBP(var PrintBand: Boolean;  var Quoi: string);\r\nbegin\r\nend;\r\n"
        "procedure TForm1.LinkNeed(\r\n  var MoreData: Boolean);\r\nbegin\r\nend;\r\n"
        "procedure TForm1.Used(var PrintBand: Boolean; var Quoi: string);",
        "begin\r\n  Quoi := '';\r\nend;\r\n"));
    // The request holds pointers to the shapes, so ShapeOf has to return a reference to an object
    // that outlives the call. "linkneed" is written in another case than in the unit and must
    // still be found.
    const std::vector<std::string> done =
        RewriteHeadings(unit, {{"BandBP", &ShapeOf(HandlerEvent::BandBeforePrint)},
                               {"linkneed", &ShapeOf(HandlerEvent::NeedData)},
                               {"Used", &ShapeOf(HandlerEvent::BandBeforePrint)}});
    // Names come back as the caller spelled them, in the order asked for, and Used is missing
    // because it was not rewritten.
    EXPECT_EQ(done, (std::vector<std::string>{"BandBP", "linkneed"}));
    // Comparing the complete unit also shows that the lines around the headings were not
    // disturbed.
    EXPECT_EQ(
        unit.Text(),
        UnitWith("    procedure BandBP(Sender: TZVCustomBand; var PrintBand: Boolean);\r\n"
                 "    procedure LinkNeed(Sender: TObject;\r\n      var MoreData: Boolean);\r\n"
                 "    procedure Used(var PrintBand: Boolean; var Quoi: string);",
                 "procedure TForm1.BandBP(Sender: TZVCustomBand; var PrintBand: Boolean);\r\n"
                 "begin\r\nend;\r\n"
                 "procedure TForm1.LinkNeed(Sender: TObject;\r\n  var MoreData: Boolean);\r\n"
                 "begin\r\nend;\r\n"
                 "procedure TForm1.Used(var PrintBand: Boolean; var Quoi: string);",
                 "begin\r\n  Quoi := '';\r\nend;\r\n"));
}

// The new list is the old one with Sender in front, typed TZVCustomBand for band events and
// TObject for NeedData. The old list in this form also appears in the reason given for an unfit
// handler.
TEST(EventShape, NamesTheOldAndNewParameters) {
    EXPECT_EQ(ShapeOf(HandlerEvent::BandBeforePrint).OldParams(), "(var PrintBand: Boolean)");
    EXPECT_EQ(ShapeOf(HandlerEvent::BandAfterPrint).NewParams(),
              "(Sender: TZVCustomBand; BandPrinted: Boolean)");
    EXPECT_EQ(ShapeOf(HandlerEvent::NeedData).NewParams(),
              "(Sender: TObject; var MoreData: Boolean)");
}

} // namespace
} // namespace zv
