/*
 * Checks the form of each pair found under the given paths, printing findings as it goes and
 * counting them in the result. Warnings about the rules come before the search for pairs, and
 * count in Warnings too.
 */
#include "migrate/tree_check.h"

#include "core/vocabulary_check.h"
#include "migrate/pair_discovery.h"
#include "rules/rules_file.h"

#include <exception>
#include <ostream>

namespace zv {

TreeCheckResult CheckTrees(const std::vector<std::string>& paths, std::ostream& out,
                           std::ostream& err, const RuleSet* rules) {
    TreeCheckResult result;
    if (rules)
        for (const Finding& finding : RuleTargetWarnings(*rules)) {
            out << FormatFinding(finding) << "\n";
            ++result.Warnings;
        }
    const Discovery found = DiscoverPairs(paths);
    for (const std::string& message : found.Messages)
        err << "zvconvert-cli: " << message << "\n";
    // Set before the loop, which only ever raises it, so a failed search is not forgotten when the
    // forms read well.
    result.Failed = found.Failed;
    for (const FormPair& pair : found.Pairs) {
        try {
            for (const Finding& finding : CheckFormFile(pair.DfmPath(), rules)) {
                out << FormatFinding(finding) << "\n";
                ++result.Warnings;
            }
            ++result.Forms;
        } catch (const std::exception& e) {
            // One unreadable form does not end the check; it is left out of Forms.
            err << "zvconvert-cli: " << pair.DfmPath() << ": " << e.what() << "\n";
            result.Failed = true;
        }
    }
    return result;
}

} // namespace zv
