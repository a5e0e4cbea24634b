// Placeholders for the unit passes until they are written.
#include "unit/unit_passes.h"

namespace zv {

void ConvertUnitHeader(ConversionContext&) {}
void ConvertTypeSection(ConversionContext&) {}
void ConvertEventSignatures(ConversionContext&) {}
bool EndsWith(std::string_view, std::string_view) {
    return false;
}

} // namespace zv
