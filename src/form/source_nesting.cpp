/*
 * Runs the form-text reader, rewording its failure as an error that carries the path, and checks
 * the nesting it found against the text's lines.
 */
#include "form/source_nesting.h"

#include "base/errors.h"
#include "base/messages.h"
#include "form/form_stream.h"
#include "form/tree_build.h"

namespace zv {

FormNesting ReadSourceNesting(const std::string& path, std::string_view text) {
    try {
        return ReadFormNesting(text);
    } catch (const FormReadError& e) {
        // Stays empty when the failure names no object.
        const std::string object =
            e.Object().empty() ? std::string()
                               : FillMessage(msg::UnreadableSourceObject, {e.Object(), e.Class()});
        throw Error(FillMessage(msg::UnreadableSourceForm,
                                {path, std::to_string(e.Line()), e.Reason(), object}));
    }
}

bool LaidOutByLine(const StringList& lines, const FormNesting& nesting) {
    if (!nesting.ByLine)
        return false;
    // Lines count from 1, so 0 must be turned away before 1 is subtracted.
    for (const FormObjectAt& at : nesting.Objects)
        if (at.Line == 0 || at.Line > lines.Count() || NodeKeyword(lines[at.Line - 1]).empty())
            return false;
    return true;
}

} // namespace zv
