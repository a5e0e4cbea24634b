#pragma once

#include "base/paths.h"

#include <string>
#include <string_view>

namespace zv::cli {

// Shared with the window, which shows the same lines.
using zv::Backslashes;
using zv::NativeSeparators;

// Whether the terminal takes UTF-8: on Windows the console's output code
// page, elsewhere the character set of the first of LC_ALL, LC_CTYPE and
// LANG that is set.
bool TerminalIsUtf8();
// The locale rule on its own: the first non-empty name decides.
bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

} // namespace zv::cli
