// What the unit passes file for the review list.
#include "unit/unit_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

using Lines = std::vector<std::string>;

// A unit and the findings expected for it, already formatted as text and in the order they are
// filed; an empty list means that nothing is left to do by hand.
struct UnitReviewCase {
    const char* what;
    Lines unit;
    std::vector<std::string> printed;
};

// Runs the unit passes as the run does after a form that dropped the header
// band Head, turned Sub into a sub-detail band and Pic into a report image,
// and named ReportNeedData as the report's OnNeedData handler.
std::vector<std::string> Review(const Lines& unit) {
    // The passes rewrite PasOut, while PasIn keeps the unit as it was read. Both must hold the
    // same lines at the start, hence the copy before RunUnitPasses. The printed findings carry the
    // source name U.pas, not the destination V.pas.
    ConversionContext ctx;
    ctx.FSrcPasName = "U.pas";
    ctx.FDestPasName = "V.pas";
    ctx.FDroppedBands.Add("Head");
    ctx.FSubDetails.Add("Sub");
    ctx.FBandImages.Add("Pic");
    ctx.EventTable[2].HandlerName = "ReportNeedData";
    ctx.FConvert.PasIn.Assign(unit);
    ctx.FConvert.PasOut = ctx.FConvert.PasIn;
    RunUnitPasses(ctx);
    std::vector<std::string> printed;
    for (const Finding& f : ctx.Review.Findings())
        printed.push_back(FormatFinding(f));
    return printed;
}

// The %d is only a marker that NotFoundAt replaces; the text is never used as a printf format.
const char* NotFound =
    "U.pas(%d): Warning: ReportNeedData: no heading ReportNeedData(var MoreData: "
    "Boolean) found for the report's OnNeedData event; change its parameter "
    "list to (Sender: TObject; var MoreData: Boolean) by hand";

std::string NotFoundAt(int line) {
    std::string s = NotFound;
    return s.replace(s.find("%d"), 2, std::to_string(line));
}

// A finding is expected where a registered name occurs but the conversion rule didn't reach it.
// Where the rule did its work, or the name isn't there, the list stays empty.
TEST(UnitReview, FindingsOfTheUnitPasses) {
    const Lines handler = {"procedure ReportNeedData(var MoreData: Boolean);"};
    auto with = [&](Lines lines) {
        lines.insert(lines.begin(), "uses Zorvan;");
        lines.push_back("procedure ReportNeedData(var MoreData: Boolean);");
        return lines;
    };
    const UnitReviewCase cases[] = {
        {"every rule reached",
         with({"type", "  Head: TZVBand;", "  Sub: TZVBand;", "  Pic: TImage;",
               "  Link1: TZVDetailLink;", "implementation"}),
         {}},
        {"names found in any letter case or not last in a list; an aligned one is reached",
         with({"type", "  head: TZVBand;", "  Sub : TZVBand;", "  Pic, Other: TImage;",
               "implementation"}),
         {"U.pas(3): Warning: field head: the header band was removed from the form; delete "
          "this declaration",
          "U.pas(5): Warning: field Pic: the image became a report image; declare it as "
          "TZVImage"}},
        {"a detail link with a comment behind it",
         with({"type", "  Link1: TZVDetailLink; // totals", "implementation"}),
         {"U.pas(3): Warning: field Link1: detail links are removed from the form; delete this "
          "declaration"}},
        {"a marked line above the last type line stays as a comment: reached",
         with({"type", "  Head: TZVBand;", "type", "implementation"}),
         {}},
        {"other names and other lines",
         with({"type", "  Header: TZVBand;", "  procedure Sub(X: Integer);", "implementation"}),
         {}},
        {"uses clause without Zorvan",
         {"uses", "  Windows, Forms;", "type", "implementation", handler[0]},
         {"U.pas(1): Warning: uses clause without the unit Zorvan to replace; add Zorvax, ZVExpr "
          "and Zvctrls by hand"}},
        {"no uses clause at all",
         {"type", "implementation", handler[0]},
         {"U.pas(1): Warning: no uses clause before the implementation section; add Zorvax, "
          "ZVExpr and Zvctrls by hand"}},
        {"heading with other blanks",
         {"uses Zorvan;", "procedure ReportNeedData(var MoreData : Boolean);"},
         {NotFoundAt(2)}},
        {"no heading at all", {"uses Zorvan;"}, {NotFoundAt(0)}},
    };
    // Compares whole lists, so an unexpected extra finding fails a case just as a missing one
    // does.
    for (const auto& c : cases)
        EXPECT_EQ(Review(c.unit), c.printed) << c.what;
}

// The heading has no complete parameter list on its line, yet it must not be filed: its break
// after the parenthesis is handled by the completion. No OnNeedData handler is set, so that check
// can't add a finding either.
TEST(UnitReview, BrokenBeforePrintHeadingIsCompletedNotListed) {
    ConversionContext ctx;
    ctx.EventTable[0].HandlerName = "RepBeforePrint";
    ctx.FConvert.PasIn.Assign(
        {"uses Zorvan;", "procedure RepBeforePrint(", "  var PrintReport: Boolean);"});
    ctx.FConvert.PasOut = ctx.FConvert.PasIn;
    RunUnitPasses(ctx);
    EXPECT_TRUE(ctx.Review.Findings().empty());
}

} // namespace
} // namespace zv
