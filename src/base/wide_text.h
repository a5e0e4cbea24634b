#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

// UTF-8, the program's text for paths and arguments, and UTF-16, the text of
// the Windows wide-character calls; converted where the program meets them.
namespace zv {

// Fails (empty result and ok == false) on bytes that are not UTF-8.
std::wstring WidenUtf8(std::string_view utf8, bool* ok = nullptr);
std::string NarrowToUtf8(std::wstring_view wide);

} // namespace zv

#endif
