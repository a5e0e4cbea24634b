/*
 * Looks up classes and their properties by a linear scan of the vocabulary, without regard to
 * case.
 */
#include "vocabulary/vocabulary.h"

#include "base/text.h"

namespace zv {

const ClassVocabulary* FindClassVocabulary(std::string_view className) {
    for (const ClassVocabulary& c : VocabularyClasses())
        if (SameTextCI(c.Class, className))
            return &c;
    return nullptr;
}

bool Publishes(const ClassVocabulary& vocabulary, std::string_view property) {
    // Tested before the list, so these two count even where the vocabulary does not list them.
    if (SameTextCI(property, "Name") || SameTextCI(property, "Tag"))
        return true;
    for (std::string_view known : vocabulary.Properties)
        if (SameTextCI(known, property))
            return true;
    return false;
}

} // namespace zv
