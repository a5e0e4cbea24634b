#include "form/continued_values.h"

#include "base/text.h"
#include "form/form_findings.h"

#include <string_view>

namespace zv {

namespace {

bool EndsInPlus(std::string_view line) {
    line = TrimView(line);
    return !line.empty() && line.back() == '+';
}

bool BeginsString(std::string_view line) {
    line = TrimView(line);
    return !line.empty() && (line.front() == '\'' || line.front() == '#');
}

// Quoted runs and codes joined into one: "'ab'" and "'cd'" give "'abcd'",
// "'ab'#13" and "'cd'" give "'ab'#13'cd'".
void Append(std::string& joined, std::string_view piece) {
    piece = TrimView(piece);
    if (!piece.empty() && piece.back() == '+')
        piece = TrimView(piece.substr(0, piece.size() - 1));
    if (piece.empty())
        return;
    if (!joined.empty() && joined.back() == '\'' && piece.front() == '\'') {
        joined.pop_back();
        piece.remove_prefix(1);
    }
    joined.append(piece);
}

} // namespace

std::size_t ContinuedStart(const StringList& lines, std::size_t last) {
    if (last < 2 || !BeginsString(lines[last]) || EndsInPlus(lines[last]))
        return last;
    std::size_t first = last;
    while (first > 1 && EndsInPlus(lines[first - 1]))
        --first;
    if (first < last && BeginsProperty(SplitProperty(lines[first])))
        return first;
    // "Name =" with the whole string on the lines below it.
    if (first > 1) {
        const Property p = SplitProperty(lines[first - 1]);
        if (p.Value.empty() && BeginsProperty(p))
            return first - 1;
    }
    return last;
}

ContinuedValue::ContinuedValue(const StringList& lines, std::size_t first, std::size_t last)
    : first_(first), last_(last), count_(lines.Count()), firstLine_(lines[first]),
      whole_(SplitProperty(firstLine_)) {
    std::string joined;
    Append(joined, whole_.Value);
    for (std::size_t i = first + 1; i <= last; ++i)
        Append(joined, lines[i]);
    whole_.Value = std::move(joined);
}

void ContinuedValue::Settle(StringList& lines) const {
    const std::size_t others = last_ - first_;
    if (lines.Count() + 1 == count_) {
        for (std::size_t i = 0; i < others; ++i)
            lines.Delete(first_);
        return;
    }
    if (lines.Count() != count_ || lines[first_] == firstLine_)
        return;
    const Property now = SplitProperty(lines[first_]);
    if (now.Value == whole_.Value) {
        lines[first_] = "  " + now.Name + " " + firstLine_.substr(firstLine_.find('='));
        return;
    }
    for (std::size_t i = 0; i < others; ++i)
        lines.Delete(first_ + 1);
}

} // namespace zv
