#pragma once

#include "handlers/handler_headings.h"

#include <map>
#include <set>
#include <string>

namespace zv {

// What --preserve decided for one event handler that the form wires to a
// band or a detail link, before the passes ran.
struct HandlerPlan {
    HandlerEvent Wired = HandlerEvent::BandBeforePrint;
    // As the form first names it.
    std::string Name;
    bool Keep = false;
    // A line of the converted form still names it, so its headings change.
    bool Used = false;
    // Not kept: why, for the review list.
    std::string Why;
    // Kept: what happens to its headings, for the review list.
    std::string Headings;
};

struct PreservePlan {
    // By handler name in upper case: the form names a handler in any
    // letter case.
    std::map<std::string, HandlerPlan> Handlers;
    // The bands that groups name as their header: merged away, so only
    // their events go on.
    std::set<std::string> HeaderBands;
    // The components the passes leave in the form (they delete only detail
    // links and header bands): what a kept band reference may name.
    std::set<std::string> Kept;
};

} // namespace zv
