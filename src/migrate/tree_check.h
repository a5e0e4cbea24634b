#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zv {

class RuleSet;

// What the check of whole trees found.
struct TreeCheckResult {
    std::size_t Forms = 0;    // forms checked
    std::size_t Warnings = 0; // properties Zorvane 3 does not publish
    bool Failed = false;      // a path did not exist, or a form could not be read
};

// Checks every form file under the given folders (searched recursively) and
// files against what Zorvane 3 publishes. Prints each warning on out, as the
// review list does ("PATH(LINE): Warning: TEXT"), in the order of the paths
// and lines, and what could not be read on err.
// What rules keep counts as published; their warnings about what they name
// come first.
TreeCheckResult CheckTrees(const std::vector<std::string>& paths, std::ostream& out,
                           std::ostream& err, const RuleSet* rules = nullptr);

} // namespace zv
