#include "ui/memo_text.h"

#include "base/messages.h"
#include "ui/win1252.h"

#include <string>

namespace zv {

QString JoinLines(const StringList& list) {
    std::size_t size = 0;
    for (const std::string& line : list.Lines())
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

QString MemoDisplayText(const StringList& list) {
    // Only the first MemoLimit characters matter, however long the list.
    std::string head;
    for (const std::string& line : list.Lines()) {
        if (head.size() + line.size() + 2 > MemoLimit) {
            head += line;
            head += "\r\n";
            break;
        }
        head += line;
        head += "\r\n";
    }
    if (head.size() <= MemoLimit)
        return JoinLines(list);

    StringList cut;
    cut.LoadFromText(std::string_view(head).substr(0, MemoLimit));
    cut.Add(msg::TruncatedDisplay);
    return JoinLines(cut);
}

} // namespace zv
