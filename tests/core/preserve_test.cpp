// --preserve on a whole run: a report pair with a case of every rule, with
// and without the option, compared byte for byte with the expected form,
// unit and review list.
#include "support/fixture_run.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

struct PreserveRun : testing::TestWithParam<bool> {};

TEST_P(PreserveRun, ConvertsTheLedger) {
    const bool preserve = GetParam();
    const std::string expected =
        preserve ? "preserve/LedgerZV3.expected" : "preserve/Ledger.expected";
    const test::FixtureRun run = test::RunFixturePair("preserve", "Ledger", preserve);
    ASSERT_EQ(run.Outcome, RunOutcome::Converted);
    EXPECT_EQ(run.Dfm, test::ReadFixture(expected + ".dfm"));
    EXPECT_EQ(run.Pas, test::ReadFixture(expected + ".pas"));
    EXPECT_EQ(run.Review, test::ReadFixture(expected + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Option, PreserveRun, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Preserve" : "Without");
                         });

} // namespace
} // namespace zv
