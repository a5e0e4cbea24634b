#include "migrate/migrate_report.h"

#include "base/errors.h"
#include "base/messages.h"

#include <nlohmann/json.hpp>

#include <initializer_list>

namespace zv {

namespace {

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

int MigrationSummary::SkippedCount() const {
    int n = 0;
    for (const auto& [reason, count] : Skipped)
        n += count;
    return n;
}

std::string MigrationSummary::Text() const {
    std::string out =
        FillNumbers(msg::SummaryCounts, {Converted, SkippedCount(), Failed, Warnings, Notes}) +
        "\n";
    for (const auto& [reason, count] : Skipped)
        out += FormatMessage(msg::SummarySkipped, reason, count) + "\n";
    for (const auto& failure : Failures)
        out += FormatMessage(msg::SummaryFailed, failure) + "\n";
    return out;
}

std::string PairJson(const PairResult& result) {
    nlohmann::json findings = nlohmann::json::array();
    for (const auto& f : result.Findings)
        findings.push_back({{"level", f.Level == Finding::Severity::Warning ? "warning" : "note"},
                            {"file", f.File},
                            {"line", f.Line},
                            {"component", f.Component},
                            {"class", f.Class},
                            {"message", f.Message}});
    nlohmann::json pair = {
        {"relative", result.Relative},         {"source unit", result.SourceUnit},
        {"source form", result.SourceForm},    {"destination unit", result.DestUnit},
        {"destination form", result.DestForm}, {"status", StatusName(result.State)},
        {"message", result.Message},           {"findings", std::move(findings)}};
    // A path or text that is not UTF-8 gets replacement characters rather
    // than failing the whole report.
    return pair.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string SummaryJson(const MigrationSummary& summary) {
    nlohmann::json json = {{"converted", summary.Converted},
                           {"skipped", summary.Skipped},
                           {"failed", summary.Failed},
                           {"warnings", summary.Warnings},
                           {"notes", summary.Notes}};
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace zv
