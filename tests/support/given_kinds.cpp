/*
 * Lists, one per line, the findings whose kind is unset or is not the very object KindOf returns
 * for their message, compared by address.
 */
#include "support/given_kinds.h"

#include "state/finding_kinds.h"

namespace zv::test {

std::string WithoutTheirKind(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings)
        if (!f.Kind || f.Kind != &KindOf(f.Message))
            out += std::string(f.Kind ? f.Kind->Id : "no kind") + ": " + f.Message + "\n";
    return out;
}

std::string WithoutTheirKind(const ReviewList& review) {
    std::vector<Finding> findings;
    // Taken by value, so the move empties just the loop's own copy.
    for (Finding f : review.Findings())
        findings.push_back(std::move(f));
    return WithoutTheirKind(findings);
}

} // namespace zv::test
