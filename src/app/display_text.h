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

} // namespace zv
