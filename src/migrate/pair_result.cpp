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

} // namespace zv
