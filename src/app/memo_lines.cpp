#include "app/memo_lines.h"

#include "base/messages.h"

#include <string>

namespace zv {

StringList MemoLines(const StringList& list) {
    // Only the first MemoLimit characters matter, however long the list.
    std::string head;
    for (const std::string_view line : list) {
        head += line;
        head += "\r\n";
        if (head.size() > MemoLimit)
            break;
    }
    if (head.size() <= MemoLimit)
        return list;
    StringList cut;
    cut.LoadFromText(std::string_view(head).substr(0, MemoLimit));
    cut.Add(msg::TruncatedDisplay);
    return cut;
}

} // namespace zv
