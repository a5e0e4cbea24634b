#include "vocabulary/code_vocabulary.h"

#include "base/text.h"

namespace zv {

const CodeClassVocabulary* FindCodeClassVocabulary(std::string_view className) {
    for (const CodeClassVocabulary& c : CodeVocabularyClasses())
        if (SameTextCI(c.Class, className))
            return &c;
    return nullptr;
}

} // namespace zv
