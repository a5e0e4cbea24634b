#pragma once

#include "state/context.h"

namespace zv {

// Tells the code check which names the unit declares as fields (with a
// descendant's ancestors' units): only facts about these are kept. Runs
// before the form passes, once PasIn and FAncestorUnits are there.
void CollectUnitFields(ConversionContext& ctx);

// Keeps, for the code check, each component of the converted tree that is
// a field, with the class the converted form gives it. Runs after the form
// passes, while the tree is still there.
void RecordConvertedComponents(ConversionContext& ctx);

// The code check of the converted unit (PasOut), after the unit passes:
// over every routine body and the initialization and finalization sections,
// each use of a component the conversion removed, of a member its Zorvane 3
// class lacks, and each class, unit or constant Zorvane 3 does not have is a
// warning at its line in the source unit. Uses whose behaviour a rewrite
// keeps (a detail link's settings now on its band, a group's DataField now
// its Expression, Visible of a printable now Enabled) are rewritten in
// PasOut with a note under ctx.Preserve, else a warning says what
// --preserve writes.
void CheckUnitCode(ConversionContext& ctx);

} // namespace zv
