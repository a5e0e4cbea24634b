#pragma once

#include "core/report_family.h"

#include <string>
#include <string_view>

namespace zv {

// Whether the first bytes of a form open its root object with "inherited":
// form text (after a byte-order mark), or the filer flag of a binary form.
bool OpensAsDescendant(std::string_view formHead);

// The skip reason of a kind, empty for Zorvane1.
std::string SkipReason(PairKind kind);

} // namespace zv
