#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zv {

class RuleSet;

// The rules command: a dry run of the migration of the paths, then the
// first draft of a rules file on out (with rules given: only what they do
// not decide). The run's messages go to err; returns the migration's code.
// With preserve, the pairs are converted as --preserve does.
int WriteRulesDraft(const std::vector<std::string>& paths, const RuleSet* rules, unsigned jobs,
                    bool preserve, std::ostream& out, std::ostream& err);

} // namespace zv
