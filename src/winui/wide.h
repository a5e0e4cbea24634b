#pragma once

#include "base/string_list.h"

#include <string>
#include <string_view>

namespace zv::winui {

// UTF-8 paths and messages to the wide text of the Windows calls and back.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// A message or status text: UTF-8, or else Windows-1252.
std::wstring WideMessage(std::string_view text);
// The lines of a pane, Windows-1252, joined with CR LF.
std::wstring WidePane(const StringList& lines);
// One text of a file's contents, Windows-1252.
std::wstring WidePaneText(std::string_view bytes);

} // namespace zv::winui
