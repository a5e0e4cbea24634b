/*
 * Checks how ConvertTypeSection changes field declarations in a unit's type section: classes get
 * their new names, while fields of dropped bands and detail links disappear. Deletion takes two
 * steps, which the tests make visible: a line is first marked with the prefix "//DeLeTeZV ", then
 * marked lines between the last type line and the implementation line are removed. Marked lines
 * outside that range remain as Pascal comments. The context's three name lists decide which bands
 * and images are affected, so they must be filled before the pass runs.
 */
#include "unit/unit_passes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zv {
namespace {

using Lines = std::vector<std::string>;

// Fixes the registries for most tests here: Band1 becomes a sub-detail, Image1 a report image, and
// GroupHeader1 is dropped. "Odd:Band" holds a colon itself, so a pass that cut the name at the
// first colon of the line would miss it.
Lines RunTypeSection(const Lines& in) {
    ConversionContext ctx;
    ctx.FSubDetails.Assign({"Other", "Band1", "Odd:Band"});
    ctx.FBandImages.Assign({"Image1"});
    ctx.FDroppedBands.Assign({"GroupHeader1"});
    ctx.FConvert.PasOut.Assign(in);
    ConvertTypeSection(ctx);
    return ctx.FConvert.PasOut.Strings();
}

// A plain pair of strings couldn't tell a deleted line from one that became empty, hence the
// optional.
struct FieldCase {
    const char* in;
    std::optional<const char*> out; // none: the line is deleted
};

// A registered name must match in its own case and stand last before the colon, with blanks or
// tabs allowed between. So "Band2, Band1: TZVBand;" changes while "Band1, Band2: TZVBand;"
// doesn't, and neither Band10 nor XBand1 passes for Band1. Class names are looser for TZorvane and
// TZVBand, which match in any case, but "TZVDetailLink;" must be spelled exactly and end the line:
// one blank behind it keeps the field.
TEST(ConvertTypeSection, FieldLineRules) {
    const FieldCase cases[] = {
        {"    Rep: TZorvane;", "    Rep: TZorvan;"},
        {"    Rep: tzorvane; Rep2: TZorvane;", "    Rep: TZorvan; Rep2: TZorvane;"},
        {"    Calc1: TZVDBCalc;", "    Calc1: TZVExpr;"},
        {"    Band1: TZVBand;", "    Band1: TZVSubDetail;"},
        {"    Band1: tzvband;", "    Band1: TZVSubDetail;"},
        {"    Band2, Band1: TZVBand;", "    Band2, Band1: TZVSubDetail;"},
        {"    Band1, Band2: TZVBand;", "    Band1, Band2: TZVBand;"},
        {"    Band10: TZVBand;", "    Band10: TZVBand;"},
        {"    x Odd:Band: TZVBand;", "    x Odd:Band: TZVSubDetail;"},
        {"    band1: TZVBand;", "    band1: TZVBand;"},
        // Declarations aligned by a formatter: blanks or tabs around the name.
        {"    Band1 : TZVBand;", "    Band1 : TZVSubDetail;"},
        {"    Band1     : TZVBand;", "    Band1     : TZVSubDetail;"},
        {"\tBand1\t:\tTZVBand;", "\tBand1\t:\tTZVSubDetail;"},
        {"    Band1 \t \t: TZVBand;", "    Band1 \t \t: TZVSubDetail;"},
        {"    Band2 , Band1   : TZVBand;", "    Band2 , Band1   : TZVSubDetail;"},
        {"    Band1   , Band2 : TZVBand;", "    Band1   , Band2 : TZVBand;"},
        {"    Band10    : TZVBand;", "    Band10    : TZVBand;"},
        {"    XBand1    : TZVBand;", "    XBand1    : TZVBand;"},
        {"    Band1 x   : TZVBand;", "    Band1 x   : TZVBand;"},
        {"Band1 : TZVBand;", "Band1 : TZVBand;"},
        {"    x Odd:Band   : TZVBand;", "    x Odd:Band   : TZVSubDetail;"},
        {"    Image1\t: TImage;", "    Image1\t: TZVImage;"},
        {"    GroupHeader1     : TZVBand;", std::nullopt},
        {"    Image1: TImage;", "    Image1: TZVImage;"},
        {"    Image2: TImage;", "    Image2: TImage;"},
        {"    Image1: TDBImage;", "    Image1: TDBImage;"},
        {"    GroupHeader1: TZVBand;", std::nullopt},
        {"    Link1: TZVDetailLink;", std::nullopt},
        {"    GroupHeader1: TZVDetailLink;", std::nullopt},
        {"    Link1: TZVDetailLink; ", "    Link1: TZVDetailLink; "},
        {"    Link1: TZVDetailLink; // old", "    Link1: TZVDetailLink; // old"},
        {"    Link1: tzvdetaillink;", "    Link1: tzvdetaillink;"},
        {"    Caption: string; // \xe9t\xe9 \x80", "    Caption: string; // \xe9t\xe9 \x80"},
    };
    // The type and implementation lines around the field are needed: the first opens the section
    // for the field rules, and the second closes the range in which marked lines are removed.
    for (const auto& c : cases) {
        Lines expected = {"type", "  T = class(TForm)"};
        if (c.out)
            expected.push_back(*c.out);
        // Added after the optional field line, so a deleted field leaves exactly three expected
        // lines and no gap.
        expected.push_back("implementation");
        EXPECT_EQ(RunTypeSection({"type", "  T = class(TForm)", c.in, "implementation"}), expected)
            << c.in;
    }
}

// "types Link1: TZVDetailLink;" counts as a type line because it begins with "type", and being the
// last one it sets the upper end of the deletion. Link0 lies above it and is only marked;
// GroupHeader1 and Link2 lie below it and go. The mark that was already there survives because it
// follows the implementation line.
TEST(ConvertTypeSection, DeletesOnlyBetweenLastTypeLineAndImplementation) {
    const Lines in = {
        "unit U;",
        "    Early: TZorvane;", // before any type line: untouched
        "type",
        "    Link0: TZVDetailLink;",   // first section: stays as a comment
        "types Link1: TZVDetailLink;", // the last type line is never deleted
        "    GroupHeader1: TZVBand;",
        "    Link2: TZVDetailLink;",
        "    Keep: TZVLabel;",
        "implementation",
        "    Link3: TZVDetailLink;", // after implementation: untouched
        "//DeLeTeZV already marked",
    };
    // A mark is put in front of the whole line, so the field's own indentation follows the prefix.
    const Lines out = {
        "unit U;",
        "    Early: TZorvane;",
        "type",
        "//DeLeTeZV     Link0: TZVDetailLink;",
        "//DeLeTeZV types Link1: TZVDetailLink;",
        "    Keep: TZVLabel;",
        "implementation",
        "    Link3: TZVDetailLink;",
        "//DeLeTeZV already marked",
    };
    EXPECT_EQ(RunTypeSection(in), out);
}

// Without an implementation line nothing is removed, which shows the marks themselves.
// GroupHeader1 carries two, since it is both a dropped band and a detail link and each rule adds
// its own prefix.
TEST(ConvertTypeSection, WithoutImplementationMarkedLinesStay) {
    const Lines in = {"type", "    GroupHeader1: TZVDetailLink;", "    Link: TZVDetailLink;"};
    const Lines out = {"type", "//DeLeTeZV //DeLeTeZV     GroupHeader1: TZVDetailLink;",
                       "//DeLeTeZV     Link: TZVDetailLink;"};
    EXPECT_EQ(RunTypeSection(in), out);
}

// With no type line the field rules don't run, so Link stays unmarked. The removal still does,
// from the second line down to the implementation line: "old" goes, "first" and "after" stay. The
// near miss lacks the V, so it isn't taken for a mark.
TEST(ConvertTypeSection, WithoutTypeLineOnlyOldMarksBelowTheFirstLineGo) {
    const Lines in = {"//DeLeTeZV first",    "    Link: TZVDetailLink;", "//DeLeTeZV old",
                      "//DeLeTeZ near miss", "implementation",           "//DeLeTeZV after"};
    const Lines out = {"//DeLeTeZV first", "    Link: TZVDetailLink;", "//DeLeTeZ near miss",
                       "implementation", "//DeLeTeZV after"};
    EXPECT_EQ(RunTypeSection(in), out);
}

// Units too short to have anything between the two section lines. A single empty line must remain
// one line and not turn into an empty unit.
TEST(ConvertTypeSection, EmptyAndTinyUnits) {
    EXPECT_EQ(RunTypeSection({}), Lines{});
    EXPECT_EQ(RunTypeSection({""}), Lines{""});
    EXPECT_EQ(RunTypeSection({"implementation"}), Lines{"implementation"});
    EXPECT_EQ(RunTypeSection({"type", "implementation"}), (Lines{"type", "implementation"}));
}

// Each round adds three fields, of which only Keep remains: 9002 lines go in and 3002 come out, in
// their old order. The names share prefixes, such as Drop1, Drop10 and Drop100, and 3000 of them
// are registered at once.
TEST(ConvertTypeSection, ManyMarkedLinesAndNamesStayExact) {
    // RunTypeSection would bring its own fixed name lists, so the context is built here.
    ConversionContext ctx;
    Lines in = {"type"}, out = {"type"};
    for (int i = 0; i < 3000; ++i) {
        std::string n = std::to_string(i);
        ctx.FDroppedBands.Add("Drop" + n);
        in.push_back("    Drop" + n + ": TZVBand;");
        in.push_back("    L" + n + ": TZVDetailLink;");
        in.push_back("    Keep" + n + ": TZVBand;");
        out.push_back("    Keep" + n + ": TZVBand;");
    }
    in.push_back("implementation");
    out.push_back("implementation");
    ctx.FConvert.PasOut.Assign(in);
    ConvertTypeSection(ctx);
    EXPECT_EQ(ctx.FConvert.PasOut.Strings(), out);
}

} // namespace
} // namespace zv
