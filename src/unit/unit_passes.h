#pragma once

#include "state/context.h"

#include <string_view>

namespace zv {

// The unit passes, run in this order on PasOut after the form passes.
void ConvertUnitHeader(ConversionContext& ctx);
void ConvertTypeSection(ConversionContext& ctx);
void ConvertEventSignatures(ConversionContext& ctx);

} // namespace zv
