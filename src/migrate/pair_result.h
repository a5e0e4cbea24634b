#pragma once

#include "state/review.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// What is kept of one pair once it is converted and its conversion freed.
struct PairResult {
    enum class Status { Converted, Skipped, Failed };

    std::string Relative;
    std::string SourceUnit;
    std::string SourceForm;
    std::string DestUnit; // empty when nothing is (or would be) written
    std::string DestForm;
    Status State = Status::Skipped;
    std::string Message; // skip reason or failure text
    std::vector<Finding> Findings;
    // For each finding, the text of its line without its indentation; empty
    // where there is none.
    std::vector<std::string> SourceTexts;
    std::string Diff; // with --dry-run --diff
    // How often each rule of the run's rules file applied to the pair.
    std::vector<std::uint32_t> RuleHits;
};

const char* StatusName(PairResult::Status status);

// A pair that failed: its message, and nothing written or found.
void MarkFailed(PairResult& result, std::string message);

} // namespace zv
