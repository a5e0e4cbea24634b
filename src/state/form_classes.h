#pragma once

namespace zv {

// Which report classes a form holds, objects opened with "inherited" or
// "inline" included.
struct FormClasses {
    bool Zorvane1Report = false; // TZorvane
    bool Zorvane3Report = false; // TZorvan
    bool Zorvane1Parts = false;  // TZVDetailLink or TZVDBCalc (Zorvane 3 still has the latter)
    // Found in the lines of the form text the bytes read as, rather than
    // searched for in bytes the stream does not read.
    bool OfFormText = false;
};

} // namespace zv
