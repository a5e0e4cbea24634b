#pragma once

#include "base/string_list.h"

#include <QString>

namespace zv {

// A list's lines joined with "\n", decoded for display, without any limit.
QString JoinLines(const StringList& list);

} // namespace zv
