// --preserve on a whole run: a report pair with a case of every rule, with
// and without the option, compared byte for byte with the expected form,
// unit and review list.
#include "core/run.h"
#include "state/quiet_window.h"
#include "support/printed_review.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

struct PreserveRun : testing::TestWithParam<bool> {
    test::TempDir dir;
    QuietWindow win;
    ConversionContext ctx;
};

TEST_P(PreserveRun, ConvertsTheLedger) {
    const bool preserve = GetParam();
    const std::string expected =
        preserve ? "preserve/LedgerZV3.expected" : "preserve/Ledger.expected";
    dir.Write("Ledger.dfm", test::ReadFixture("preserve/Ledger.dfm"));
    dir.Write("Ledger.pas", test::ReadFixture("preserve/Ledger.pas"));
    win.Source = dir.File("Ledger.pas");
    win.Dest = dir.File("LedgerZV3.pas");
    ctx.Preserve = preserve;
    ASSERT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
    EXPECT_EQ(dir.Read("LedgerZV3.dfm"), test::ReadFixture(expected + ".dfm"));
    EXPECT_EQ(dir.Read("LedgerZV3.pas"), test::ReadFixture(expected + ".pas"));
    EXPECT_EQ(test::PrintedReview(ctx.Review), test::ReadFixture(expected + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Option, PreserveRun, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Preserve" : "Without");
                         });

} // namespace
} // namespace zv
