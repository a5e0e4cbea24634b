#pragma once

#include "form/report_classes.h"
#include "unit/unit_uses.h"

#include <string>
#include <string_view>

namespace zv {

// Which library a report pair is written for. convert, the window and
// migrate all decide it here.
enum class PairKind {
    Zorvane1,    // converted
    Zorvane3,    // left alone: "already Zorvane 3"
    NoReport,    // neither report class nor unit: migrate skips it, convert converts it
    UnitMissing, // a Zorvane 1 form without its unit
};

// A form that holds a TZorvane object is Zorvane 1. Otherwise a form that
// holds TZorvan, or whose unit uses Zorvax and not Zorvan (a form whose own
// class is the report), is already Zorvane 3, whatever else it holds: Zorvane 3
// keeps TZVDBCalc for old reports. Otherwise TZVDetailLink, TZVDBCalc or a
// unit that uses Zorvan make it Zorvane 1. uses is null when there is no unit.
PairKind ClassifyPair(const FormClasses& classes, const UnitUses* uses);

// The same from the files' bytes; unitText is null when there is no unit.
PairKind ClassifyPair(std::string_view formBytes, const std::string* unitText);

} // namespace zv
