#pragma once

#include <string>
#include <string_view>

namespace zv {

// How a JSON string is escaped: as the JSON library escapes it (the report),
// or with "<" and every control character as \u00XX (the page's script
// block, which no text may end).
enum class JsonEscapes { Report, Page };

// UTF-8 text as a JSON string.
void AppendJsonString(std::string& out, std::string_view utf8, JsonEscapes escapes);

// Bytes of a form or a path as a JSON string of their UTF-8 (TextToUtf8),
// without a copy where they are UTF-8 already.
void AppendJsonText(std::string& out, std::string_view bytes, JsonEscapes escapes);

} // namespace zv
