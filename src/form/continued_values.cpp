/*
 * Lets a pass treat a string written over several lines as one property, and puts the lines right
 * afterwards. ContinuedStart finds where the value begins, ContinuedValue joins its pieces and
 * remembers the first line and the line count, and Settle compares the body with that record to
 * learn what the pass did. A new value goes through WrapLongString, which splits a long string
 * over lines again.
 */
#include "form/continued_values.h"

#include "base/text.h"
#include "form/form_findings.h"
#include "form/form_stream_strings.h"
#include "form/form_text_lexer.h"
#include "form/form_text_sink.h"

#include <string_view>
#include <utility>
#include <vector>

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

void WrapLongString(StringList& lines, std::size_t i, const char* was) {
    constexpr std::size_t Piece = 64;
    const std::string_view line = std::as_const(lines)[i];
    if (line.data() == was || line.size() <= Piece)
        return;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || !BeginsProperty(SplitProperty(line)))
        return;
    // Quoted runs and codes joined with "+", and nothing else.
    stream::FormTextLexer lex(line.substr(equals + 1));
    std::vector<char16_t> value;
    bool wide = false;
    // Strings and plus signs must alternate up to the end; any other token returns before the line
    // has been touched. One wide run makes the whole value wide.
    for (lex.Next();; lex.Next()) {
        if (lex.Current() != stream::Token::String)
            return;
        value.insert(value.end(), lex.StringValue().begin(), lex.StringValue().end());
        wide = wide || lex.StringIsWide();
        if (lex.Next() == stream::Token::End)
            break;
        if (!lex.IsChar('+'))
            return;
    }
    if (value.size() <= Piece)
        return;
    stream::TextSink out(value.size() + value.size() / 4 + 16);
    if (wide) {
        stream::WriteWideString(out, value, 0);
    } else {
        std::string bytes(value.begin(), value.end());
        stream::WriteString(out, bytes, 0);
    }
    const std::string pieces = out.Take();
    // The line keeps just "Name =" and the pieces go below it. The new text is complete before the
    // assignment, since line is a view of the text being replaced.
    lines[i] = std::string(TrimView(line.substr(0, equals + 1))).insert(0, "  ");
    std::size_t at = i;
    for (std::size_t from = 0; from < pieces.size();) {
        std::size_t end = pieces.find("\r\n", from);
        if (end == std::string::npos)
            end = pieces.size();
        const std::string_view piece = TrimView(std::string_view(pieces).substr(from, end - from));
        if (!piece.empty())
            lines.Insert(++at, "  " + std::string(piece));
        from = end + 2;
    }
}

// The members are set in the order they are declared: whole_ is split from firstLine_, which
// therefore has to come before it.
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
    // An equal value means only the name changed. The old text from the equals sign on is put
    // back, so "Name = 'abc' +" renamed to Title becomes "Title = 'abc' +" and still leads into
    // the lines below.
    const Property now = SplitProperty(lines[first_]);
    if (now.Value == whole_.Value) {
        lines[first_] = "  " + now.Name + " " + firstLine_.substr(firstLine_.find('='));
        return;
    }
    // The new value stands whole on the first line, so the old continuation lines must go before
    // it is wrapped, or they would follow the new pieces.
    for (std::size_t i = 0; i < others; ++i)
        lines.Delete(first_ + 1);
    WrapLongString(lines, first_, nullptr);
}

} // namespace zv
