#pragma once

#include "core/context.h"

#include <string_view>

namespace zv {

// The unit passes, run in this order on PasOut after the form passes.
void ConvertUnitHeader(ConversionContext& ctx);
void ConvertTypeSection(ConversionContext& ctx);
void ConvertEventSignatures(ConversionContext& ctx);

// Whether line ends with suffix, compared exactly.
bool EndsWith(std::string_view suffix, std::string_view line);

} // namespace zv
