#include "base/file_io.h"
#include "unit/unit_passes.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

std::string Fixture(const std::string& name) {
    return ReadFileBytes(std::string(ZV_FIXTURES) + "/unit/" + name);
}

// The unit passes in the order the run calls them, on a unit read from disk.
std::string ConvertUnitFile(ConversionContext& ctx, const std::string& name) {
    ctx.FConvert.PasIn.LoadFromText(Fixture(name));
    ctx.FConvert.PasOut = ctx.FConvert.PasIn;
    RunUnitPasses(ctx);
    return ctx.FConvert.PasOut.Text();
}

// A Zorvane 1 report unit with the registries and handler names that the form
// passes record for its form: one detail link, one band image, one merged group
// header; BeforePrint, OnEndPage and OnNeedData handled.
TEST(UnitGolden, ReportUnit) {
    ConversionContext ctx;
    ctx.FDestPasName = "C:\\Reports\\NewReport.pas";
    ctx.FSubDetails.Add("DetailBand2");
    ctx.FBandImages.Add("Logo");
    ctx.FDroppedBands.Add("GroupHeader1");
    ctx.EventTable[0].HandlerName = "Rep1BeforePrint";
    ctx.EventTable[1].HandlerName = "Rep1EndPage";
    ctx.EventTable[2].HandlerName = "Rep1NeedData";
    EXPECT_EQ(ConvertUnitFile(ctx, "report1.pas"), Fixture("report1.expected.pas"));
}

// LF line ends and no final line end in, CRLF out; two type sections, an
// aligned declaration of a dropped band, BeforePrint headings broken after the
// parenthesis.
TEST(UnitGolden, LfUnitWithBrokenHeadings) {
    ConversionContext ctx;
    ctx.FDestPasName = "/home/me/Sales.Monthly.pas";
    ctx.FSubDetails.Add("Band3");
    ctx.FDroppedBands.Add("Header");
    ctx.EventTable[0].HandlerName = "SalesRepBeforePrint";
    EXPECT_EQ(ConvertUnitFile(ctx, "sales_lf.pas"), Fixture("sales_lf.expected.pas"));
}

// Declarations aligned by a formatter, with blanks and tabs: sub-detail, band
// image and dropped band are found as in unaligned ones; a longer name and a
// name not directly before the colon are not.
TEST(UnitGolden, AlignedDeclarations) {
    ConversionContext ctx;
    ctx.FDestPasName = "NewOrders.pas";
    ctx.FSubDetails.Assign({"Lines", "Items"});
    ctx.FBandImages.Add("Logo");
    ctx.FDroppedBands.Add("GroupHead");
    ctx.EventTable[0].HandlerName = "OrderRepBeforePrint";
    EXPECT_EQ(ConvertUnitFile(ctx, "aligned.pas"), Fixture("aligned.expected.pas"));
}

// A unit converted before, or written for the newer version: only its unit
// name changes, and no heading gets a second Sender parameter.
TEST(UnitGolden, AlreadyConvertedUnit) {
    ConversionContext ctx;
    ctx.FDestPasName = "Invoice3.pas";
    ctx.FSubDetails.Add("Lines");
    ctx.FBandImages.Add("Logo");
    ctx.EventTable[0].HandlerName = "InvRepBeforePrint";
    ctx.EventTable[1].HandlerName = "InvRepEndPage";
    EXPECT_EQ(ConvertUnitFile(ctx, "converted.pas"), Fixture("converted.expected.pas"));
}

} // namespace
} // namespace zv
