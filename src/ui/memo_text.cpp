/*
 * Joins the lines in one buffer reserved beforehand and decodes it once; "a", "" and "b" give
 * "a\n\nb", with no trailing break.
 */
#include "ui/memo_text.h"

#include "ui/win1252.h"

#include <string>

namespace zv {

QString JoinLines(const StringList& list) {
    std::size_t size = 0;
    for (const std::string_view line : list)
        size += line.size() + 1;
    std::string joined;
    joined.reserve(size);
    for (std::size_t i = 0; i < list.Count(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += list[i];
    }
    return DecodeWin1252(joined);
}

} // namespace zv
