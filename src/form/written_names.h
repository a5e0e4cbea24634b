#pragma once

#include <string_view>

namespace zv {

// Whether the conversion's own rules write the property on an object of the
// class: the rules were made for the newer library, so what they write is
// read by it, also where the vocabulary of real forms never saw the name
// (a report's OnNeedData, a sub-detail's OnNeedData kept by --preserve).
bool RulesWrite(std::string_view className, std::string_view property);

} // namespace zv
