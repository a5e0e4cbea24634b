#pragma once

#include "base/string_list.h"

#include <QString>

#include <cstddef>

namespace zv {

// Longest text, counted with a CR LF after every line, that a pane shows whole.
inline constexpr std::size_t MemoLimit = 64000;

// What a text pane shows for a list: its lines, or, when its text is longer
// than MemoLimit, the first MemoLimit characters of that text (which may end
// inside a line) followed by the truncation line. Lines are joined with "\n".
QString MemoDisplayText(const StringList& list);

// A list's lines joined with "\n", decoded for display, without any limit.
QString JoinLines(const StringList& list);

} // namespace zv
