#pragma once

#include "state/context.h"

namespace zv {

// Runs every unit pass, in order, on PasOut. The run, the tests and the fuzz
// target all convert a unit through this one call.
void RunUnitPasses(ConversionContext& ctx);

// The unit passes, in the order RunUnitPasses runs them, after the form passes.
void ConvertUnitHeader(ConversionContext& ctx);
void ConvertTypeSection(ConversionContext& ctx);
// With --preserve: the headings of the band and detail-link handlers the
// form passes kept.
void KeepHandlerHeadings(ConversionContext& ctx);
void ConvertEventSignatures(ConversionContext& ctx);

} // namespace zv
