#pragma once

#include <string>
#include <string_view>

namespace zv {

// An object line of form text, taken apart: "object Name: TClass",
// "inherited Name: TClass [2]", "inline TClass".
struct RuleObject {
    std::string Keyword;
    std::string Name;
    std::string Class;
    std::string Position; // " [2]" as written, or empty
    bool Inherited = false;

    // The line again, with another class.
    std::string WithClass(std::string_view cls) const;
};

RuleObject ParseRuleObject(std::string_view trimmed);

} // namespace zv
