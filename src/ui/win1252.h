#pragma once

#include <QString>

#include <string_view>

namespace zv {

// File contents are 8-bit Windows-1252 text; the five bytes the code page
// leaves undefined become their C1 code points, as the platform maps them.
QString DecodeWin1252(std::string_view bytes);

// Messages and status texts mix paths (the file system's UTF-8) with names
// taken from forms (Windows-1252): UTF-8 when the bytes are valid UTF-8,
// Windows-1252 otherwise.
QString DecodeMessage(std::string_view bytes);

} // namespace zv
