#include "base/errors.h"
#include "form/form_passes.h"
#include "form/pass_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// Whole conversion of a form text; the tree stays in ctx.
void ConvertForm(ConversionContext& ctx, const std::string& form) {
    test::RecordingWindow win;
    // The form has to be loaded first, as ConvertTree takes DfmIn as its input.
    ctx.FConvert.DfmIn.LoadFromText(form);
    ConvertTree(ctx, win, ctx.FConvert.DfmIn);
}

// A missing node gives "(gone)" instead of a null access, so tests can also check that an object
// was removed.
std::string ClassLine(const ConversionContext& ctx, const std::string& text) {
    const TreeNode* n = test::Find(ctx.Tree, text);
    return n ? std::string(n->Lines[0]) : "(gone)";
}

TEST(ConvertDetailLinks, ChangesTheFirstBandInTreeOrderWithTheName) {
    ConversionContext ctx;
    ConvertForm(ctx, "object F: TForm\n"
                     "  object Sub: TPanel\n  end\n"
                     "  object R: TZorvane\n"
                     "    object A: TZVBand\n      object Sub: TZVBand\n      end\n    end\n"
                     "    object Sub: TZVBand\n      Tag = 2\n    end\n  end\n"
                     "  object L: TZVDetailLink\n    DetailBand = Sub\n  end\nend\n");
    // Three objects are called Sub, so the bands are reached through A; a search by name stops at
    // the panel. The panel comes first but is no band, and the band inside A comes before A's
    // sibling in tree order, so the nested one is changed and the other keeps its class.
    const TreeNode* a = test::Find(ctx.Tree, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FirstChild()->Lines[0], "object Sub: TZVSubDetail");
    EXPECT_EQ(a->NextSibling()->Lines[0], "object Sub: TZVBand");
    EXPECT_EQ(ClassLine(ctx, "Sub"), "object Sub: TPanel");
    EXPECT_EQ(ClassLine(ctx, "L"), "(gone)");
}

std::vector<std::string> LinesOf(const ConversionContext& ctx, const std::string& text) {
    const TreeNode* n = test::Find(ctx.Tree, text);
    return n ? n->Lines.Strings() : std::vector<std::string>{};
}

TEST(ConvertDetailLinks, SettingsWithoutAValueAreNotRead) {
    // A line without a value takes the next line for it: the form does not
    // read and is not converted.
    ConversionContext ctx;
    EXPECT_THROW(ConvertForm(ctx, "object F: TForm\n"
                                  "  object Sub: TZVBand\n    BandType = rbSubDetail\n  end\n"
                                  "  object L: TZVDetailLink\n    DetailBand = Sub\n    Master = "
                                  "\n  end\nend\n"),
                 Error);
}

TEST(ConvertDetailLinks, MastersThatNameLinksNameTheirBands) {
    // Links chain through Master; a link that found no band leaves nothing
    // to name, so the Master line goes.
    ConversionContext ctx;
    // Rep is not the name of a link, so LA's Master is copied as it stands. LB names la, which
    // matches LA in spite of the case, and gets LA's band: Master = A. LX has no band to offer, so
    // C becomes a sub-detail without a Master line.
    ConvertForm(ctx, "object F: TForm\n"
                     "  object A: TZVBand\n  end\n"
                     "  object B: TZVBand\n  end\n"
                     "  object C: TZVBand\n  end\n"
                     "  object LA: TZVDetailLink\n    DetailBand = A\n    Master = Rep\n  end\n"
                     "  object LB: TZVDetailLink\n    DetailBand = B\n    Master = la\n  end\n"
                     "  object LX: TZVDetailLink\n    DetailBand = None\n  end\n"
                     "  object LC: TZVDetailLink\n    DetailBand = C\n    Master = LX\n  end\n"
                     "end\n");
    EXPECT_EQ(LinesOf(ctx, "A"),
              (std::vector<std::string>{"object A: TZVSubDetail", "  Master = Rep", "end"}));
    EXPECT_EQ(LinesOf(ctx, "B"),
              (std::vector<std::string>{"object B: TZVSubDetail", "  Master = A", "end"}));
    EXPECT_EQ(LinesOf(ctx, "C"), (std::vector<std::string>{"object C: TZVSubDetail", "end"}));
}

TEST(ConvertDetailLinks, ChildrenOfADetailLinkGoWithIt) {
    // No report, so the band stays inside the first link and is deleted
    // with it; the second link then finds nothing, and the link nested in
    // the first one is never handled.
    ConversionContext ctx;
    ConvertForm(ctx, "object F: TForm\n"
                     "  object B: TZVBand\n    Height = 1\n  end\n"
                     "  object L1: TZVDetailLink\n    DetailBand = Nothing\n"
                     "    object Inner: TZVBand\n    end\n"
                     "    object L3: TZVDetailLink\n      DetailBand = B\n    end\n  end\n"
                     "  object L2: TZVDetailLink\n    DetailBand = Inner\n  end\nend\n");
    EXPECT_EQ(test::Shape(ctx.Tree), "F\n  B\n");
    // B is named only by L3, which went away inside L1, so it keeps its class.
    EXPECT_EQ(ClassLine(ctx, "B"), "object B: TZVBand");
    EXPECT_TRUE(ctx.FSubDetails.Empty());
}

// One form and its expected result: shape lists the node names with two spaces per level,
// groupLines is the full text of group G afterwards, and dropped names the merged header bands in
// the order they were merged.
struct MergeCase {
    const char* what;
    std::string form;
    std::string shape;
    std::vector<std::string> groupLines;
    std::vector<std::string> dropped;
};

TEST(ConvertGroups, MergesHeaderBandsInTheOrderOfAWalkOverTheChangingTree) {
    const std::string head = "object F: TForm\n  object R: TZorvane\n  end\n";
    const std::string group = "  object G: TZVGroup\n    HeaderBand = Hdr\n  end\n";
    // In the second case G stands behind Hdr, so the inner Hdr moves to a place the walk has yet
    // to reach; it is merged as well and its Height 2 replaces the 1. In the third G stands before
    // Hdr, the walk has passed it, and the inner Hdr stays as a child with Height 1 kept. In the
    // last two cases no named object may be merged, yet the HeaderBand lines still go and G ends
    // directly under R.
    const std::vector<MergeCase> cases{
        {"header band with children; they keep their order and subtrees",
         head + group +
             "  object Hdr: TZVBand\n    Height = 9\n"
             "    object A: TZVLabel\n      object A1: TZVShape\n      end\n    end\n"
             "    object B: TZVLabel\n    end\n  end\nend\n",
         "F\n  R\n    G\n      A\n        A1\n      B\n",
         {"object G: TZVGroup", "  Height = 9", "end"},
         {"Hdr"}},
        {"children moved ahead of the walk are merged too",
         head +
             "  object Hdr: TPanel\n    Height = 1\n"
             "    object Hdr: TPanel\n      Height = 2\n    end\n"
             "    object C: TLabel\n    end\n  end\n" +
             group + "end\n",
         "F\n  R\n    G\n      C\n",
         {"object G: TZVGroup", "  Height = 2", "end"},
         {"Hdr", "Hdr"}},
        {"children moved behind the walk stay",
         "object F: TForm\n  object R: TZorvane\n"
         "    object G: TZVGroup\n      HeaderBand = Hdr\n    end\n"
         "    object Hdr: TPanel\n      Height = 1\n"
         "      object Hdr: TPanel\n        Height = 2\n      end\n"
         "      object C: TLabel\n      end\n    end\n  end\nend\n",
         "F\n  R\n    G\n      Hdr\n      C\n",
         {"object G: TZVGroup", "  Height = 1", "end"},
         {"Hdr"}},
        {"the group itself, an ancestor, the report and other groups are not merged",
         "object F: TForm\n  object R: TZorvane\n"
         "    object P: TPanel\n      object G: TZVGroup\n        HeaderBand = P\n"
         "        HeaderBand = G\n        HeaderBand = R\n        HeaderBand = G2\n"
         "        HeaderBand = F\n      end\n    end\n  end\n"
         "  object G2: TZVGroup\n  end\nend\n",
         "F\n  R\n    P\n    G\n    G2\n",
         {"object G: TZVGroup", "end"},
         {}},
        {"a header band that holds the group",
         "object F: TForm\n  object R: TZorvane\n  end\n"
         "  object Hdr: TZVBand\n    Height = 3\n"
         "    object G: TZVGroup\n      HeaderBand = Hdr\n    end\n  end\nend\n",
         "F\n  R\n    Hdr\n    G\n",
         {"object G: TZVGroup", "end"},
         {}},
    };
    for (const MergeCase& c : cases) {
        // A new context for each case, so names dropped by one case do not show up in the next.
        ConversionContext ctx;
        ConvertForm(ctx, c.form);
        EXPECT_EQ(test::Shape(ctx.Tree), c.shape) << c.what;
        const TreeNode* g = test::Find(ctx.Tree, "G");
        // Stops the whole test, not just this case, since the checks below read through the
        // pointer.
        ASSERT_NE(g, nullptr) << c.what;
        EXPECT_EQ(g->Lines.Strings(), c.groupLines) << c.what;
        EXPECT_EQ(ctx.FDroppedBands.Strings(), c.dropped) << c.what;
    }
}

// Each group's expression comes from its own lines, in whatever order they
// stand; a group without a field of its own gets none, never the field of
// the group before it. The old position on the form goes.
TEST(ConvertGroups, EachGroupTakesOnlyItsOwnFieldAndGroupsEndUnderTheReportInOrder) {
    ConversionContext ctx;
    ConvertForm(ctx, "object F: TForm\n  object ds: TDataSource\n    DataSet = T\n  end\n"
                     "  object G1: TZVGroup\n    DataSource = ds\n    DataField = 'A'\n"
                     "    Left = 420\n    Top = 712\n  end\n"
                     "  object R: TZorvane\n    object B: TZVBand\n    end\n  end\n"
                     "  object G2: TZVGroup\n    DataField = 'B'\n    DataSource = nope\n  end\n"
                     "  object G3: TZVGroup\n    DataSource = DS\n  end\n"
                     "  object G4: TZVGroup\n    DataField = ''\n    DataSource = ds\n  end\n"
                     "  object G5: TZVGroup\n    DataField = 'E'\n    Level = 1\n  end\nend\n");
    EXPECT_EQ(test::Shape(ctx.Tree),
              "F\n  ds\n  R\n    B\n    G1\n    G2\n    G3\n    G4\n    G5\n");
    const std::vector<std::pair<const char*, std::vector<std::string>>> groups{
        {"G1", {"object G1: TZVGroup", "  Expression = 'T.A'", "end"}},
        {"G2", {"object G2: TZVGroup", "  Expression = 'B'", "end"}},
        {"G3", {"object G3: TZVGroup", "end"}},
        {"G4", {"object G4: TZVGroup", "end"}},
        {"G5", {"object G5: TZVGroup", "  Master = R", "end"}},
    };
    for (const auto& [name, lines] : groups)
        EXPECT_EQ(test::Find(ctx.Tree, name)->Lines.Strings(), lines) << name;
}

// A group prints with the report that holds it; one outside every report
// goes to the first.
TEST(ConvertGroups, AGroupNamesTheReportItPrintsIn) {
    ConversionContext ctx;
    ConvertForm(ctx, "object F: TForm\n  object R1: TZorvane\n  end\n"
                     "  object R2: TZorvane\n    object G2: TZVGroup\n      Level = 0\n"
                     "    end\n  end\n  object G1: TZVGroup\n    Level = 1\n  end\nend\n");
    EXPECT_EQ(test::Shape(ctx.Tree), "F\n  R2\n    G2\n  R1\n    G1\n");
    EXPECT_EQ(test::Find(ctx.Tree, "G1")->Lines[1], "  Master = R1");
    EXPECT_EQ(test::Find(ctx.Tree, "G2")->Lines[1], "  Master = R2");
}

} // namespace
} // namespace zv
