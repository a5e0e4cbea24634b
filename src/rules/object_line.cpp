/*
 * Splits the header line of a form object into its parts and builds it again with another class.
 */
#include "rules/object_line.h"

#include "base/text.h"

namespace zv {

RuleObject ParseRuleObject(std::string_view line) {
    RuleObject o;
    const std::size_t blank = line.find(' ');
    o.Keyword = std::string(line.substr(0, blank));
    o.Inherited = SameTextCI(o.Keyword, "inherited");
    std::string_view rest = blank == std::string_view::npos ? "" : TrimView(line.substr(blank));
    // The bracket is cut off before the class is read. From "inherited Panel1: TZVPanel [2]"
    // Position gets " [2]" with its blank, so WithClass can append it as it stands.
    if (const std::size_t open = rest.find('['); open != std::string_view::npos) {
        std::size_t from = open;
        while (from > 0 && rest[from - 1] == ' ')
            --from;
        o.Position = std::string(rest.substr(from));
        rest = rest.substr(0, from);
    }
    // Without a colon the object has no name, and all that is left is the class.
    if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
        o.Name = Trim(rest.substr(0, colon));
        o.Class = Trim(rest.substr(colon + 1));
    } else {
        o.Class = std::string(rest);
    }
    return o;
}

std::string RuleObject::WithClass(std::string_view cls) const {
    return Keyword + " " + (Name.empty() ? "" : Name + ": ") + std::string(cls) + Position;
}

} // namespace zv
