#pragma once

#include <string>
#include <string_view>

namespace zv {

enum class PairKind {
    Zorvane1,    // migrated
    Zorvane3,    // skipped: "already Zorvane 3"
    NoReport,    // skipped: "no Zorvane 1 report"
    UnitMissing, // skipped: "unit missing"
};

// What a form names among the report classes, objects opened with
// "inherited" or "inline" included. Binary forms are read through the form
// stream; one the stream cannot read is searched both as form text and for
// the classes' names as the stream stores them.
struct FormClasses {
    bool Zorvane1 = false; // TZorvane, TZVDetailLink or TZVDBCalc
    bool Zorvane3 = false; // TZorvan
};
FormClasses ScanFormClasses(std::string_view formBytes);

// The units named by the unit's uses clauses (comments and strings skipped).
struct UnitUses {
    bool Zorvan = false;
    bool Zorvax = false;
};
UnitUses ScanUses(std::string_view unitText);

// Whether the first bytes of a form open its root object with "inherited":
// form text (after a byte-order mark), or the filer flag of a binary form.
bool OpensAsDescendant(std::string_view formHead);

// unitText is null when the folder holds no unit for the form.
PairKind ClassifyPair(std::string_view formBytes, const std::string* unitText);

// The skip reason of a kind, empty for Zorvane1.
std::string SkipReason(PairKind kind);

} // namespace zv
