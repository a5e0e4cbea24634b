/*
 * Turns finished pair results into running totals, the text printed at the end, and the JSON
 * pieces of the report. MigrationSummary::Add folds one result at a time into the totals; Text and
 * SummaryJson only read them, so they are complete only after the last Add. PairJson needs no
 * totals and works from a single result, which lets it run on a worker's thread, while Add takes
 * no lock and relies on its caller to serialise calls. Text from results passes through TextToUtf8
 * on its way into the JSON.
 */
#include "migrate/migrate_report.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text_encoding.h"
#include "state/finding_kinds.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include <initializer_list>

namespace zv {

namespace {

// Replaces each "%d" in turn: "%d of %d" with {3, 12} becomes "3 of %d", then "3 of 12". Surplus
// numbers are dropped, and surplus placeholders stay in the text.
std::string FillNumbers(std::string text, std::initializer_list<long long> numbers) {
    std::size_t at = 0;
    for (long long n : numbers) {
        at = text.find("%d", at);
        if (at == std::string::npos)
            break;
        const std::string digits = std::to_string(n);
        text.replace(at, 2, digits);
        // Resumes after the inserted digits, so text already filled in is not searched again.
        at += digits.size();
    }
    return text;
}

} // namespace

void MigrationSummary::Add(const PairResult& result) {
    switch (result.State) {
    case PairResult::Status::Converted:
        ++Converted;
        break;
    case PairResult::Status::Skipped:
        // The message is the key, so skips count together only when their messages match exactly;
        // a new reason starts from zero.
        ++Skipped[result.Message];
        break;
    case PairResult::Status::Failed:
        ++Failed;
        Failures.push_back(result.Relative + ": " + result.Message);
        break;
    }
    // Findings count whatever the pair's state, failed and skipped ones included.
    for (const auto& f : result.Findings)
        ++(f.Level == Finding::Severity::Warning ? Warnings : Notes);
}

int MigrationSummary::SkippedCount() const {
    int n = 0;
    for (const auto& [reason, count] : Skipped)
        n += count;
    return n;
}

std::string MigrationSummary::Text() const {
    // The numbers fill the message by position, so their order here must match its placeholders.
    std::string out =
        FillNumbers(msg::SummaryCounts, {Converted, SkippedCount(), Failed, Warnings, Notes}) +
        "\n";
    // Reasons come out in the map's sorted order, failures in the order they were added.
    for (const auto& [reason, count] : Skipped)
        out += FormatMessage(msg::SummarySkipped, reason, count) + "\n";
    for (const auto& failure : Failures)
        out += FormatMessage(msg::SummaryFailed, failure) + "\n";
    return out;
}

namespace {

std::string Severity(Finding::Severity level) {
    return level == Finding::Severity::Warning ? "warning" : "note";
}

// A path with the system's separators, so that a report on Windows does not
// mix the two; "relative" keys keep "/".
std::string ReportPath(const std::string& path) {
    // Replacing single bytes after decoding is sound, since UTF-8 uses no byte below 0x80 inside a
    // multi-byte character.
    std::string text = TextToUtf8(path);
#ifdef _WIN32
    std::replace(text.begin(), text.end(), '/', '\\');
#endif
    return text;
}

} // namespace

std::string PairJson(const PairResult& result) {
    nlohmann::json findings = nlohmann::json::array();
    // Counted by the same rule as MigrationSummary::Add, so the pairs' counts add up to the
    // summary's totals.
    int warnings = 0, notes = 0;
    for (const auto& f : result.Findings) {
        ++(f.Level == Finding::Severity::Warning ? warnings : notes);
        findings.push_back({{"file", ReportPath(f.File)},
                            {"line", f.Line},
                            {"component", TextToUtf8(f.Component)},
                            {"class", TextToUtf8(f.Class)},
                            {"severity", Severity(f.Level)},
                            {"kind", KindOf(f.Message).Id},
                            {"text", TextToUtf8(f.Message)}});
    }
    // The result's one message goes under "reason" for a skipped pair and under "message"
    // otherwise; the other key stays, with an empty string.
    const bool skipped = result.State == PairResult::Status::Skipped;
    nlohmann::json pair = {{"relative", TextToUtf8(result.Relative)},
                           {"source_unit", ReportPath(result.SourceUnit)},
                           {"source_form", ReportPath(result.SourceForm)},
                           {"destination_unit", ReportPath(result.DestUnit)},
                           {"destination_form", ReportPath(result.DestForm)},
                           {"status", StatusName(result.State)},
                           {"reason", skipped ? TextToUtf8(result.Message) : std::string()},
                           {"message", skipped ? std::string() : TextToUtf8(result.Message)},
                           {"counts", {{"warnings", warnings}, {"notes", notes}}},
                           {"findings", std::move(findings)}};
    // Indent -1 keeps the object on one line; the replace handler substitutes invalid UTF-8, where
    // the default would throw and lose the pair's entry.
    return pair.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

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
    // The same limit as OrderedOutput::Finish passes for the printed list.
    for (const auto& r : kinds.MostWarnings(MostWarningsListed))
        most.push_back({{"relative", TextToUtf8(r.Report)}, {"warnings", r.Warnings}});
    nlohmann::json json = {{"converted", summary.Converted},
                           {"skipped", summary.SkippedCount()},
                           {"failed", summary.Failed},
                           {"warnings", summary.Warnings},
                           {"notes", summary.Notes},
                           {"not_started", notStarted},
                           {"skipped_by_reason", std::move(reasons)},
                           {"kinds", std::move(byKind)},
                           {"most_warnings", std::move(most)}};
    // Finish pastes this object in after the "summary" key, so it must stay a complete JSON value.
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace zv
