// What the form passes file for the review list, pass by pass.
#include "form/form_passes.h"
#include "support/recording_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// One form and the findings its conversion must give. The form is inline text and not a fixture,
// so that the line numbers in the findings can be counted off right beside it.
struct FormReviewCase {
    // Shown only when the comparison fails; it is what tells the cases of the table apart there.
    const char* what;
    const char* form;
    // The complete list, in order of line. The whole vector is compared, so a finding too many
    // fails just as a missing one does; that also tests the lines that must stay silent, such as
    // OnNeedData on the report in the first case. Long messages are split into adjacent literals
    // that the language joins, so only a comma ends a finding: leave one out and two findings
    // become one string.
    std::vector<std::string> printed;
};

// Converts one form held in memory and returns its findings as printed lines. It stops after
// ConvertTree and does not call WriteTree, so the converted text is not looked at here; the golden
// test compares that.
std::vector<std::string> Review(const std::string& form) {
    // A new context for every call, so neither findings nor settings held for a next detail link
    // can pass from one case to another.
    ConversionContext ctx;
    // Text loaded from memory brings no file name of its own. This one becomes the "F.dfm(" that
    // the expected lines start with, so it has to be set before the passes run.
    ctx.FSrcDfmName = "F.dfm";
    // ConvertTree needs a window to work with; what this one records is not checked here.
    test::RecordingWindow win;
    ctx.FConvert.DfmIn.LoadFromText(form);
    // Errors are not caught here. A form that does not read, or one with only the root object,
    // makes ConvertTree throw, as WalksFromAMissingNodeFailWithInvalidIndex shows; the exception
    // would then end the whole test, and the cases after it would not run. So a form in the table
    // needs at least one object inside the form object.
    ConvertTree(ctx, win, ctx.FConvert.DfmIn);
    ctx.Review.SortByFileAndLine({"F.dfm"});
    std::vector<std::string> printed;
    // Formatting makes file, line, severity and wording one string, so changing a message in a
    // pass means changing it in the table as well.
    for (const Finding& f : ctx.Review.Findings())
        printed.push_back(FormatFinding(f));
    return printed;
}

// All cases run in one test, with the form text, the passes and the printed wording checked
// together.
TEST(FormReview, FindingsOfTheFormPasses) {
    // Some cases depend on how lines work together. In the chained links, LinkNowhere finds no
    // band, so LinkLost's Master line goes, while "linkmain" still finds LinkMain despite its case
    // and becomes Sub. LinkSub and LinkLost have no PrintBefore of their own, so LinkMain's False
    // reaches SubSub and Lost; LinkSub's own Master is not replaced that way. In the groups, G2
    // has no DataField and gets no expression, although G1 before it has Key1. A value over
    // several lines is reported at its first line, as Size.Values at 13.
    const FormReviewCase cases[] = {
        {"report: an event that stays, one that goes, a long title kept, an unknown data source",
         "object F: TForm\n"
         "  object R: TZorvane\n"
         "    OnNeedData = RNeedData\n"
         "    OnPreview = RPreview\n"
         "    ReportTitle = \n"
         "      'A long title' +\n"
         "      ' that goes on'\n"
         "    DataSource = Elsewhere.dsMain\n"
         "  end\n"
         "end\n",
         {"F.dfm(4): Warning: R (TZorvane): the OnPreview event handler RPreview was removed; "
          "re-attach it by hand",
          "F.dfm(8): Warning: R (TZorvane): DataSource = Elsewhere.dsMain was removed, no data "
          "source of that name is in this form; set the data set by hand"}},
        {"printables: tab stop and unknown data source; objects kept as they are; a value over "
         "several lines",
         "object F: TForm\n"
         "  inline Frame1: TFrame1\n"
         "  end\n"
         "  object Old: TZorvan\n"
         "  end\n"
         "  object T: TZVDBText\n"
         "    DataSource = dsNone\n"
         "    TabStop = True\n"
         "  end\n"
         "  object L: TZVLabel [2]\n"
         "  end\n"
         "  object B: TZVBand\n"
         "    Size.Values = (\n"
         "      10.0\n"
         "      20.0)\n"
         "  end\n"
         "  object Odd: TZorvOld\n"
         "  end\n"
         "end\n",
         // A class that Zorvane 3 publishes (TZorvan) is no unknown class.
         {"F.dfm(2): Warning: Frame1 (TFrame1) is opened with \"inline\" and was kept as it is; "
          "convert the ancestor form, then review the overrides",
          "F.dfm(6): Note: T (TZVDBText) lies on F, outside every band: it was never printed, "
          "and is not now; put it on a band or delete it",
          "F.dfm(7): Warning: T (TZVDBText): DataSource = dsNone was removed, no data source of "
          "that name is in this form; set the data set by hand",
          "F.dfm(8): Note: T (TZVDBText): property TabStop = True was removed",
          "F.dfm(10): Warning: L (TZVLabel) has the position [2] of a descendant form and was "
          "not converted; the class was kept as it is",
          "F.dfm(13): Note: B (TZVBand): property Size.Values = ( ... ) was removed",
          "F.dfm(17): Warning: Odd (TZorvOld): no conversion rule for this class; the class was "
          "kept as it is"}},
        {"the form itself is no component to convert, whatever its class is called",
         "object ZVJournal: TZVJournal\n"
         "  object Trait1: TZVLigne\n"
         "  end\n"
         "end\n",
         {"F.dfm(2): Warning: Trait1 (TZVLigne): no conversion rule for this class; the class was "
          "kept as it is"}},
        {"detail links: a band not found, and settings held for the next link",
         "object F: TForm\n"
         "  object B2: TZVBand\n"
         "  end\n"
         "  object L1: TZVDetailLink\n"
         "    Left = 8\n"
         "    DetailBand = Missing\n"
         "    Master = R\n"
         "  end\n"
         "  object L2: TZVDetailLink\n"
         "    DetailBand = B2\n"
         "  end\n"
         "end\n",
         {"F.dfm(4): Warning: L1 (TZVDetailLink) was removed; no band named 'Missing' was found, "
          "so its settings are lost; set them on the detail band by hand",
          "F.dfm(5): Note: L1 (TZVDetailLink): property Left = 8 was removed",
          "F.dfm(7): Note: L1 (TZVDetailLink): Master = R went to band B2 through detail link L2 "
          "(line 9)",
          "F.dfm(9): Note: L2 (TZVDetailLink) was removed; its settings went to band B2 (line 2), "
          "now a TZVSubDetail",
          "F.dfm(9): Note: L2 (TZVDetailLink) has no PrintBefore to give; band B2, now a "
          "TZVSubDetail, got no such line; set it by hand if the band needs one"}},
        {"a detail link that names no band",
         "object F: TForm\n"
         "  object B1: TZVBand\n"
         "  end\n"
         "  object L1: TZVDetailLink\n"
         "  end\n"
         "end\n",
         {"F.dfm(4): Warning: L1 (TZVDetailLink) was removed; it names no detail band, so its "
          "settings are lost; set them on the detail band by hand"}},
        {"chained detail links: a master that names a link names its band, or goes; other "
         "references to removed components",
         "object F: TForm\n"
         "  object Main: TZVBand\n"
         "  end\n"
         "  object Sub: TZVBand\n"
         "  end\n"
         "  object SubSub: TZVBand\n"
         "  end\n"
         "  object Lost: TZVBand\n"
         "  end\n"
         "  object LinkMain: TZVDetailLink\n"
         "    DetailBand = Sub\n"
         "    Master = Main\n"
         "    PrintBefore = False\n"
         "  end\n"
         "  object LinkSub: TZVDetailLink\n"
         "    DetailBand = SubSub\n"
         "    Master = linkmain\n"
         "  end\n"
         "  object LinkNowhere: TZVDetailLink\n"
         "    DetailBand = Nothing\n"
         "  end\n"
         "  object LinkLost: TZVDetailLink\n"
         "    DetailBand = Lost\n"
         "    Master = LinkNowhere\n"
         "  end\n"
         "  object G: TZVGroup\n"
         "    FooterBand = LinkNowhere\n"
         "  end\n"
         "end\n",
         {"F.dfm(6): Note: SubSub (TZVBand): Master = linkmain named a detail link, which was "
          "removed; it now names Sub, the band that link made a TZVSubDetail",
          "F.dfm(8): Note: Lost (TZVBand): Master = LinkNowhere named a detail link, which was "
          "removed and found no band; the Master line was removed, set the master by hand",
          "F.dfm(10): Note: LinkMain (TZVDetailLink) was removed; its settings went to band Sub "
          "(line 4), now a TZVSubDetail",
          "F.dfm(13): Note: LinkMain (TZVDetailLink): PrintBefore = False went to band SubSub "
          "through detail link LinkSub (line 15)",
          "F.dfm(13): Note: LinkMain (TZVDetailLink): PrintBefore = False went to band Lost "
          "through detail link LinkLost (line 22)",
          "F.dfm(15): Note: LinkSub (TZVDetailLink) was removed; its settings went to band SubSub "
          "(line 6), now a TZVSubDetail",
          "F.dfm(19): Warning: LinkNowhere (TZVDetailLink) was removed; no band named 'Nothing' "
          "was found, so its settings are lost; set them on the detail band by hand",
          "F.dfm(22): Note: LinkLost (TZVDetailLink) was removed; its settings went to band Lost "
          "(line 8), now a TZVSubDetail",
          "F.dfm(27): Warning: G (TZVGroup): FooterBand = LinkNowhere names a component that this "
          "conversion removed; set it by hand"}},
        {"groups: header band merged, handler dropped, no field taken from another group",
         "object F: TForm\n"
         "  object R: TZorvane\n"
         "  end\n"
         "  object H: TZVBand\n"
         "    Height = 18\n"
         "    Color = clRed\n"
         "    BandType = rbGroupHeader\n"
         "  end\n"
         "  object G1: TZVGroup\n"
         "    DataField = 'Key1'\n"
         "    HeaderBand = H\n"
         "    OnNeedData = G1NeedData\n"
         "    DataSource = dsNone\n"
         "  end\n"
         "  object G2: TZVGroup\n"
         "    DataSource = dsNone\n"
         "  end\n"
         "  object G3: TZVGroup\n"
         "    DataField = 'Key3'\n"
         "  end\n"
         "end\n",
         {"F.dfm(4): Note: H (TZVBand) was merged into group G1 (line 9) and removed; its "
          "components and height moved to the group",
          "F.dfm(6): Note: H (TZVBand): property Color = clRed was removed",
          "F.dfm(12): Warning: G1 (TZVGroup): the OnNeedData event handler G1NeedData was "
          "removed; re-attach it by hand",
          "F.dfm(16): Warning: G2 (TZVGroup): DataSource = dsNone was removed; the component has "
          "no DataField of its own, so it got no expression (none is taken from another "
          "component); write the expression by hand",
          "F.dfm(19): Warning: G3 (TZVGroup): DataField = 'Key3' was removed and reached no "
          "expression; write the expression by hand"}},
        {"values Zorvane 3 does not take: band types, a paper size, a group's place on the form, "
         "a label outside the bands",
         "object F: TForm\n"
         "  object R: TZorvane\n"
         "    PaperSize = Custom\n"
         "    object Loose: TZVLabel\n"
         "    end\n"
         "    object Sub: TZVBand\n"
         "      BandType = rbSubDetail\n"
         "    end\n"
         "    object Linked: TZVBand\n"
         "      BandType = rbSubDetail\n"
         "    end\n"
         "    object Tail: TZVBand\n"
         "      BandType = rbeofsummary\n"
         "      object Kept: TZVLabel\n"
         "      end\n"
         "    end\n"
         "    object Total: TZVBand\n"
         "      BandType = rbSummary\n"
         "    end\n"
         "  end\n"
         "  object Link: TZVDetailLink\n"
         "    DetailBand = Linked\n"
         "    Master = R\n"
         "    PrintBefore = False\n"
         "  end\n"
         "  object G: TZVGroup\n"
         "    Left = 420\n"
         "    Top = 712\n"
         "    object InGroup: TZVDBText\n"
         "    end\n"
         "  end\n"
         "end\n",
         {"F.dfm(3): Note: R (TZorvane): PaperSize = Custom has no zvp prefix to drop and was "
          "kept as it is, now Page.PaperSize",
          "F.dfm(4): Note: Loose (TZVLabel) lies on R, outside every band: it was never "
          "printed, and is not now; put it on a band or delete it",
          "F.dfm(7): Warning: Sub (TZVBand): BandType = rbSubDetail is a band type no Zorvane 3 "
          "band takes; no detail link names this band, so it did not become a TZVSubDetail: "
          "make it one, with a Master, by hand",
          "F.dfm(13): Warning: Tail (TZVBand): BandType = rbeofsummary is a band type no "
          "Zorvane 3 band takes; use rbSummary",
          "F.dfm(21): Note: Link (TZVDetailLink) was removed; its settings went to band Linked "
          "(line 9), now a TZVSubDetail",
          "F.dfm(27): Note: G (TZVGroup): property Left = 420 was removed",
          "F.dfm(28): Note: G (TZVGroup): property Top = 712 was removed"}},
    };
    // EXPECT_EQ and not ASSERT_EQ, so a case that differs is reported with its description and the
    // remaining ones are still compared. The array takes its size from its entries, so a new case
    // needs no change here.
    for (const auto& c : cases)
        EXPECT_EQ(Review(c.form), c.printed) << c.what;
}

} // namespace
} // namespace zv
