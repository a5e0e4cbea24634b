#pragma once

#include "base/string_list.h"

#include <string_view>

namespace zv {

// Which report classes a form holds, objects opened with "inherited" or
// "inline" included.
struct FormClasses {
    bool Zorvane1Report = false; // TZorvane
    bool Zorvane3Report = false; // TZorvan
    bool Zorvane1Parts = false;  // TZVDetailLink or TZVDBCalc (Zorvane 3 still has the latter)
};

// A form file's bytes: form text, or a binary form read through the form
// stream; one the stream cannot read is searched both as form text and for
// the classes' names as the stream stores them.
FormClasses ScanFormClasses(std::string_view formBytes);

// Form text already read.
FormClasses ScanFormTextClasses(const StringList& lines);

} // namespace zv
