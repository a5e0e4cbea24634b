// Whole forms through every pass, compared byte for byte with the expected
// form text; together the fixtures touch every pass.
#include "base/errors.h"
#include "form/form_passes.h"
#include "form/tree_build.h"
#include "support/printed_review.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zv {
namespace {

struct GoldenCase {
    const char* name;
    std::vector<std::string> dataSources;
    std::vector<std::string> subDetails;
    std::vector<std::string> bandImages;
    std::vector<std::string> droppedBands;
    // HandlerName of the four event rows, in row order.
    std::vector<std::string> handlers;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> LinesOf(const StringList& list) {
    return list.Strings();
}

class FormPassesGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(FormPassesGolden, ConvertsToTheExpectedFormText) {
    const GoldenCase& c = GetParam();
    ConversionContext ctx;
    // What a previous run left: a form without a report must keep it.
    for (TEventRec& row : ctx.EventTable)
        row.HandlerName = "Previous" + row.EventName;
    test::RecordingWindow win;
    const std::string name = c.name;
    ctx.FConvert.DfmIn.LoadFromText(test::ReadFixture("passes/" + name + ".dfm"));

    ConvertTree(ctx, win, ctx.FConvert.DfmIn);
    WriteTree(ctx, win);

    EXPECT_EQ(ctx.FConvert.DfmOut.Text(), test::ReadFixture("passes/" + name + ".expected.dfm"));
    EXPECT_EQ(LinesOf(ctx.FDataSources), c.dataSources);
    EXPECT_EQ(LinesOf(ctx.FSubDetails), c.subDetails);
    EXPECT_EQ(LinesOf(ctx.FBandImages), c.bandImages);
    EXPECT_EQ(LinesOf(ctx.FDroppedBands), c.droppedBands);
    std::vector<std::string> handlers;
    for (const TEventRec& row : ctx.EventTable)
        handlers.push_back(row.HandlerName);
    EXPECT_EQ(handlers, c.handlers);
}

const std::vector<std::string> kPrevious{"PreviousBeforePrint", "PreviousOnEndPage",
                                         "PreviousOnNeedData", "PreviousOnStartPage"};

INSTANTIATE_TEST_SUITE_P(
    Passes, FormPassesGolden,
    testing::Values(
        // Data-source map (first property line whatever its name, empty node),
        // two reports (the last one gives the handler names), bands moved out
        // of panels and groups, band properties, the value cut.
        GoldenCase{"report_bands",
                   {"dsCustomers=tblCustomers", "dsOrders=20", "dsEmpty="},
                   {},
                   {},
                   {},
                   {"", "Report2EndPage", "", ""}},
        // Printables, calculations from their own lines only, images on and off
        // bands.
        GoldenCase{"printables", {"dsItems=Items"}, {}, {"Image1"}, {}, {"", "", "", ""}},
        // Detail links with carried-over values, a missing band, two links on
        // one band and a link with children.
        GoldenCase{"detail_links",
                   {"dsMaster=tblMaster", "dsLines=tblLines"},
                   {"SubLines", "SubNotes", "SubLines"},
                   {},
                   {},
                   {"", "", "", ""}},
        // Groups: header merges (a band, whose event lines the band pass
        // dropped, and another component), header
        // bands naming the group itself, the report and another group; each
        // group's expression from its own field only, its old position gone.
        GoldenCase{"groups", {"dsCust=tblCust"}, {}, {}, {"GroupHdr1", "Hdr3"}, {"", "", "", ""}},
        // Groups without a report: Level stays, nothing moves.
        GoldenCase{"no_report", {}, {}, {}, {"Hdr1"}, kPrevious}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// A run whose form no one shows keeps the text only as the tree takes it;
// the passes give the same form and the same findings either way.
TEST_P(FormPassesGolden, TheTextTrimmedForTheTreeConvertsAlike) {
    const std::string name = GetParam().name;
    std::string forms[2], reviews[2];
    for (const bool trimmed : {false, true}) {
        ConversionContext ctx;
        test::RecordingWindow win;
        std::string text = test::ReadFixture("passes/" + name + ".dfm");
        if (trimmed)
            TrimForTree(text);
        ctx.FConvert.DfmIn.LoadFromText(std::move(text));
        ConvertTree(ctx, win, ctx.FConvert.DfmIn);
        WriteTree(ctx, win);
        forms[trimmed] = ctx.FConvert.DfmOut.Text();
        reviews[trimmed] = test::PrintedReview(ctx.Review);
    }
    EXPECT_EQ(forms[1], forms[0]);
    EXPECT_EQ(reviews[1], reviews[0]);
    EXPECT_FALSE(reviews[0].empty());
}

// Lines that open a node stay as they are; others keep two blanks where
// they had them, blank ones too, so that a last line without a line end
// stays; line ends of every kind stay line ends, and a character 0 ends the
// text, as reading it into lines has it.
TEST(FormPasses, TrimmingForTheTreeKeepsTheLines) {
    std::string text("object A: TA\n\tLeft = 1  \r  INHERITED B: TB\r\n"
                     "      inline C: TC\n x = 'a  b'\n\r\n   \nend\r\n    end\n"
                     "  Tail = 2\n    \0  Gone = 3\n",
                     121);
    StringList before;
    before.LoadFromText(text);
    TrimForTree(text);
    StringList after;
    after.LoadFromText(text);
    EXPECT_EQ(after.Strings(),
              (std::vector<std::string>{"object A: TA", "Left = 1", "  INHERITED B: TB",
                                        "      inline C: TC", "x = 'a  b'", "", "  ", "end",
                                        "  end", "  Tail = 2", "  "}));
    EXPECT_EQ(after.Count(), before.Count());
}

TEST(FormPasses, WalksFromAMissingNodeFailWithInvalidIndex) {
    // Only the root: the band pass finds no node 1. No object line at all
    // does not read.
    for (const auto& [form, says] :
         {std::pair{"object Form1: TForm1\r\n  Left = 1\r\nend\r\n", "Invalid index"},
          std::pair{"\r\n", "F.dfm(2): the form does not read: object expected; nothing was "
                            "converted"}}) {
        ConversionContext ctx;
        ctx.FSrcDfmName = "F.dfm";
        test::RecordingWindow win;
        ctx.FConvert.DfmIn.LoadFromText(form);
        try {
            ConvertTree(ctx, win, ctx.FConvert.DfmIn);
            ADD_FAILURE() << "no failure for " << form;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), says);
        }
    }
}

} // namespace
} // namespace zv
