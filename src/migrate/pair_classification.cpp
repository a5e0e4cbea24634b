#include "migrate/pair_classification.h"

#include "base/messages.h"
#include "base/text.h"

#include <functional>

namespace zv {

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed, and would count as
// blanks.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

bool OpensAsDescendant(std::string_view head) {
    if (const auto tpf0 = head.find("TPF0"); tpf0 != std::string_view::npos) {
        // Filer flags come as one byte 0xF0 | flags before the class name;
        // flag 1 is "inherited".
        if (tpf0 + 4 >= head.size())
            return false;
        // 0xF1 is accepted, as is 0xF3; 0xF0 has the prefix without the flag, and a letter of a
        // class name has no 0xF0 prefix.
        const auto flags = static_cast<unsigned char>(head[tpf0 + 4]);
        return (flags & 0xF0) == 0xF0 && (flags & 0x01) != 0;
    }
    if (head.starts_with("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    while (!head.empty() && IsBlank(head.front()))
        head.remove_prefix(1);
    // The tenth character must be a blank or a tab, so that a longer word beginning with
    // "inherited" does not match.
    return UpperAZ(head.substr(0, 10)) == "INHERITED " ||
           UpperAZ(head.substr(0, 10)) == "INHERITED\t";
}

std::string SkipReason(PairKind kind) {
    switch (kind) {
    case PairKind::Zorvane1:
        return {};
    case PairKind::Zorvane3:
        return msg::SkipAlreadyZorvane3;
    case PairKind::NoReport:
        return msg::SkipNoReport;
    case PairKind::UnitMissing:
        return msg::SkipUnitMissing;
    }
    return {};
}

namespace {

std::uint64_t DigestOf(std::string_view bytes) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(bytes));
}

} // namespace

KnownClasses KnownClasses::Of(std::string_view formBytes, const FormClasses& classes) {
    return {true, formBytes.size(), DigestOf(formBytes), classes};
}

FormClasses KnownClasses::For(std::string_view formBytes) const {
    if (Known && formBytes.size() == Size && DigestOf(formBytes) == Digest)
        return Classes;
    return ScanFormClasses(formBytes);
}

} // namespace zv
