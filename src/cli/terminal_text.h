#pragma once

#include <string>
#include <string_view>

namespace zv::cli {

// Paths are printed with the system's separator: on Windows every "/" of a
// line that names paths becomes "\"; elsewhere the line is left as it is.
// Only for lines the program writes (messages, status, summaries, the file
// of a finding), never for text taken from a form.
std::string NativeSeparators(std::string_view line);
// The same rule on any system, for the tests.
std::string Backslashes(std::string_view line);

// Whether the terminal takes UTF-8: on Windows the console's output code
// page, elsewhere the character set of the first of LC_ALL, LC_CTYPE and
// LANG that is set.
bool TerminalIsUtf8();
// The locale rule on its own: the first non-empty name decides.
bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

} // namespace zv::cli
