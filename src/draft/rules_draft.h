#pragma once

#include "state/context.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace zv {

// What a tree's conversion met that neither the conversion nor the rules
// decide, gathered pair by pair (from any thread), and written as a rules
// file whose every decision is a commented-out line.
class RulesDraft {
  public:
    // A unit of the project itself: not listed among the units to decide.
    void AddProjectUnit(const std::string& name);
    // One converted pair, as the run left it (ctx.Rules applied, if any).
    void Add(const std::string& report, const ConversionContext& ctx);
    // The draft; rulesFile names the rules it was made with, or is empty.
    std::string Text(const std::string& rulesFile) const;

  private:
    struct Seen {
        int Objects = 0;
        std::set<std::string> Reports;
        std::map<std::string, int> Values;
    };
    // Names compare without regard to case; each keeps its first spelling.
    static std::string Key(const std::string& name);

    mutable std::mutex mutex_;
    std::set<std::string> reports_;
    std::set<std::string> projectUnits_; // keys
    std::map<std::string, std::string> spelling_;
    // By class, then property.
    std::map<std::string, std::map<std::string, Seen>> unknown_;
    // Classes no rule converts, with the properties their objects have.
    std::map<std::string, Seen> classes_;
    std::map<std::string, std::set<std::string>> classProperties_;
    std::map<std::string, Seen> units_;
    // Members the code check does not know, by "CLASS.MEMBER".
    std::map<std::string, Seen> members_;
};

} // namespace zv
