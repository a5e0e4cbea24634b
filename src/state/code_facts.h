#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zv {

// What the form passes made of the form's components, as the code check of
// the unit needs it: code that names a removed component, or a member its
// new class lacks, no longer compiles.
struct CodeFacts {
    struct Component {
        std::string Name;
        std::string Class; // as the converted form writes it
        bool Printable;    // prints by its Enabled, not its Visible
    };
    // The components of the converted form (a descendant's ancestors' too).
    std::vector<Component> Components;
    // Each detail link by name, with the band it made a sub-detail band
    // (empty when it found none).
    std::vector<std::pair<std::string, std::string>> Links;
    // Each merged header band, with the group it went into.
    std::vector<std::pair<std::string, std::string>> HeaderBands;
    // Each group with the data set its DataSource gave (empty: none).
    std::vector<std::pair<std::string, std::string>> GroupDataSets;
};

// What a project's own rules tell the code check; empty unless given.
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
