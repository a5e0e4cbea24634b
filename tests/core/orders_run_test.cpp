// A whole run on a report pair with what Zorvane 3 would not take as the
// passes used to leave it: two reports, both library versions in the uses
// clauses, every band type, calculations and groups with and without a
// field of their own, a group's place on the form, paper sizes old and new,
// labels outside the bands, a property the source carried that the rules
// write only elsewhere. With and without --preserve, byte for byte.
#include "core/run.h"
#include "state/quiet_window.h"
#include "support/printed_review.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

struct OrdersRun : testing::TestWithParam<bool> {
    test::TempDir dir;
    QuietWindow win;
    ConversionContext ctx;
};

TEST_P(OrdersRun, ConvertsTheOrdersReport) {
    const bool preserve = GetParam();
    const std::string expected =
        preserve ? "orders/OrdersZV3.preserve.expected" : "orders/OrdersZV3.expected";
    dir.Write("Orders.dfm", test::ReadFixture("orders/Orders.dfm"));
    dir.Write("Orders.pas", test::ReadFixture("orders/Orders.pas"));
    win.Source = dir.File("Orders.pas");
    win.Dest = dir.File("OrdersZV3.pas");
    ctx.Preserve = preserve;
    ASSERT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
    EXPECT_EQ(dir.Read("OrdersZV3.dfm"), test::ReadFixture(expected + ".dfm"));
    EXPECT_EQ(dir.Read("OrdersZV3.pas"), test::ReadFixture(expected + ".pas"));
    EXPECT_EQ(test::PrintedReview(ctx.Review), test::ReadFixture(expected + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Option, OrdersRun, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Preserve" : "Without");
                         });

} // namespace
} // namespace zv
