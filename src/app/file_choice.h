#pragma once

#include "app/window_prompts.h"
#include "app/window_view.h"

#include <string>

namespace zv {

// The dialog of an edit box's browse button: it opens in the folder of the
// box's path (the text up to its last "\", "/" or ":"), offers the file last
// confirmed in it, and has the title, filter and options of the layout.
FileDialogSpec FileDialogFor(Field field, const std::string& editText, const std::string& lastFile);

} // namespace zv
