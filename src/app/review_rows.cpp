#include "app/review_rows.h"

#include "base/paths.h"

#include <string>

namespace zv {

std::vector<ReviewRow> ReviewRows(const ReviewList& review) {
    std::vector<ReviewRow> rows;
    rows.reserve(review.Findings().size());
    for (const Finding& f : review.Findings())
        rows.push_back(
            {ExtractFileName(f.File), std::to_string(f.Line),
             (f.Level == Finding::Severity::Warning ? "Warning: " : "Note: ") + f.Message, f.File,
             f.Line});
    return rows;
}

} // namespace zv
