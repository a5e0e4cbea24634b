/*
 * Gives a pair's state its name and turns a result into a failed one.
 */
#include "migrate/pair_result.h"

namespace zv {

const char* StatusName(PairResult::Status status) {
    switch (status) {
    case PairResult::Status::Converted:
        return "converted";
    case PairResult::Status::Skipped:
        return "skipped";
    case PairResult::Status::Failed:
        return "failed";
    }
    return "";
}

void MarkFailed(PairResult& result, std::string message) {
    result.State = PairResult::Status::Failed;
    result.Message = std::move(message);
    // A commit can fail after the conversion filled these in, so they are emptied here.
    result.DestUnit.clear();
    result.DestForm.clear();
    result.Findings.clear();
    result.SourceTexts.clear();
    result.Diff.clear();
}

} // namespace zv
