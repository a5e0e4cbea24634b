#pragma once

#include "base/string_list.h"
#include "state/form_nesting.h"

#include <string>
#include <string_view>

namespace zv {

// The nesting of a source form text as the form-text reader finds it. A
// text that does not read fails, naming the file, the line and the object.
FormNesting ReadSourceNesting(const std::string& path, std::string_view text);

// Whether the tree can be cut from the lines as they are: every object the
// reader found opens and ends on lines of its own, and each object line
// begins with a keyword the tree knows.
bool LaidOutByLine(const StringList& lines, const FormNesting& nesting);

} // namespace zv
