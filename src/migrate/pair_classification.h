#pragma once

#include "core/report_family.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// Whether the first bytes of a form open its root object with "inherited":
// form text (after a byte-order mark), or the filer flag of a binary form.
bool OpensAsDescendant(std::string_view formHead);

// The skip reason of a kind, empty for Zorvane1.
std::string SkipReason(PairKind kind);

// The classes a run already scanned in a form's bytes, for the pair to
// classify the same bytes without reading them through again.
struct KnownClasses {
    bool Known = false;
    std::size_t Size = 0;
    std::uint64_t Digest = 0;
    FormClasses Classes;

    static KnownClasses Of(std::string_view formBytes, const FormClasses& classes);
    // The classes of these bytes: the known ones when they are the bytes
    // scanned, else scanned now.
    FormClasses For(std::string_view formBytes) const;
};

} // namespace zv
