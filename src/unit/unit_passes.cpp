/*
 * Hands one context through the unit passes, so each works on what the earlier ones left.
 */
#include "unit/unit_passes.h"

namespace zv {

void RunUnitPasses(ConversionContext& ctx) {
    ConvertUnitHeader(ctx);
    DropRepeatedUnits(ctx);
    ConvertTypeSection(ctx);
    KeepHandlerHeadings(ctx);
    ConvertEventSignatures(ctx);
}

} // namespace zv
