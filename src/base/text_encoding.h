#pragma once

#include <string>
#include <string_view>

namespace zv {

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view bytes);
// The characters of well-formed UTF-8 appended to out; false (out then holds
// part of them) on any ill-formed sequence.
bool Utf8ToUtf32(std::string_view bytes, std::u32string& out);

// The character a Windows-1252 byte stands for; the five bytes the code page
// leaves undefined stand for their C1 code points.
char16_t Win1252Char(unsigned char byte);

// Form text (Windows-1252 bytes) as UTF-8.
std::string Win1252ToUtf8(std::string_view bytes);

// Findings mix paths (UTF-8) with names and values taken from forms
// (Windows-1252): the bytes as they are when they are UTF-8, else decoded
// from Windows-1252, whose five undefined bytes become their C1 code points.
std::string TextToUtf8(std::string_view bytes);

} // namespace zv
