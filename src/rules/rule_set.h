#pragma once

#include "state/review.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// One decision of a rules file. Names compare without regard to case.
struct Rule {
    enum class Kind : std::uint8_t {
        UnitAlias,   // [units] X = "Zorvan": converted as that unit is
        UnitReplace, // [units] X = "Y" (or "" to remove it), after the conversion
        Drop,        // [classes.C] drop = [...]
        Keep,        // keep = [...]
        Rename,      // rename = { Old = "New" }
        Value,       // values = { Property = { Old = "New" } }
        Class,       // class = "New"
        Set,         // set = { Property = "value" }
        Member,      // [members] "Class.Path" = "remove" / "keep" / "NewName"
    };
    Kind What;
    // The class of a [classes] section ("*" for every class), else empty.
    std::string Section;
    // The unit, property or member the rule is about.
    std::string Name;
    // What it becomes: unit, property name, value, class or member.
    std::string To;
    // For Value: the value that changes.
    std::string From;
    int Line = 0; // in the rules file, 1-based
    int Column = 0;

    // The rule as notes and reports name it: "TZVLigne -> TZVShape",
    // "TZVLabel drop SynColGroup".
    std::string Label() const;
};

// A rules file as read: its rules in the order of the file.
class RuleSet {
  public:
    std::string Path;
    std::string Sha256; // of the file's bytes, in lower-case hex
    std::vector<Rule> Rules;

    bool Empty() const { return Rules.empty(); }
    // The indexes of the rules of a kind that apply to objects of a class:
    // those of its own section, then those of "*".
    std::vector<std::size_t> ForClass(std::string_view cls, Rule::Kind kind) const;
    // The class rule for objects of cls; -1 when there is none.
    long ClassRule(std::string_view cls) const;
    // Whether the rules keep the property on objects of cls; counts a use
    // in hits when given.
    bool Keeps(std::string_view cls, std::string_view property,
               std::vector<std::uint32_t>* hits = nullptr) const;
    // The rule for a unit name; -1 when there is none.
    long ForUnit(std::string_view unit) const;
    // Whether a rule names the unit, as the one it replaces or its new name.
    bool Decides(std::string_view unit) const;
    // The rule deciding a member path ("TZVLabel.Foo"); -1 when none does.
    long ForMember(std::string_view path) const;
};

// A count for each rule of a set, of the times it applied.
using RuleHits = std::vector<std::uint32_t>;

// Adds the counts of one conversion to those of the run.
void AddHits(RuleHits& total, const RuleHits& more);

// The notes of the rules that applied nowhere in a run, each at its line
// in the rules file.
std::vector<Finding> StaleRules(const RuleSet& rules, const RuleHits& hits);

} // namespace zv
