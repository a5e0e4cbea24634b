// The review list of a whole run: a small report pair with something of
// every common kind to look at, compared line by line with what the command
// line prints.
#include "core/run.h"
#include "form/form_stream.h"
#include "state/quiet_window.h"
#include "support/printed_review.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

struct ReviewRun : ::testing::Test {
    test::TempDir dir;
    QuietWindow win;
    ConversionContext ctx;

    void SetUp() override {
        win.Source = dir.File("Review.pas");
        win.Dest = dir.File("ReviewZV3.pas");
    }
    void Convert(const std::string& form, const std::string& unit) {
        dir.Write("Review.dfm", form);
        dir.Write("Review.pas", unit);
        ASSERT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
    }
};

TEST_F(ReviewRun, ListsWhatToCheckByHand) {
    Convert(test::ReadFixture("review/Review.dfm"), test::ReadFixture("review/Review.pas"));
    EXPECT_EQ(test::PrintedReview(ctx.Review), test::ReadFixture("review/Review.expected.txt"));
    EXPECT_EQ(ctx.Review.Findings().front().File, dir.File("Review.dfm"));
    EXPECT_EQ(ctx.Review.Findings().back().File, dir.File("Review.pas"));
}

TEST_F(ReviewRun, BinaryFormLinesAreThoseOfTheDerivedText) {
    const std::string text = test::ReadFixture("review/Review.dfm");
    const std::string binary = ObjectTextToResource(text);
    Convert(binary, test::ReadFixture("review/Review.pas"));
    const std::string fromBinary = test::PrintedReview(ctx.Review);
    // The derived text names every line the same way as the text it came
    // from, so the list is the same.
    ASSERT_EQ(ObjectResourceToText(binary), text);
    EXPECT_EQ(fromBinary, test::ReadFixture("review/Review.expected.txt"));
}

TEST_F(ReviewRun, EachRunStartsAFreshList) {
    Convert(test::ReadFixture("review/Review.dfm"), test::ReadFixture("review/Review.pas"));
    ASSERT_FALSE(ctx.Review.Findings().empty());
    Convert("object F: TForm1\r\n  object R: TZorvane\r\n  end\r\nend\r\n",
            "unit Review;\r\ninterface\r\nuses Zorvan;\r\nimplementation\r\nend.\r\n");
    EXPECT_EQ(test::PrintedReview(ctx.Review), "");
}

} // namespace
} // namespace zv
