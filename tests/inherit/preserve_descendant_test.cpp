// --preserve on a descendant form: handlers of inherited bands are measured
// against the ancestor's unit as the ancestor's own conversion measures
// them, so the descendant states only its own changes; its unit's headings
// are rewritten where its kept handlers live.
#include "core/run.h"
#include "state/quiet_window.h"
#include "support/printed_review.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

TEST(PreserveDescendant, KeepsHandlersWhereTheyLive) {
    test::TempDir dir;
    for (const char* file : {"Base.dfm", "Base.pas", "Child.dfm", "Child.pas"})
        dir.Write(file, test::ReadFixture(std::string("preserve/") + file));
    for (const std::string name : {"Base", "Child"}) {
        SCOPED_TRACE(name);
        QuietWindow win;
        win.Source = dir.File(name);
        win.Dest = dir.File(name + "ZV3");
        ConversionContext ctx;
        ctx.Preserve = true;
        ASSERT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
        const std::string expected = "preserve/" + name + "ZV3.expected";
        EXPECT_EQ(dir.Read(name + "ZV3.dfm"), test::ReadFixture(expected + ".dfm"));
        EXPECT_EQ(dir.Read(name + "ZV3.pas"), test::ReadFixture(expected + ".pas"));
        EXPECT_EQ(test::PrintedReview(ctx.Review, "kept"), test::ReadFixture(expected + ".txt"));
    }
}

} // namespace
} // namespace zv
