#pragma once

#include "base/string_list.h"

#include <cstddef>

namespace zv {

// Longest text, counted with a CR LF after every line, that a pane shows whole.
inline constexpr std::size_t MemoLimit = 64000;

// What a text pane shows for a list: its lines, or, when its text is longer
// than MemoLimit, the first MemoLimit characters of that text (which may end
// inside a line) followed by the line "Display truncated to fit TMemo
// contrainsts".
StringList MemoLines(const StringList& list);

} // namespace zv
