#include "migrate/migrate_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zv {

TEST(MigrateReport, FindingsAreCountedAndSerialised) {
    PairResult r;
    r.Relative = "a/Rep.dfm";
    r.SourceUnit = "src/a/Rep.pas";
    r.SourceForm = "src/a/Rep.dfm";
    r.DestUnit = "out/a/Rep.pas";
    r.DestForm = "out/a/Rep.dfm";
    r.State = PairResult::Status::Converted;
    r.Findings = {{Finding::Severity::Warning, "src/a/Rep.dfm", 12, "Detail", "TZVBand",
                   "BeforePrint = DetailBeforePrint dropped"},
                  {Finding::Severity::Note, "src/a/Rep.pas", 3, "", "", "uses \xE9t\xE9"}};

    const auto json = nlohmann::json::parse(PairJson(r));
    EXPECT_EQ(json["status"], "converted");
    EXPECT_EQ(json["destination unit"], "out/a/Rep.pas");
    ASSERT_EQ(json["findings"].size(), 2u);
    EXPECT_EQ(json["findings"][0]["level"], "warning");
    EXPECT_EQ(json["findings"][0]["line"], 12);
    EXPECT_EQ(json["findings"][0]["component"], "Detail");
    EXPECT_EQ(json["findings"][0]["class"], "TZVBand");
    EXPECT_EQ(json["findings"][0]["message"], "BeforePrint = DetailBeforePrint dropped");
    EXPECT_EQ(json["findings"][1]["level"], "note");
    // Latin-1 text from a unit is not UTF-8: replaced, the report stays valid.
    EXPECT_EQ(json["findings"][1]["message"], "uses \xEF\xBF\xBDt\xEF\xBF\xBD");

    MigrationSummary summary;
    summary.Add(r);
    PairResult failed;
    failed.Relative = "b/Bad.dfm";
    failed.State = PairResult::Status::Failed;
    failed.Message = "Invalid stream format";
    summary.Add(failed);
    PairResult skipped;
    skipped.Message = "unit missing";
    summary.Add(skipped);
    EXPECT_EQ(summary.Text(), "1 converted, 1 skipped, 1 failed, 1 warnings, 1 notes\n"
                              "  skipped (unit missing): 1\n"
                              "  failed: b/Bad.dfm: Invalid stream format\n");
    const auto s = nlohmann::json::parse(SummaryJson(summary));
    EXPECT_EQ(s["warnings"], 1);
    EXPECT_EQ(s["notes"], 1);
    EXPECT_EQ(s["skipped"]["unit missing"], 1);
}

} // namespace zv
