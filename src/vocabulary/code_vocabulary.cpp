#include "vocabulary/code_vocabulary.h"

#include "base/case_fold.h"

namespace zv {

const CodeClassVocabulary* FindCodeClassVocabulary(std::string_view className) {
    // Hashed once: the code check asks for each class name it meets.
    static const CaseFoldMap<std::string_view, const CodeClassVocabulary*> classes = [] {
        CaseFoldMap<std::string_view, const CodeClassVocabulary*> built;
        for (const CodeClassVocabulary& c : CodeVocabularyClasses())
            built.emplace(c.Class, &c);
        return built;
    }();
    const auto at = classes.find(className);
    return at == classes.end() ? nullptr : at->second;
}

} // namespace zv
