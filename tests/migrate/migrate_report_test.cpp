/*
 * Checks the JSON and text reports of a migration. DocumentJson builds a pair's expected JSON as a
 * library document, and PairJson must give the same bytes for a table of awkward pairs. A second
 * test then reads single fields back from PairJson and feeds the same pair, with a failed and a
 * skipped one, through MigrationSummary and ReviewSummary to check the totals, the grouping by
 * reason and the ranking inside a kind.
 */
#include "migrate/migrate_report.h"

#include "base/text_encoding.h"
#include "state/finding_kinds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace zv {

namespace {

// The pair as a JSON document dumped whole by the library: what the report
// has always held, byte for byte.
std::string DocumentJson(const PairResult& r) {
    auto path = [](const std::string& p) {
        std::string text = TextToUtf8(p);
#ifdef _WIN32
        // Replacing byte by byte after decoding is sound, because in UTF-8 the byte of "/" never
        // occurs inside a longer character.
        std::replace(text.begin(), text.end(), '/', '\\');
#endif
        return text;
    };
    nlohmann::json findings = nlohmann::json::array();
    int warnings = 0, notes = 0;
    for (std::size_t i = 0; i < r.Findings.size(); ++i) {
        const Finding& f = r.Findings[i];
        const bool warning = f.Level == Finding::Severity::Warning;
        // Both branches are variables, so the increment lands on the counter that the condition
        // picks.
        ++(warning ? warnings : notes);
        // SourceTexts may be shorter than Findings; a finding beyond its end gets an empty
        // source_text, not a missing key.
        findings.push_back({{"file", path(f.File)},
                            {"line", f.Line},
                            {"component", TextToUtf8(f.Component)},
                            {"class", TextToUtf8(f.Class)},
                            {"severity", warning ? "warning" : "note"},
                            {"kind", KindOf(f.Message).Id},
                            {"text", TextToUtf8(f.Message)},
                            {"source_text", i < r.SourceTexts.size() ? TextToUtf8(r.SourceTexts[i])
                                                                     : std::string()}});
    }
    // A pair has one Message. It goes to "reason" for a skipped pair and to "message" for the
    // others, and the other key stays as an empty string.
    const bool skipped = r.State == PairResult::Status::Skipped;
    const nlohmann::json pair = {{"relative", TextToUtf8(r.Relative)},
                                 {"source_unit", path(r.SourceUnit)},
                                 {"source_form", path(r.SourceForm)},
                                 {"destination_unit", path(r.DestUnit)},
                                 {"destination_form", path(r.DestForm)},
                                 {"status", StatusName(r.State)},
                                 {"reason", skipped ? TextToUtf8(r.Message) : std::string()},
                                 {"message", skipped ? std::string() : TextToUtf8(r.Message)},
                                 {"counts", {{"warnings", warnings}, {"notes", notes}}},
                                 {"findings", std::move(findings)}};
    // -1 means no indentation or line breaks, and false keeps characters outside ASCII unescaped.
    // The replace handler puts U+FFFD for invalid UTF-8, where the default handler would throw.
    return pair.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

TEST(MigrateReport, EachPairIsWrittenAsTheLibraryWouldDumpIt) {
    // E9 80 81 alone would be a valid UTF-8 character, but 9D and FF cannot follow it, so the
    // string as a whole is not UTF-8. 9D also has no character in Windows-1252. The zero byte is
    // added as a std::string because a literal would end at it.
    const std::string awkward = std::string("quote \" back\\slash\ttab\r\n bell\x07 del\x7F ") +
                                "\xE9\x80\x81\x9D\xFF" + std::string(1, '\0') + " end";
    // Every byte, as form text (not UTF-8) and inside UTF-8 (a path).
    std::string bytes, utf8 = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 ";
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    for (int c = 0; c < 128; ++c)
        utf8 += static_cast<char>(c);
    // The five pairs are a converted one with ordinary and awkward findings, a skipped one, a
    // failed one, a converted one with nothing else set, and one carrying every byte.
    std::vector<PairResult> table(5);
    table[0].State = PairResult::Status::Converted;
    table[0].Relative = "a/Rep.dfm";
    table[0].SourceForm = "src/a/Rep.dfm";
    table[0].DestForm = "out/a/Rep.dfm";
    table[0].Findings = {
        {Finding::Severity::Warning, "src/a/Rep.dfm", 12, "Detail", "TZVBand",
         "Detail (TZVBand): the BeforePrint event handler DetailBeforePrint was removed; "
         "re-attach it by hand"},
        {Finding::Severity::Note, awkward, -1, awkward, awkward, awkward},
        {Finding::Severity::Note, "", 0, "", "", ""},
        {Finding::Severity::Note, "dir\\Rep.dfm", 7, "Q", "TZVLabel",
         "Q (TZVLabel): property Caption = 'say \"hi\"' was removed"}};
    table[0].SourceTexts = {"object Detail: TZVBand", awkward, "", "Caption = 'say \"hi\"'"};
    table[1].State = PairResult::Status::Skipped;
    table[1].Relative = "b/" + awkward + ".dfm";
    table[1].Message = awkward;
    table[2].State = PairResult::Status::Failed;
    table[2].Relative = "c/Bad.dfm";
    table[2].Message = "Invalid stream format";
    // All strings and lists are empty here: the keys must still be written, with an empty array
    // for the findings.
    table[3].State = PairResult::Status::Converted;
    table[4].State = PairResult::Status::Converted;
    table[4].SourceForm = utf8;
    // bytes and utf8 change places between the first two findings, so component, class and message
    // each see both kinds of text. The third finding has no source text, as only two are given.
    table[4].Findings = {{Finding::Severity::Warning, utf8, 1, bytes, utf8, bytes},
                         {Finding::Severity::Warning, utf8, 2, utf8, bytes, utf8},
                         {Finding::Severity::Note, "b" + utf8, 3, "", "", bytes}};
    table[4].SourceTexts = {bytes, utf8};
    for (const PairResult& r : table)
        EXPECT_EQ(PairJson(r), DocumentJson(r)) << r.Relative;
}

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

    // The parser rejects invalid UTF-8, so getting past this line already shows that the E9 and 80
    // bytes were decoded.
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

    // One pair of each status is added: the converted one brings 1 warning and 1 note, the other
    // two bring no findings.
    MigrationSummary summary;
    summary.Add(r);
    PairResult failed;
    failed.Relative = "b/Bad.dfm";
    failed.State = PairResult::Status::Failed;
    failed.Message = "Invalid stream format";
    summary.Add(failed);
    PairResult skipped;
    // State keeps its default, which the expected text counts as skipped.
    skipped.Message = "unit missing";
    summary.Add(skipped);
    // Skipped pairs are grouped by reason with a count, while a failed pair is listed by path with
    // its message.
    EXPECT_EQ(summary.Text(), "1 converted, 1 skipped, 1 failed, 1 warning, 1 note\n"
                              "  skipped (unit missing): 1\n"
                              "  failed: b/Bad.dfm: Invalid stream format\n");
    ReviewSummary kinds;
    kinds.Add(r.Relative, r.Findings);
    // The last argument comes back as not_started. The document s is a snapshot: findings added to
    // kinds later do not reach it.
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
    // Now the kind has three findings, AfterPrint twice and BeforePrint once. With two events
    // named, the subjects are listed and the one with count 2 comes first.
    kinds.Add("c/Other.dfm",
              {{Finding::Severity::Warning, "c/Other.dfm", 4, "H", "TZVBand",
                "H (TZVBand): the AfterPrint event handler HAfterPrint was removed; re-attach it "
                "by hand"},
               {Finding::Severity::Warning, "c/Other.dfm", 9, "F", "TZVBand",
                "F (TZVBand): the AfterPrint event handler FAfterPrint was removed; re-attach it "
                "by hand"}});
    EXPECT_EQ(nlohmann::json::parse(SummaryJson(summary, kinds, 0))["kinds"][0]["subjects"],
              nlohmann::json::parse(R"([{"name": "AfterPrint", "count": 2},
                                        {"name": "BeforePrint", "count": 1}])"));
    // Still the snapshot taken before c/Other.dfm was added, so a/Rep.dfm stands alone although
    // the other form has two warnings.
    EXPECT_EQ(s["most_warnings"],
              nlohmann::json::parse(R"([{"relative": "a/Rep.dfm", "warnings": 1}])"));
}

} // namespace zv
