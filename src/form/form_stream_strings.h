#pragma once

#include <string_view>
#include <vector>

#include "form/form_text_sink.h"

// String values as form text: quoted runs, "#" codes, 64-character pieces.
namespace zv::stream {

// An 8-bit string value written on a line of the given level.
void WriteString(TextSink& out, std::string_view value, int level);

// A UTF-16 string value; code units from 256 up are written as "#" codes and
// the others as the 8-bit character of the same code.
void WriteWideString(TextSink& out, const std::vector<char16_t>& value, int level);

// UTF-16 little-endian bytes to code units.
std::vector<char16_t> WideFromBytes(std::string_view bytes);

// UTF-8 to UTF-16 code units; a byte that starts no valid sequence stands for
// the code unit of its own value.
std::vector<char16_t> WideFromUtf8(std::string_view bytes);

} // namespace zv::stream
