#pragma once

namespace zv {

// The report units named by a unit's uses clauses (comments and strings
// skipped).
struct UnitUses {
    bool Zorvan = false; // Zorvane 1
    bool Zorvax = false; // Zorvane 3
};

} // namespace zv
