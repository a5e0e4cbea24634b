#pragma once

#include "base/case_fold.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// What the form passes made of the components that the unit declares as
// fields, as the code check of the unit needs it: code that names a removed
// component, or a member its new class lacks, no longer compiles. Only
// names the unit (or a descendant's ancestors' units) declares are kept,
// all in one text, so that a form of a million components costs little
// more than the names its code can reach.
class CodeFacts {
  public:
    enum class Kind : std::uint8_t {
        Converted,    // value: its class in the converted form
        Printable,    // the same, for one that prints by its Enabled
        Link,         // a removed detail link; value: the band it made a sub-detail band, or empty
        HeaderBand,   // a merged header band; value: the group it went into
        GroupDataSet, // value: the data set a group's DataSource gave
    };
    struct Entry {
        std::uint64_t Hash;
        std::uint32_t NameAt, NameSize, ValueAt, ValueSize;
        Kind What;
    };

    // Names compare as the compiler compares them, letter case aside.
    static std::uint64_t HashOf(std::string_view name) { return CaseFoldHashOf(name); }

    // The names declared "A, B: T" in the interface parts of the units.
    void SetFields(std::vector<std::uint64_t> hashes);
    bool IsField(std::uint64_t hash) const;
    // Keeps a fact about a name that is a field; others are not kept.
    void Add(Kind what, std::string_view name, std::string_view value);
    // A class of the form that no rule converted and Zorvane 3 lacks.
    void AddKeptClass(std::string_view cls);
    const std::vector<std::string>& KeptClasses() const { return keptClasses_; }

    // Sorts the facts for FactsOf; call once all are added.
    void Seal();
    // Calls visit(entry) for each fact about the name, in the order added.
    template <class Visit> void ForEachOf(std::string_view name, Visit visit) const {
        const std::uint64_t hash = HashOf(name);
        for (auto it = LowerBound(hash); it != entries_.end() && it->Hash == hash; ++it)
            if (SameName(NameOf(*it), name))
                visit(*it);
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::string_view NameOf(const Entry& e) const { return {text_.data() + e.NameAt, e.NameSize}; }
    std::string_view ValueOf(const Entry& e) const {
        return {text_.data() + e.ValueAt, e.ValueSize};
    }

  private:
    std::vector<Entry>::const_iterator LowerBound(std::uint64_t hash) const;
    static bool SameName(std::string_view a, std::string_view b);

    std::vector<std::uint64_t> fields_;
    std::string text_;
    std::vector<Entry> entries_;
    std::vector<std::string> keptClasses_;
};

// What a project's rules tell the code check; empty unless given.
struct CodeRules {
    // Class and member that the project's Zorvane 3 components have besides
    // both vocabularies; class "*" stands for every class.
    std::vector<std::pair<std::string, std::string>> Kept;
    // Member paths ("TZorvan.ZVPrinter.OnSynZoom") the rules decide about
    // ("keep", "remove" or a new name): the check names none of them, the
    // rules apply what they decided.
    std::vector<std::pair<std::string, std::string>> Members;
};

} // namespace zv
