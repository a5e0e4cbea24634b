/*
 * Checks the report side of the form conversion at three depths: the property tables row by row,
 * the node conversions one body line at a time, and whole forms run through the report pass and
 * the band move. The line tests build a bare three-line node and need no tree. The form tests load
 * a tree and then call BuildDataSourceMap, ConvertReports and, for the moves, MoveBandsToReport,
 * in that order on one context, since each pass works on what the ones before it left there.
 */
#include "form/form_passes.h"
#include "form/pass_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zv {
namespace {

// The row count is deduced from the array, so the report and the band table, which differ in
// length, go through the same code. The result is a vector of plain pairs, which compares with the
// expected rows in one step and takes in their number as well as their order.
template <std::size_t N>
std::vector<std::pair<std::string, std::string>> Pairs(const std::array<TEventRec, N>& table) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const TEventRec& row : table) {
        // The tables hold names only. A row with an event or handler filled in fails here, as the
        // pairs below would not show it.
        EXPECT_TRUE(row.EventName.empty() && row.HandlerName.empty());
        out.emplace_back(row.OldName(), row.NewName());
    }
    return out;
}

TEST(PropertyTables, HoldTheRowsInOrder) {
    // The left name is the one looked for in the form and the right one the name written, so equal
    // names mean the property is kept as it is. "Columns" becoming "Page.Columns" is a rename.
    const std::vector<std::pair<std::string, std::string>> report{
        {"OnNeedData", "OnNeedData"},
        {"AfterPrint", "AfterPrint"},
        {"BeforePrint", "BeforePrint"},
        {"OnEndPage", "OnEndPage"},
        {"OnStartPage", "OnStartPage"},
        {"DataSource", "Dataset"},
        {"ShowProgress", "ShowProgress"},
        {"ReportTitle", "ReportTitle"},
        {"Columns", "Page.Columns"},
        {"Orientation", "Page.Orientation"},
        {"PaperSize", "Page.PaperSize"},
        {"PageFrame.Color", "Frame.Color"},
        {"PageFrame.DrawBottom", "Frame.DrawBottom"},
        {"PageFrame.DrawLeft", "Frame.DrawLeft"},
        {"PageFrame.DrawRight", "Frame.DrawRight"},
        {"PageFrame.DrawTop", "Frame.DrawTop"},
        {"PageFrame.Style", "Frame.Style"},
        {"PageFrame.Width", "Frame.Width"},
    };
    // A band has far fewer rows than a report, and a property without a row is dropped.
    // BeforePrint, for one, is a row of the report table but not of this one, so a band loses it.
    const std::vector<std::pair<std::string, std::string>> band{
        {"Height", "Height"},
        {"BandType", "BandType"},
        {"Color", "Color"},
        {"ForceNewPage", "ForceNewPage"},
        {"Frame.DrawTop", "Frame.DrawTop"},
        {"Frame.DrawBottom", "Frame.DrawBottom"},
        {"Frame.DrawLeft", "Frame.DrawLeft"},
        {"Frame.DrawRight", "Frame.DrawRight"},
        {"PageFrame.Style", "Frame.Style"},
        {"PageFrame.Width", "Frame.Width"},
    };
    EXPECT_EQ(Pairs(ReportPropTable), report);
    EXPECT_EQ(Pairs(BandPropTable), band);
}

// One body line through the node conversion; "" when the line is deleted.
struct LineCase {
    // Given with its indentation, which is expected back unchanged on a line that is kept.
    std::string in;
    std::string out;
};

std::string ConvertOneLine(bool report, const std::string& line) {
    ConversionContext ctx;
    ctx.FDataSources.Add("dsMain=tblMain");
    StringList lines;
    // The conversions get a whole node, so the line under test stands between a heading and an
    // end, at index 1.
    lines.Add(report ? "object R: TZorvane" : "object B: TZVBand");
    lines.Add(line);
    lines.Add("end");
    if (report)
        ConvertReportNode(ctx, lines);
    else
        ConvertBandNode(lines);
    // Three lines left mean that the body line survived; two mean that it was deleted and just the
    // heading and the end remain.
    return lines.Count() == 3 ? std::string(lines[1].View()) : "";
}

TEST(ConvertReportNode, KeepsRenamesAndDropsLines) {
    // Property names match by exact case, so "reporttitle" goes, while the name of a data source
    // does not, so DSMAIN still finds tblMain. Spacing around the equals sign is made uniform. A
    // value that comes to nothing takes its line with it: "zvp" without its prefix is empty, and
    // dsOther has no entry in the map.
    const std::vector<LineCase> cases{
        {"  ReportTitle = 'Sales'", "  ReportTitle = 'Sales'"},
        {"  ReportTitle=x", "  ReportTitle = x"},
        {"  Left = 10", ""},
        {"  reporttitle = 'Sales'", ""},
        {"  PaperSize = zvpA4", "  Page.PaperSize = A4"},
        {"  PaperSize = zvp", ""},
        // Only the old prefix goes; a Zorvane 3 size stays whole.
        {"  PaperSize = ZVPLetter", "  Page.PaperSize = Letter"},
        {"  PaperSize = Custom", "  Page.PaperSize = Custom"},
        {"  PaperSize = A4", "  Page.PaperSize = A4"},
        {"  DataSource = DSMAIN", "  Dataset = tblMain"},
        {"  DataSource = dsOther", ""},
        {"  PageFrame.Width = 2", "  Frame.Width = 2"},
        {"  Columns = 3", "  Page.Columns = 3"},
        {"  OnStartPage = StartIt", "  OnStartPage = StartIt"},
        {"  AfterPrint =", ""},
        {"    'continued title'", ""},
        // However long the value, it stays whole.
        {"  ReportTitle = '" + std::string(120, 'x') + "'",
         "  ReportTitle = '" + std::string(120, 'x') + "'"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(ConvertOneLine(true, c.in), c.out) << c.in;
}

TEST(ConvertBandNode, KeepsRenamesAndDropsLines) {
    // An empty value is no reason to drop a line here: "Color =" stays and gains a blank after the
    // sign, whereas the report conversion deletes "AfterPrint =".
    const std::vector<LineCase> cases{
        {"  Height = 20", "  Height = 20"},
        {"  Frame.DrawTop = True", "  Frame.DrawTop = True"},
        {"  PageFrame.Width = 2", "  Frame.Width = 2"},
        {"  PageFrame.Style = psDot", "  Frame.Style = psDot"},
        {"  Color =", "  Color = "},
        {"  Left = 3", ""},
        {"  height = 20", ""},
        {"  BeforePrint = BandBeforePrint", ""},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(ConvertOneLine(false, c.in), c.out) << c.in;
}

// The table holds the last report's handlers; those of the reports before
// it are kept beside it, with their report.
TEST(ConvertReportNode, CapturesHandlersOfTheLastReportAndKeepsTheOthers) {
    // R1 sets BeforePrint and OnEndPage, R2 only OnEndPage, so the two reports compete for one row
    // and R1 alone has a handler in the other.
    ConversionContext ctx;
    test::LoadTree(ctx, "object F: TForm\n"
                        "  object R1: TZorvane\n    BeforePrint = R1Before\n"
                        "    OnEndPage = R1End\n  end\n"
                        "  object R2: TZorvane\n    OnEndPage = R2End\n"
                        "    onstartpage = R2Start\n  end\nend\n");
    BuildDataSourceMap(ctx);
    ConvertReports(ctx);
    // The report node is the first report, even though the event table ends up with the handlers
    // of the last.
    EXPECT_EQ(ctx.FReportNode, test::Find(ctx.Tree, "R1"));
    // R2 has no BeforePrint, so this row must be empty again and not still hold R1Before.
    EXPECT_EQ(ctx.EventTable[0].HandlerName, "");
    EXPECT_EQ(ctx.EventTable[1].HandlerName, "R2End");
    EXPECT_EQ(ctx.EventTable[3].HandlerName, "");
    std::vector<std::string> earlier;
    // Each record is flattened to row, report and handler name, so that one comparison checks
    // content, order and number: "0 R1 R1Before" is row 0 of report R1.
    for (const auto& h : ctx.FEarlierReportHandlers)
        earlier.push_back(std::to_string(h.Row) + " " + h.Report + " " + h.Name);
    EXPECT_EQ(earlier, (std::vector<std::string>{"0 R1 R1Before", "1 R1 R1End"}));
}

// The tree after the report pass and the band move.
struct MoveCase {
    const char* what;
    std::string form;
    std::string shape;
};

TEST(MoveBandsToReport, MovesBandsAndGroupsUnderTheReport) {
    // In the expected shapes the report that takes the bands comes last among the root's children,
    // even where it was declared first: in the opening case R stands before P in the form and
    // after it in the result. Bands already in the report stay ahead of those moved in, which
    // follow in form order, so B0 precedes B1 and B2.
    const std::vector<MoveCase> cases{
        {"band as last child of a panel, then the panel's sibling",
         "object F: TForm\n  object R: TZorvane\n    object B0: TZVBand\n    end\n  end\n"
         "  object P: TPanel\n    object L: TLabel\n    end\n    object B1: TZVBand\n    end\n"
         "  end\n  object B2: TZVBand\n  end\nend\n",
         "F\n  P\n    L\n  R\n    B0\n    B1\n    B2\n"},
        {"nested bands and a band under a group move with their parent",
         "object F: TForm\n  object B1: TZVBand\n    object B2: TZVBand\n"
         "      object L: TZVLabel\n      end\n    end\n  end\n"
         "  object G: TZVGroup\n    object B3: TZVBand\n    end\n  end\n"
         "  object R: TZorvane\n  end\nend\n",
         "F\n  R\n    B1\n      B2\n        L\n    G\n      B3\n"},
        {"a report inside a panel goes to the root first",
         "object F: TForm\n  object P: TPanel\n    object R: TZorvane\n    end\n"
         "    object B: TZVBand\n    end\n  end\nend\n",
         "F\n  P\n  R\n    B\n"},
        {"bands of a second report stay in it; bands outside every report go to the first",
         "object F: TForm\n  object R1: TZorvane\n  end\n"
         "  object R2: TZorvane\n    object B2: TZVBand\n    end\n  end\n"
         "  object B3: TZVBand\n  end\nend\n",
         "F\n  R2\n    B2\n  R1\n    B3\n"},
        {"no report: nothing moves",
         "object F: TForm\n  object P: TPanel\n    object B: TZVBand\n    end\n  end\nend\n",
         "F\n  P\n    B\n"},
    };
    for (const MoveCase& c : cases) {
        ConversionContext ctx;
        test::LoadTree(ctx, c.form);
        BuildDataSourceMap(ctx);
        // The band move has to come after this pass, which works with the report node that the
        // context holds.
        ConvertReports(ctx);
        MoveBandsToReport(ctx);
        EXPECT_EQ(test::Shape(ctx.Tree), c.shape) << c.what;
    }
}

} // namespace
} // namespace zv
