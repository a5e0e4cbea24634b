/*
 * Checks the JSON written for one pair and for a whole run, and the plain summary text. One
 * converted, one failed and one skipped result are added to the summary, while the findings go to
 * a separate ReviewSummary that supplies the kinds. The JSON is parsed again and compared by
 * value, so spacing and key order do not matter.
 */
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
                   "Detail (TZVBand): the BeforePrint event handler DetailBeforePrint was "
                   "removed; re-attach it by hand"},
                  {Finding::Severity::Note, "src/a/Rep.dfm", 3, "L\xE9", "TZVLabel",
                   "L\xE9 (TZVLabel): property Caption = 'D\xE9j\x80' was removed"}};

    // The parser throws on invalid UTF-8 as well as on broken JSON, so raw E9 or 80 bytes from the
    // second finding would already fail here.
    const auto json = nlohmann::json::parse(PairJson(r));
    EXPECT_EQ(json["status"], "converted");
    // Paths have the system's separators; the relative key keeps "/".
#ifdef _WIN32
    EXPECT_EQ(json["destination_unit"], "out\\a\\Rep.pas");
#else
    EXPECT_EQ(json["destination_unit"], "out/a/Rep.pas");
#endif
    EXPECT_EQ(json["relative"], "a/Rep.dfm");
    EXPECT_EQ(json["reason"], "");
    EXPECT_EQ(json["counts"], nlohmann::json::parse(R"({"warnings": 1, "notes": 1})"));
    ASSERT_EQ(json["findings"].size(), 2u);
    EXPECT_EQ(json["findings"][0]["severity"], "warning");
    // The finding is set up without a kind; the report works it out, and the same name serves as
    // the key in the summary.
    EXPECT_EQ(json["findings"][0]["kind"], "event_removed");
    EXPECT_EQ(json["findings"][0]["line"], 12);
    EXPECT_EQ(json["findings"][0]["component"], "Detail");
    EXPECT_EQ(json["findings"][0]["class"], "TZVBand");
    EXPECT_EQ(json["findings"][1]["severity"], "note");
    EXPECT_EQ(json["findings"][1]["kind"], "property_removed");
    // Text from a form is Windows-1252: decoded, so the report stays valid
    // UTF-8 and keeps every character.
    EXPECT_EQ(json["findings"][1]["component"], "L\xC3\xA9");
    EXPECT_EQ(json["findings"][1]["text"],
              "L\xC3\xA9 (TZVLabel): property Caption = 'D\xC3\xA9j\xE2\x82\xAC' was removed");

    MigrationSummary summary;
    summary.Add(r);
    PairResult failed;
    failed.Relative = "b/Bad.dfm";
    failed.State = PairResult::Status::Failed;
    failed.Message = "Invalid stream format";
    summary.Add(failed);
    // The state stays at its default, which counts as skipped. The path can stay empty because
    // skipped pairs are grouped by reason, whereas a failed one is listed with its path and
    // message.
    PairResult skipped;
    skipped.Message = "unit missing";
    summary.Add(skipped);
    EXPECT_EQ(summary.Text(), "1 converted, 1 skipped, 1 failed, 1 warnings, 1 notes\n"
                              "  skipped (unit missing): 1\n"
                              "  failed: b/Bad.dfm: Invalid stream format\n");
    ReviewSummary kinds;
    kinds.Add(r.Relative, r.Findings);
    // The 2 is the number of pairs not started, handed in from outside because the summary knows
    // only the results added to it.
    const auto s = nlohmann::json::parse(SummaryJson(summary, kinds, 2));
    EXPECT_EQ(s["warnings"], 1);
    EXPECT_EQ(s["notes"], 1);
    EXPECT_EQ(s["not_started"], 2);
    EXPECT_EQ(s["skipped"], 1);
    EXPECT_EQ(s["skipped_by_reason"],
              nlohmann::json::parse(R"([{"reason": "unit missing", "count": 1}])"));
    EXPECT_EQ(s["kinds"][0]["kind"], "event_removed");
    // One event named: nothing to rank.
    EXPECT_EQ(s["kinds"][0]["subjects"], nlohmann::json::array());
    // Adds two more warnings of the same kind but for another event. Only the review gets them;
    // the summary's own totals stay as they were.
    kinds.Add("c/Other.dfm",
              {{Finding::Severity::Warning, "c/Other.dfm", 4, "H", "TZVBand",
                "H (TZVBand): the AfterPrint event handler HAfterPrint was removed; re-attach it "
                "by hand"},
               {Finding::Severity::Warning, "c/Other.dfm", 9, "F", "TZVBand",
                "F (TZVBand): the AfterPrint event handler FAfterPrint was removed; re-attach it "
                "by hand"}});
    // With two events named, subjects is filled and the higher count leads: AfterPrint with 2
    // comes before BeforePrint with 1, although BeforePrint was added first.
    EXPECT_EQ(nlohmann::json::parse(SummaryJson(summary, kinds, 0))["kinds"][0]["subjects"],
              nlohmann::json::parse(R"([{"name": "AfterPrint", "count": 2},
                                        {"name": "BeforePrint", "count": 1}])"));
    // This still reads the JSON made before c/Other.dfm was added, so a/Rep.dfm is the one entry.
    EXPECT_EQ(s["most_warnings"],
              nlohmann::json::parse(R"([{"relative": "a/Rep.dfm", "warnings": 1}])"));
}

} // namespace zv
