/*
 * Gathers the lines an expression can be made from and judges whether they suffice.
 * FindOwnExpressionLines fills the record; Make and ReviewUnusedExpressionLine only read it, so it
 * still describes the component while a pass deletes lines.
 */
#include "form/own_expression.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_passes.h"

namespace zv {

// Names are compared as views, which a size that differs ends at once.
using namespace std::string_view_literals;

std::string OwnExpressionLines::FieldText() const {
    return Field ? Unquoted(Field->Value) : std::string();
}

bool OwnExpressionLines::Make(bool countsOnly) const {
    if (!Source || Expression)
        return false;
    // The text is tested, not the presence of the line, so a DataField of two bare quotes counts
    // as no field.
    return !FieldText().empty() || (countsOnly && Operation && Operation->Value == "zvcCOUNT");
}

OwnExpressionLines FindOwnExpressionLines(StringList& lines) {
    OwnExpressionLines own;
    // The visit goes upwards, so the topmost of two equal names is assigned last and stays.
    VisitBodyLines(lines, [&](std::size_t, const Property& p) {
        if (p.Name == "DataSource"sv)
            own.Source = p;
        else if (p.Name == "DataField"sv)
            own.Field = p;
        else if (p.Name == "Operation"sv)
            own.Operation = p;
        else if (SameTextCI(p.Name, "Expression"))
            own.Expression = p;
    });
    return own;
}

void ReviewUnusedExpressionLine(ConversionContext& ctx, const ComponentId& id, int line,
                                const Property& p, const OwnExpressionLines& own) {
    // An existing expression is tested first, as it makes every other line redundant, whatever its
    // value.
    if (own.Expression) {
        ReviewDroppedLine(ctx, id, line, p);
    } else if (p.Name == "DataSource"sv) {
        AddFormFinding(ctx, Finding::Severity::Warning, id, line, msg::ReviewNoOwnField,
                       {id.Name, id.Class, p.Name, p.Value});
    } else if (!p.Value.empty() && !(p.Name == "Operation"sv && own.Source)) {
        // An operation beside a data source is named by the warning on it.
        AddFormFinding(ctx, Finding::Severity::Warning, id, line, msg::ReviewLostValue,
                       {id.Name, id.Class, p.Name, p.Value});
    }
}

} // namespace zv
