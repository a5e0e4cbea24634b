#pragma once

#include "state/code_facts.h"

#include <string_view>

namespace zv {

// Whether the code check knows what members the Zorvane 3 class has: it is
// in the published vocabulary or in the code vocabulary.
bool KnownClass(std::string_view cls);

// Whether code may name member on an object of the Zorvane 3 class cls: the
// class publishes it (as a property or the first part of one, "Font" of
// "Font.Name"), real Zorvane 3 code names it on the class, every component
// has it, or the rules keep it.
bool KnownMember(std::string_view cls, std::string_view member, const CodeRules& rules);

// Whether the member's own member sub is known, for the members whose own
// members the check knows (the frame, the printer object); true for others.
bool KnownSubMember(std::string_view cls, std::string_view member, std::string_view sub,
                    const CodeRules& rules);

// Whether the rules decide about cls.member, or cls.member.sub where sub is
// not empty.
bool DecidedByRules(std::string_view cls, std::string_view member, std::string_view sub,
                    const CodeRules& rules);

} // namespace zv
