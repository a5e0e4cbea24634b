/*
 * Turns pair results into the counts and lines of the closing summary and into the members of the
 * JSON report. Pairs are written straight into a string by the small Append helpers; PairJson runs
 * on the workers' threads, so it works from its arguments alone. The rules and summary members,
 * made once at the end, go through nlohmann::json instead. MigrationSummary grows as pairs are
 * retired and is complete only after the last one. OrderedOutput in migration.cpp adds the outer
 * braces, the member names and the commas between pairs.
 */
#include "migrate/migrate_report.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text_encoding.h"
#include "migrate/json_string.h"
#include "state/finding_kinds.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#include <initializer_list>

namespace zv {

namespace {

// Puts the numbers into successive "%d" marks from left to right: "%d of %d" with 3 and 12 gives
// "3 of 12". Numbers without a mark are dropped, and marks without a number stay in the text.
std::string FillNumbers(std::string text, std::initializer_list<long long> numbers) {
    std::size_t at = 0;
    for (long long n : numbers) {
        at = text.find("%d", at);
        if (at == std::string::npos)
            break;
        const std::string digits = std::to_string(n);
        text.replace(at, 2, digits);
        at += digits.size();
    }
    return text;
}

} // namespace

// For a skipped pair the message is the reason and serves as the map's key, so equal reasons are
// counted together. Findings are counted whatever the pair's status, and a level other than
// Warning counts as a note.
void MigrationSummary::Add(const PairResult& result) {
    switch (result.State) {
    case PairResult::Status::Converted:
        ++Converted;
        break;
    case PairResult::Status::Skipped:
        ++Skipped[result.Message];
        break;
    case PairResult::Status::Failed:
        ++Failed;
        Failures.push_back(result.Relative + ": " + result.Message);
        break;
    }
    for (const auto& f : result.Findings)
        ++(f.Level == Finding::Severity::Warning ? Warnings : Notes);
}

// Only exactly one takes the singular; zero would read as plural.
std::string NotStartedText(std::size_t notStarted) {
    return FormatMessage(msg::Interrupted,
                         std::to_string(notStarted) + " " +
                             (notStarted == 1 ? msg::PairNotStarted : msg::PairsNotStarted));
}

int MigrationSummary::SkippedCount() const {
    int n = 0;
    for (const auto& [reason, count] : Skipped)
        n += count;
    return n;
}

std::string MigrationSummary::Text() const {
    // The order of the numbers must match the order of the "%d" marks in the message. Below, the
    // reasons come out sorted, as the map holds them, and the failures in the order they were
    // added.
    std::string out =
        FillMessage(FillNumbers(msg::SummaryCounts, {Converted, SkippedCount(), Failed}),
                    {CountOf(Warnings, "warning", "warnings"), CountOf(Notes, "note", "notes")}) +
        "\n";
    for (const auto& [reason, count] : Skipped)
        out += FormatMessage(msg::SummarySkipped, reason, count) + "\n";
    for (const auto& failure : Failures)
        out += FormatMessage(msg::SummaryFailed, failure) + "\n";
    return out;
}

namespace {

const char* Severity(Finding::Severity level) {
    return level == Finding::Severity::Warning ? "warning" : "note";
}

#ifdef _WIN32
// A path with the system's separators, so that a report on Windows does not
// mix the two; "relative" keys keep "/".
std::string ReportPath(const std::string& path) {
    std::string text = TextToUtf8(path);
    // Done after the conversion to UTF-8, where a "/" byte is never part of a longer character.
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}
#endif

// "key": with a comma before all but the first member.
void AppendKey(std::string& out, const char* key, bool first) {
    out += first ? "\"" : ",\"";
    // The key is not escaped, so it must hold no quote, backslash or control character.
    out += key;
    out += "\":";
}

void AppendMember(std::string& out, const char* key, std::string_view value, bool first = false) {
    AppendKey(out, key, first);
    AppendJsonString(out, value, JsonEscapes::Report);
}

void AppendNumber(std::string& out, const char* key, long long value, bool first = false) {
    AppendKey(out, key, first);
    // The longest value, the smallest 64-bit number, takes 20 characters with its sign. to_chars
    // writes no terminating zero, so the end comes from its ptr.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

} // namespace

std::string PairJson(const PairResult& result) {
    return PairJson(result, KindsOf(result.Findings));
}

namespace {

void AppendText(std::string& out, const char* key, std::string_view bytes, bool first = false) {
    AppendKey(out, key, first);
    AppendJsonText(out, bytes, JsonEscapes::Report);
}

// ReportPath already gives UTF-8, so on Windows the value needs no encoding check; elsewhere the
// path's own bytes go through AppendText, which makes one.
void AppendPath(std::string& out, const char* key, const std::string& path) {
#ifdef _WIN32
    AppendMember(out, key, ReportPath(path));
#else
    AppendText(out, key, path);
#endif
}

} // namespace

// Written member by member rather than built as a document and dumped, as
// each pair of a long run is: the same bytes, keys in the library's sorted
// order, at a fraction of the allocations.
std::string PairJson(const PairResult& result, const std::vector<const FindingKind*>& kinds) {
    // kinds must run parallel to the findings: kinds[i] is read below without a check of its size.
    int warnings = 0, notes = 0;
    for (const Finding& f : result.Findings)
        ++(f.Level == Finding::Severity::Warning ? warnings : notes);
    const bool skipped = result.State == PairResult::Status::Skipped;
    std::string pair;
    // An estimate to save reallocations, not a limit: three findings reserve 1456 bytes, and
    // longer texts simply make the string grow.
    pair.reserve(256 + 400 * result.Findings.size());
    pair += "{\"counts\":{";
    // The flag for no comma belongs to the member that opens the object; a new key sorting ahead
    // of it has to take the flag over.
    AppendNumber(pair, "notes", notes, true);
    AppendNumber(pair, "warnings", warnings);
    pair += '}';
    AppendPath(pair, "destination_form", result.DestForm);
    AppendPath(pair, "destination_unit", result.DestUnit);
    AppendKey(pair, "findings", false);
    pair += '[';
    // A pair's findings are about a file or two: each one's member is made once.
    const std::string* file = nullptr;
    std::string fileJson;
    for (std::size_t i = 0; i < result.Findings.size(); ++i) {
        const Finding& f = result.Findings[i];
        pair += i > 0 ? ",{" : "{";
        AppendText(pair, "class", f.Class, true);
        AppendText(pair, "component", f.Component);
        // Only neighbouring findings share the text: files A, A, B, A build it three times. The
        // pointer stays good because the result is not changed here. The kept text begins with its
        // comma, which holds as long as "file" is not an object's first key.
        if (!file || *file != f.File) {
            file = &f.File;
            fileJson.clear();
            AppendPath(fileJson, "file", f.File);
        }
        pair += fileJson;
        AppendMember(pair, "kind", kinds[i]->Id);
        AppendNumber(pair, "line", f.Line);
        AppendMember(pair, "severity", Severity(f.Level));
        // There may be fewer source texts than findings; those beyond the end get an empty string,
        // so the key is present in each finding.
        AppendText(pair, "source_text",
                   i < result.SourceTexts.size() ? std::string_view(result.SourceTexts[i])
                                                 : std::string_view());
        AppendText(pair, "text", f.Message);
        pair += '}';
    }
    pair += ']';
    // The one message goes under "reason" for a skipped pair and under "message" for the others;
    // the key not used is written empty rather than left out.
    AppendText(pair, "message", skipped ? std::string_view() : std::string_view(result.Message));
    AppendText(pair, "reason", skipped ? std::string_view(result.Message) : std::string_view());
    AppendText(pair, "relative", result.Relative);
    AppendPath(pair, "source_form", result.SourceForm);
    AppendPath(pair, "source_unit", result.SourceUnit);
    // The same name is printed in the progress lines of migration.cpp, so changing it changes
    // both.
    AppendMember(pair, "status", StatusName(result.State));
    pair += '}';
    return pair;
}

std::string RulesJson(const RuleSet& rules, const RuleHits& hits,
                      const std::vector<Finding>& findings) {
    // Made as an array from the start: a default json value is null, and an empty list would then
    // be written as null instead of [].
    nlohmann::json applied = nlohmann::json::array();
    // hits runs parallel to the rules by position but may be shorter; a rule beyond its end is
    // reported as applied 0 times.
    for (std::size_t i = 0; i < rules.Rules.size(); ++i)
        applied.push_back({{"rule", TextToUtf8(rules.Rules[i].Label())},
                           {"line", rules.Rules[i].Line},
                           {"applied", i < hits.size() ? hits[i] : 0}});
    nlohmann::json found = nlohmann::json::array();
    for (const Finding& f : findings)
        found.push_back({{"line", f.Line},
                         {"severity", Severity(f.Level)},
                         {"kind", KindOf(f).Id},
                         {"message", TextToUtf8(f.Message)}});
    nlohmann::json json = {{"file", TextToUtf8(rules.Path)},
                           {"sha256", rules.Sha256},
                           {"rules", std::move(applied)},
                           {"findings", std::move(found)}};
    // Indented by two, with non-ASCII characters written as they are. The replace handler puts
    // U+FFFD for invalid UTF-8, where the default would throw and cost the run its report.
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The totals come from summary and the breakdown by kind from kinds, so both must have been given
// the same pairs for the figures to agree.
std::string SummaryJson(const MigrationSummary& summary, const ReviewSummary& kinds,
                        std::size_t notStarted) {
    nlohmann::json reasons = nlohmann::json::array();
    for (const auto& [reason, count] : summary.Skipped)
        reasons.push_back({{"reason", TextToUtf8(reason)}, {"count", count}});
    nlohmann::json byKind = nlohmann::json::array();
    for (const auto& k : kinds.Kinds()) {
        nlohmann::json subjects = nlohmann::json::array();
        for (const auto& [name, count] : ReviewSummary::TopSubjects(k))
            subjects.push_back({{"name", TextToUtf8(name)}, {"count", count}});
        byKind.push_back({{"kind", k.Kind->Id},
                          {"severity", Severity(k.Level)},
                          {"label", k.Kind->Label()},
                          {"findings", k.Findings},
                          {"reports", k.Reports},
                          {"subjects", std::move(subjects)}});
    }
    nlohmann::json most = nlohmann::json::array();
    // The same limit is passed for the printed list, so the two name equally many reports.
    for (const auto& r : kinds.MostWarnings(MostWarningsListed))
        most.push_back({{"relative", TextToUtf8(r.Report)}, {"warnings", r.Warnings}});
    // The "skipped" total is summed from the same map as "skipped_by_reason", so the counts listed
    // there add up to it.
    nlohmann::json json = {{"converted", summary.Converted},
                           {"skipped", summary.SkippedCount()},
                           {"failed", summary.Failed},
                           {"warnings", summary.Warnings},
                           {"notes", summary.Notes},
                           {"not_started", notStarted},
                           {"skipped_by_reason", std::move(reasons)},
                           {"kinds", std::move(byKind)},
                           {"most_warnings", std::move(most)}};
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace zv
