#pragma once

#include "state/context.h"

#include <string>
#include <string_view>

namespace zv {

// Runs every unit pass, in order, on PasOut. The run, the tests and the fuzz
// target all convert a unit through this one call.
void RunUnitPasses(ConversionContext& ctx);

// The name the unit gets from its destination file: the file name without
// its folder, cut before its first ".".
std::string DestUnitBaseName(const std::string& destPasName);
// Letters (ASCII, or any character beyond it, as Unicode source allows),
// digits and "_", not beginning with a digit.
bool IsPascalIdentifier(std::string_view name);

// The unit passes, in the order RunUnitPasses runs them, after the form passes.
void ConvertUnitHeader(ConversionContext& ctx);
// Then no uses clause names a unit twice: of two entries outside compiler
// directives that name one unit, in one clause or in the interface and
// the implementation clause, the later goes, with a note; the lines keep
// their numbers.
void DropRepeatedUnits(ConversionContext& ctx);
void ConvertTypeSection(ConversionContext& ctx);
// With --preserve: the headings of the band and detail-link handlers the
// form passes kept.
void KeepHandlerHeadings(ConversionContext& ctx);
void ConvertEventSignatures(ConversionContext& ctx);

} // namespace zv
