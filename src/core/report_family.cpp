/*
 * Decides a pair's kind from the form's classes and the unit's uses; the overload for bytes scans
 * both and defers to the first.
 */
#include "core/report_family.h"

namespace zv {

PairKind ClassifyPair(const FormClasses& classes, const UnitUses* uses) {
    const UnitUses unit = uses ? *uses : UnitUses{};
    // Without a unit, a Zorvane1 answer becomes UnitMissing; the other answers stay possible.
    const PairKind zorvane1 = uses ? PairKind::Zorvane1 : PairKind::UnitMissing;
    if (classes.Zorvane1Report)
        return zorvane1;
    if (classes.Zorvane3Report || (unit.Zorvax && !unit.Zorvan))
        return PairKind::Zorvane3;
    if (classes.Zorvane1Parts || unit.Zorvan)
        return zorvane1;
    return PairKind::NoReport;
}

PairKind ClassifyPair(std::string_view formBytes, const std::string* unitText) {
    const UnitUses uses = unitText ? ScanUses(*unitText) : UnitUses{};
    return ClassifyPair(ScanFormClasses(formBytes), unitText ? &uses : nullptr);
}

} // namespace zv
