#pragma once

#include "base/errors.h"
#include "rules/rule_set.h"

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A rules file that does not read, or does not say what a rules file says:
// the message names the file, the line and column, and what was expected.
class RulesFileError : public Error {
  public:
    using Error::Error;
};

// Reads a rules file (TOML). Fails with RulesFileError, or with Error when
// the file cannot be opened.
RuleSet ReadRulesFile(const std::string& path);
// The same for the bytes of a file, named path in messages.
RuleSet ParseRules(std::string_view bytes, const std::string& path);

// The warnings about rules that name, as what they make, a class or a
// property that no Zorvane 3 class publishes: one per rule, at its line.
std::vector<Finding> RuleTargetWarnings(const RuleSet& rules);

} // namespace zv
