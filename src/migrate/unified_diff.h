#pragma once

#include "base/string_list.h"

#include <string>

namespace zv {

// A unified diff of two texts line by line, under "--- a/LABEL" and
// "+++ b/LABEL"; empty when they are equal.
std::string UnifiedDiff(const StringList& before, const StringList& after,
                        const std::string& label);

} // namespace zv
