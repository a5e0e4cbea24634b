// A whole run on a report pair with what Zorvane 3 would not take as the
// passes used to leave it: two reports, both library versions in the uses
// clauses, every band type, calculations and groups with and without a
// field of their own, a group's place on the form, paper sizes old and new,
// labels outside the bands, a property the source carried that the rules
// write only elsewhere. With and without --preserve, byte for byte.
#include "support/fixture_run.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

struct OrdersRun : testing::TestWithParam<bool> {};

TEST_P(OrdersRun, ConvertsTheOrdersReport) {
    const bool preserve = GetParam();
    const std::string expected =
        preserve ? "orders/OrdersZV3.preserve.expected" : "orders/OrdersZV3.expected";
    const test::FixtureRun run = test::RunFixturePair("orders", "Orders", preserve);
    ASSERT_EQ(run.Outcome, RunOutcome::Converted);
    EXPECT_EQ(run.Dfm, test::ReadFixture(expected + ".dfm"));
    EXPECT_EQ(run.Pas, test::ReadFixture(expected + ".pas"));
    EXPECT_EQ(run.Review, test::ReadFixture(expected + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Option, OrdersRun, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Preserve" : "Without");
                         });

} // namespace
} // namespace zv
