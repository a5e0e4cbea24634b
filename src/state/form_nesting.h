#pragma once

#include <cstdint>
#include <vector>

namespace zv {

// Where the form-text reader found the objects of a form text: the 1-based
// line of each object's keyword and its depth (the root's is 0), in the
// order of the text.
struct FormObjectAt {
    std::uint32_t Line;
    std::uint32_t Depth;
    bool operator==(const FormObjectAt&) const = default;
};

struct FormNesting {
    std::vector<FormObjectAt> Objects;
    // Whether every object opens at the start of a line of its own, with
    // nothing else on its header's line, and closes with an "end" alone on
    // its line: the lines then tell the objects apart.
    bool ByLine = true;
};

} // namespace zv
