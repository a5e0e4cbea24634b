#include "vocabulary/vocabulary.h"

#include "base/case_fold.h"
#include "base/text.h"

#include <functional>
#include <vector>

namespace zv {

namespace {

// The classes by name and each class's properties, hashed once: a form
// check asks for every property line of every object.
struct VocabularyIndex {
    CaseFoldMap<std::string_view, const ClassVocabulary*> Classes;
    std::vector<CaseFoldTable> Properties; // in the order of the classes
};

const VocabularyIndex& Index() {
    static const VocabularyIndex index = [] {
        VocabularyIndex built;
        for (const ClassVocabulary& c : VocabularyClasses()) {
            // The first of two names alike wins, as a walk in order finds it.
            built.Classes.emplace(c.Class, &c);
            built.Properties.emplace_back(c.Properties);
        }
        return built;
    }();
    return index;
}

} // namespace

const ClassVocabulary* FindClassVocabulary(std::string_view className) {
    const auto& classes = Index().Classes;
    const auto at = classes.find(className);
    return at == classes.end() ? nullptr : at->second;
}

bool Publishes(const ClassVocabulary& vocabulary, std::string_view property) {
    if (SameTextCI(property, "Name") || SameTextCI(property, "Tag"))
        return true;
    const std::span<const ClassVocabulary> all = VocabularyClasses();
    const std::less<const ClassVocabulary*> before;
    if (!before(&vocabulary, all.data()) && before(&vocabulary, all.data() + all.size()))
        return Index().Properties[static_cast<std::size_t>(&vocabulary - all.data())].Contains(
            property);
    for (std::string_view known : vocabulary.Properties)
        if (SameTextCI(known, property))
            return true;
    return false;
}

} // namespace zv
