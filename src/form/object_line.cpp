/*
 * Cuts an object line into views of its text: the first word goes, then everything from a bracket
 * on, and the first colon parts name from class.
 */
#include "form/object_line.h"

#include "base/text.h"

namespace zv {

ObjectLineParts ObjectLineView(std::string_view line) {
    std::string_view rest = TrimView(line);
    const std::size_t blank = rest.find_first_of(" \t");
    // A line of one word, such as "end", leaves both views empty.
    rest = blank == std::string_view::npos ? std::string_view() : TrimView(rest.substr(blank));
    if (const std::size_t open = rest.find('['); open != std::string_view::npos)
        rest = TrimView(rest.substr(0, open));
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        return {{}, rest};
    return {TrimView(rest.substr(0, colon)), TrimView(rest.substr(colon + 1))};
}

} // namespace zv
