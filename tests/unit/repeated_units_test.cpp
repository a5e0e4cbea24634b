// After the header pass no uses clause names a unit twice, and every line
// keeps its number.
#include "unit/unit_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

using Lines = std::vector<std::string>;

// A unit before and after both passes, with the findings as FormatFinding prints them. An empty
// findings list means that none may be reported; the what text labels a failure.
struct RepeatCase {
    const char* what;
    Lines in;
    Lines out;
    Lines findings;
};

// Many repeats arise from the header pass itself, which replaces Zorvan by Zorvax, ZVExpr,
// Zvctrls. In the first case the clause then names Zorvax and Zvctrls twice; the earlier naming
// stays and the later one goes, with a note for each.
TEST(DropRepeatedUnits, EachUnitIsNamedOnce) {
    // A line whose names are all removed stays as an empty line, so later line numbers hold; a
    // closing semicolon moves up to the last name left. Names in opposite branches of one
    // directive are no repeat. With one name under a directive and one outside, both stay and a
    // warning is given, as the defines decide whether they meet.
    const RepeatCase cases[] = {
        {"a clause naming both versions",
         {"uses Windows, Zorvan, Zorvax, Zvctrls, DB;"},
         {"uses Windows, Zorvax, ZVExpr, Zvctrls, DB;"},
         {"U.pas(1): Note: uses clause: Zorvax was named before, on line 1; removed here, as "
          "Delphi stops at a unit named twice",
          "U.pas(1): Note: uses clause: Zvctrls was named before, on line 1; removed here, as "
          "Delphi stops at a unit named twice"}},
        {"the repeats at the end of a clause over several lines, in any letter case",
         {"uses", "  Windows, zorvan,", "  ZORVAX, zvctrls;"},
         {"uses", "  Windows, Zorvax, ZVExpr, Zvctrls;", ""},
         {"U.pas(3): Note: uses clause: ZORVAX was named before, on line 2; removed here, as "
          "Delphi stops at a unit named twice",
          "U.pas(3): Note: uses clause: zvctrls was named before, on line 2; removed here, as "
          "Delphi stops at a unit named twice"}},
        {"a unit of the interface clause named again in the implementation clause",
         {"uses Zorvan;", "implementation", "uses Zorvax, Printers;", "uses ZVExpr;", "end."},
         {"uses Zorvax, ZVExpr, Zvctrls;", "implementation", "uses Printers;", "", "end."},
         {"U.pas(3): Note: uses clause: Zorvax was named before, on line 1; removed here, as "
          "Delphi stops at a unit named twice",
          "U.pas(4): Note: uses clause: ZVExpr was named before, on line 1; removed here, as "
          "Delphi stops at a unit named twice"}},
        {"in the branches of a directive the defines pick one",
         {"uses {$IFDEF OLD} Zorvan, {$ELSE} Zorvax, Zvctrls, {$ENDIF} DB;"},
         {"uses {$IFDEF OLD} Zorvax, ZVExpr, Zvctrls, {$ELSE} Zorvax, Zvctrls, {$ENDIF} DB;"},
         {}},
        {"one under a directive and one outside every directive",
         {"uses", "{$IFDEF NEW} Zorvax, {$ENDIF}", "  Zorvan;"},
         {"uses", "{$IFDEF NEW} Zorvax, {$ENDIF}", "  Zorvax, ZVExpr, Zvctrls;"},
         {"U.pas(3): Warning: uses clause: Zorvax is also named on line 2, one of them under a "
          "compiler directive; make sure that no set of defines names it twice"}},
        {"comments, strings, file names and dotted names are no repeats",
         {"uses Zorvan {Zorvax}, Tools in 'Zorvax.pas', Vendor.Zorvax, // Zvctrls", "  DB;"},
         {"uses Zorvax, ZVExpr, Zvctrls {Zorvax}, Tools in 'Zorvax.pas', Vendor.Zorvax, // "
          "Zvctrls",
          "  DB;"},
         {}},
    };
    for (const auto& c : cases) {
        ConversionContext ctx;
        // The findings start with this name, so it has to agree with the expected texts.
        ctx.FSrcPasName = "U.pas";
        ctx.FDestPasName = "U.pas";
        ctx.FConvert.PasOut.Assign(c.in);
        // Has to run first, since it brings in the names that DropRepeatedUnits then compares.
        ConvertUnitHeader(ctx);
        // Drops what the header pass reported, so that the list compared below comes from
        // DropRepeatedUnits alone.
        ctx.Review.Clear();
        DropRepeatedUnits(ctx);
        EXPECT_EQ(ctx.FConvert.PasOut.Strings(), c.out) << c.what;
        Lines printed;
        for (const Finding& f : ctx.Review.Findings())
            printed.push_back(FormatFinding(f));
        // Order counts as well: findings are expected in the order in which the repeats stand in
        // the unit.
        EXPECT_EQ(printed, c.findings) << c.what;
    }
}

} // namespace
} // namespace zv
