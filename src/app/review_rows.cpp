/*
 * Turns findings into list rows one for one and in the same order, so a row's index is also its
 * finding's index, which ReviewTable relies on.
 */
#include "app/review_rows.h"

#include "base/paths.h"

#include <string>

namespace zv {

std::vector<ReviewRow> ReviewRows(const std::vector<Finding>& findings) {
    std::vector<ReviewRow> rows;
    rows.reserve(findings.size());
    for (const Finding& f : findings)
        rows.push_back(
            {ExtractFileName(f.File), std::to_string(f.Line),
             (f.Level == Finding::Severity::Warning ? "Warning: " : "Note: ") + f.Message, f.File,
             f.Line, f.Level == Finding::Severity::Warning});
    return rows;
}

} // namespace zv
