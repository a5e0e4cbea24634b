#pragma once

#include <string>
#include <string_view>

namespace zv {

// File contents are 8-bit Windows-1252 text; the five bytes the code page
// leaves undefined become their C1 code points, as the platform maps them.
std::u16string Win1252ToUtf16(std::string_view bytes);

// Messages and status texts mix paths (UTF-8) with names taken from forms
// (Windows-1252): UTF-8 when the bytes are valid UTF-8, Windows-1252
// otherwise.
std::u16string MessageToUtf16(std::string_view bytes);

// Paths and the texts that name them, with the system's separator: on
// Windows every "/" becomes "\"; elsewhere the text stays as it is.
std::string ShownPaths(std::string_view text);
// The same rule on any system, for the tests.
std::string WithBackslashes(std::string_view text);

} // namespace zv
