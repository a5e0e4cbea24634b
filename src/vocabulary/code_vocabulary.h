#pragma once

#include <span>
#include <string_view>

namespace zv {

// What real Zorvane 3 code was seen to use on one class: members named on a
// component of the class (Name.Member, casts, with-blocks), and paths two
// deep ("zvprinter.free"), as the data writes them.
struct CodeClassVocabulary {
    std::string_view Class;
    std::span<const std::string_view> Members;
    std::span<const std::string_view> Paths;
};

// Every class of the code vocabulary (data/zorvane3-code-vocabulary.json).
std::span<const CodeClassVocabulary> CodeVocabularyClasses();

// The library's units that real Zorvane 3 code names in uses clauses.
std::span<const std::string_view> CodeVocabularyUnits();

// The class of that name, without regard to case; null when not listed.
const CodeClassVocabulary* FindCodeClassVocabulary(std::string_view className);

} // namespace zv
