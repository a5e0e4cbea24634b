#include "migrate/unified_diff.h"

#include <dtl/dtl.hpp>

#include <sstream>
#include <vector>

namespace zv {

std::string UnifiedDiff(const StringList& before, const StringList& after,
                        const std::string& label) {
    if (before == after)
        return {};
    dtl::Diff<std::string, std::vector<std::string>> diff(before.Strings(), after.Strings());
    // Large forms: a near-minimal diff in bounded memory is good enough.
    diff.onHuge();
    diff.compose();
    diff.composeUnifiedHunks();
    std::ostringstream out;
    out << "--- a/" << label << "\n+++ b/" << label << "\n";
    diff.printUnifiedFormat(out);
    return out.str();
}

} // namespace zv
