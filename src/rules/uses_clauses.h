#pragma once

#include "base/string_list.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zv {

// A place in a list of lines.
struct TextAt {
    std::size_t Line = 0;
    std::size_t Column = 0;
};

// One unit named in a uses clause, and where its clause starts and ends.
struct UsesEntry {
    std::string Name;
    TextAt Start;     // of the name
    std::size_t Size; // of the name, on its line
    TextAt After;     // the "," or ";" that follows it
    std::size_t Clause = 0;
    std::size_t Index = 0; // in its clause
};

struct UsesClause {
    TextAt Keyword; // "uses"
    TextAt End;     // its ";"
    std::vector<std::size_t> Entries;
};

struct UsesClauses {
    std::vector<UsesEntry> Entries;
    std::vector<UsesClause> Clauses;
};

// The uses clauses of a unit, comments, directives and strings skipped.
UsesClauses ScanUsesClauses(const StringList& lines);

} // namespace zv
