/*
 * Declares the search of a unit's text for names in its uses clauses.
 */
#pragma once

#include "state/unit_uses.h"

#include <string_view>

namespace zv {

UnitUses ScanUses(std::string_view unitText);

} // namespace zv
