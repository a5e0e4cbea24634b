#pragma once

#include "base/string_list.h"
#include "state/form_classes.h"

#include <string_view>

namespace zv {

// A form file's bytes: form text, or a binary form read through the form
// stream; one the stream cannot read is searched both as form text and for
// the classes' names as the stream stores them.
FormClasses ScanFormClasses(std::string_view formBytes);

// Form text already read.
FormClasses ScanFormTextClasses(const StringList& lines);

} // namespace zv
