/*
 * Answers which rules of a set apply to a class, unit or member path, and keeps the tally of their
 * use. Lookups go through Rules from the front and compare names without regard to case. Rules are
 * known by their index, and a RuleHits vector runs parallel to them, so the order of Rules must
 * not change once counting has begun.
 */
#include "rules/rule_set.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "state/finding_kinds.h"

#include <algorithm>

namespace zv {

std::string Rule::Label() const {
    switch (What) {
    case Kind::UnitAlias:
    case Kind::UnitReplace:
        // A unit that is to be removed has an empty To, shown as a pair of quotes.
        return Name + " -> " + (To.empty() ? "\"\"" : To);
    case Kind::Drop:
        return Section + " drop " + Name;
    case Kind::Keep:
        return Section + " keep " + Name;
    case Kind::Rename:
        return Section + " " + Name + " -> " + To;
    case Kind::Value:
        return Section + " " + Name + " " + From + " -> " + To;
    case Kind::Class:
        return Section + " -> " + To;
    case Kind::Set:
        return Section + " set " + Name + " = " + To;
    case Kind::Member:
        return Name + " -> " + To;
    }
    return Name;
}

// Two lists keep the class's own rules ahead of those of "*", wherever they stand in the file.
// Within each list the file order holds.
std::vector<std::size_t> RuleSet::ForClass(std::string_view cls, Rule::Kind kind) const {
    std::vector<std::size_t> own, every;
    for (std::size_t i = 0; i < Rules.size(); ++i) {
        const Rule& r = Rules[i];
        if (r.What != kind)
            continue;
        if (SameTextCI(r.Section, cls))
            own.push_back(i);
        else if (r.Section == "*")
            every.push_back(i);
    }
    own.insert(own.end(), every.begin(), every.end());
    return own;
}

// The first match wins when a class has more than one such rule.
long RuleSet::ClassRule(std::string_view cls) const {
    for (std::size_t i = 0; i < Rules.size(); ++i)
        if (Rules[i].What == Rule::Kind::Class && SameTextCI(Rules[i].Section, cls))
            return static_cast<long>(i);
    return -1;
}

bool RuleSet::Keeps(std::string_view cls, std::string_view property, RuleHits* hits) const {
    for (const std::size_t i : ForClass(cls, Rule::Kind::Keep))
        if (SameTextCI(Rules[i].Name, property)) {
            // Only the first matching rule is counted, the class's own before one of "*". hits
            // must already have an entry for each rule.
            if (hits)
                ++(*hits)[i];
            return true;
        }
    return false;
}

long RuleSet::ForUnit(std::string_view unit) const {
    for (std::size_t i = 0; i < Rules.size(); ++i)
        if ((Rules[i].What == Rule::Kind::UnitAlias || Rules[i].What == Rule::Kind::UnitReplace) &&
            SameTextCI(Rules[i].Name, unit))
            return static_cast<long>(i);
    return -1;
}

bool RuleSet::Decides(std::string_view unit) const {
    return std::any_of(Rules.begin(), Rules.end(), [&](const Rule& r) {
        return (r.What == Rule::Kind::UnitAlias || r.What == Rule::Kind::UnitReplace) &&
               (SameTextCI(r.Name, unit) || SameTextCI(r.To, unit));
    });
}

long RuleSet::ForMember(std::string_view path) const {
    for (std::size_t i = 0; i < Rules.size(); ++i)
        if (Rules[i].What == Rule::Kind::Member && SameTextCI(Rules[i].Name, path))
            return static_cast<long>(i);
    return -1;
}

void AddHits(RuleHits& total, const RuleHits& more) {
    // The total grows when needed, so it may start out empty.
    if (total.size() < more.size())
        total.resize(more.size(), 0);
    for (std::size_t i = 0; i < more.size(); ++i)
        total[i] += more[i];
}

std::vector<Finding> StaleRules(const RuleSet& rules, const RuleHits& hits) {
    std::vector<Finding> out;
    for (std::size_t i = 0; i < rules.Rules.size(); ++i)
        if (i >= hits.size() || hits[i] == 0)
            out.push_back({Finding::Severity::Note, rules.Path, rules.Rules[i].Line, "", "",
                           FillMessage(msg::RuleStale, {rules.Rules[i].Label()}),
                           &KindMadeBy(msg::RuleStale)});
    return out;
}

} // namespace zv
