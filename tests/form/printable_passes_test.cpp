/*
 * Runs the printable and calculation passes on small form texts and compares the lines they leave
 * on a component. RunOnComponent wraps the body lines in a form with one component, loads the
 * tree, supplies one data source and returns the node's lines, so the case tables can give input
 * and result in the same plain form. The pass comes in as a function pointer, which lets the one
 * helper serve both ConvertPrintables and ConvertCalcs. The last test builds its own context,
 * because it needs three calculations converted in a single run.
 */
#include "form/form_passes.h"
#include "form/pass_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// The lines of one component, after a pass over a form that holds it; the
// body lines are given and returned one per "\n", without indentation.
std::string RunOnComponent(const std::string& cls, const std::string& body,
                           void (*pass)(ConversionContext&)) {
    // A body that is not empty must end in a newline, or its last line would run into the closing
    // end.
    std::string form = "object F: TForm\n  object X: " + cls + "\n" + body + "  end\nend\n";
    ConversionContext ctx;
    test::LoadTree(ctx, form);
    ctx.FDataSources.Add("dsMain=tblMain");
    pass(ctx);
    std::string out;
    // The node is looked up by name after the pass: the class in the heading may change, as it
    // does under ConvertCalcs, but the name X has to stay.
    const StringList& lines = test::Find(ctx.Tree, "X")->Lines;
    // The heading and the closing line are taken whole, while a body line loses its two characters
    // of indentation: "  Top = 1" comes back as "Top = 1".
    for (std::size_t i = 0; i < lines.Count(); ++i)
        out += std::string(i == 0 || i + 1 == lines.Count() ? lines[i] : lines[i].substr(2)) + "\n";
    return out;
}

struct NodeCase {
    const char* what;
    std::string body;
    std::string out;
};

TEST(ConvertPrintables, RewritesPrintableLines) {
    // The order of lines counts too: a new AutoSize line is expected directly below the heading,
    // whereas an existing one changes where it stands.
    const std::vector<NodeCase> cases{
        {"visible becomes enabled; tab stop goes", "Visible = False\nTabStop = True\nTop = 1\n",
         "object X: TZVLabel\nEnabled = False\nTop = 1\nend\n"},
        {"right-justified under any name, no AutoSize line",
         "Caption = 'x'\nTag = taRightJustify\n",
         "object X: TZVLabel\nAutoSize = False\nCaption = 'x'\nTag = taRightJustify\nend\n"},
        {"only the lowest AutoSize line changes",
         "AutoSize = True\nAlignment = taRightJustify\nAutoSize = True\n",
         "object X: TZVLabel\nAutoSize = True\nAlignment = taRightJustify\nAutoSize = "
         "False\nend\n"},
        {"the mark is case-sensitive", "Alignment = TARIGHTJUSTIFY\n",
         "object X: TZVLabel\nAlignment = TARIGHTJUSTIFY\nend\n"},
        {"data sources resolve without regard to case, or go",
         "DataSource = DSMAIN\nDataSource = dsOther\n",
         "object X: TZVLabel\nDataset = tblMain\nend\n"},
    };
    for (const NodeCase& c : cases)
        EXPECT_EQ(RunOnComponent("TZVLabel", c.body, ConvertPrintables), c.out) << c.what;
}

TEST(ConvertCalcs, AppliesEachOperation) {
    // Here body holds just the operation's value and out just the expression, so zvcSUM stands for
    // a whole node that must end up with SUM(tblMain.F). A value that matches no operation, zvcsum
    // included, leaves the plain field.
    const std::vector<NodeCase> cases{
        {"sum", "zvcSUM", "SUM(tblMain.F)"},   {"min", "zvcMIN", "MIN(tblMain.F)"},
        {"max", "zvcMAX", "MAX(tblMain.F)"},   {"average", "zvcAVERAGE", "AVE(tblMain.F)"},
        {"count", "zvcCOUNT", "COUNT"},        {"other case", "zvcsum", "tblMain.F"},
        {"unknown", "zvcMEDIAN", "tblMain.F"},
    };
    for (const NodeCase& c : cases) {
        std::string body = "DataSource = dsMain\nDataField = 'F'\nOperation = " + c.body + "\n";
        EXPECT_EQ(RunOnComponent("TZVDBCalc", body, ConvertCalcs),
                  "object X: TZVExpr\nexpression = '" + c.out + "'\nend\n")
            << c.what;
    }
}

// Only the node's own lines make the expression, in any order; without
// them it gets none.
TEST(ConvertCalcs, MakesTheExpressionFromTheNodesOwnLinesOnly) {
    const std::vector<NodeCase> cases{
        {"field and operation above the data source",
         "DataField = 'Q'\nOperation = zvcMAX\n"
         "DataSource = dsMain\nTop = 1\n",
         "object X: TZVExpr\nexpression = 'MAX(tblMain.Q)'\nTop = 1\nend\n"},
        {"no operation", "DataSource = dsMain\nDataField = 'Q'\n",
         "object X: TZVExpr\nexpression = 'tblMain.Q'\nend\n"},
        {"a field too short to hold a name", "DataSource = dsNone\nDataField = ''\n",
         "object X: TZVExpr\nend\n"},
        {"a count needs no field", "Operation = zvcCOUNT\nDataSource = dsMain\n",
         "object X: TZVExpr\nexpression = 'COUNT'\nend\n"},
        {"a sum without a field", "Operation = zvcSUM\nDataSource = dsMain\n",
         "object X: TZVExpr\nend\n"},
        {"no data source", "DataField = 'Q'\nOperation = zvcSUM\n", "object X: TZVExpr\nend\n"},
        {"an expression of its own stays",
         "Expression = 'A + B'\nDataSource = dsMain\n"
         "DataField = 'Q'\n",
         "object X: TZVExpr\nExpression = 'A + B'\nend\n"},
    };
    for (const NodeCase& c : cases)
        EXPECT_EQ(RunOnComponent("TZVDBCalc", c.body, ConvertCalcs), c.out) << c.what;
}

// A calculation that lacks a line takes nothing from the one before it.
TEST(ConvertCalcs, TakesNothingFromThePreviousCalculation) {
    // All three nodes share one context, so a field or operation kept from A would show up in B or
    // C.
    ConversionContext ctx;
    test::LoadTree(ctx, "object F: TForm\n"
                        "  object A: TZVDBCalc\n    DataField = 'Amount'\n    Operation = zvcSUM\n"
                        "    DataSource = dsMain\n  end\n"
                        "  object B: TZVDBCalc\n    DataSource = dsMain\n  end\n"
                        "  object C: TZVDBCalc\n    DataSource = dsMain\n    DataField = 'Qty'\n"
                        "  end\nend\n");
    ctx.FDataSources.Add("dsMain=tblMain");
    ConvertCalcs(ctx);
    EXPECT_EQ(test::Find(ctx.Tree, "A")->Lines[1], "  expression = 'SUM(tblMain.Amount)'");
    // B names a data source but no field. With A's field and operation carried over it would read
    // SUM(tblMain.Amount); instead the heading and the end are all that is left.
    EXPECT_EQ(test::Find(ctx.Tree, "B")->Lines.Strings(),
              (std::vector<std::string>{"object B: TZVExpr", "end"}));
    // C has a field of its own but no operation, so a leftover zvcSUM would give SUM(tblMain.Qty)
    // here.
    EXPECT_EQ(test::Find(ctx.Tree, "C")->Lines[1], "  expression = 'tblMain.Qty'");
}

} // namespace
} // namespace zv
