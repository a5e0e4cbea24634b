#pragma once

#include "base/string_list.h"
#include "state/context.h"

#include <vector>

namespace zv {

// Files each field declaration of a component that the form conversion
// removed (a merged header band, a detail link) or retyped (a sub-detail
// band, a band image) which the type-section rules did not reach. marked is
// the unit after the marking and before the marked lines are deleted, so its
// lines still stand where they stand in the source unit.
void ReviewFieldDeclarations(ConversionContext& ctx, const StringList& marked);

// A report event handler the form names: the event's row, the handler, and
// the report when it is not the last of the form.
struct ReportHeading {
    const TEventRec* Row;
    std::string Name;
    std::string Report;
};

// Files each report event handler named by the form whose heading with the
// old parameter list was not in the unit, and notes the headings changed
// for a report that is not the form's last.
void ReviewEventHeadings(ConversionContext& ctx, const std::vector<ReportHeading>& missing,
                         const std::vector<ReportHeading>& earlier);

} // namespace zv
