#pragma once

// The lines from which a calculation or a group makes its expression, each
// read from the component's own lines only.
#include "form/form_findings.h"
#include "form/tree_build.h"
#include "state/context.h"

#include <optional>
#include <string>

namespace zv {

struct OwnExpressionLines {
    std::optional<Property> Source;     // DataSource
    std::optional<Property> Field;      // DataField
    std::optional<Property> Operation;  // Operation, of a calculation
    std::optional<Property> Expression; // an Expression line it already has

    // The field without its quotes; empty without one.
    std::string FieldText() const;
    // Whether the lines make an expression: a data source, no expression of
    // its own, and a field, or with countsOnly an operation that needs none.
    bool Make(bool countsOnly) const;
};

// Where a name occurs twice the upper line counts, as the passes read lines
// from the bottom up; a string over lines is read whole. The lines are
// left as they are.
OwnExpressionLines FindOwnExpressionLines(StringList& lines);

// Files one of those lines that a pass removes without making an expression
// of it: the data source of a component without a field of its own, a field
// or operation without a data source, or any of them beside an expression
// the component already has.
void ReviewUnusedExpressionLine(ConversionContext& ctx, const ComponentId& id, int line,
                                const Property& p, const OwnExpressionLines& own);

} // namespace zv
