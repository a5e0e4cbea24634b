#include "codecheck/unit_tokens.h"

#include "base/text.h"
#include "handlers/pascal_tokens.h"

namespace zv {

bool CodeToken::SameWord(std::string_view word) const {
    return SameTextCI(Text, word);
}

bool UnitTokens::Has(std::size_t k) {
    // The token before the first one (index 0 less one) is none too.
    if (k < first_ || k == static_cast<std::size_t>(-1))
        return false;
    while (k >= first_ + window_.size())
        if (!ReadOne())
            return false;
    return true;
}

const CodeToken& UnitTokens::operator[](std::size_t k) {
    return Has(k) ? window_[k - first_] : none_;
}

void UnitTokens::Release(std::size_t k) {
    while (first_ < k && !window_.empty()) {
        window_.pop_front();
        ++first_;
    }
}

bool DeclarationColon(UnitTokens& t, std::size_t i) {
    return t[i].Is(':') && i > 0 && t[i - 1].IsWord() && !t[i + 1].Is('=') && t.Has(i + 1);
}

int UnitTokens::SourceLine(std::size_t line) const {
    const int number = lines_.Number(line);
    return number > 0 ? number : static_cast<int>(line) + 1;
}

// Reads the next token into the window; false at the end of the lines.
bool UnitTokens::ReadOne() {
    for (; line_ < lines_.Count(); ++line_, column_ = 0) {
        const PascalToken t = NextPascalToken(lines_[line_], column_, open_);
        if (t.Text.empty())
            continue;
        CodeToken token;
        token.Text = t.Text;
        token.Line = static_cast<std::uint32_t>(line_);
        token.Column = static_cast<std::uint32_t>(t.At);
        token.Word = t.IsWord();
        window_.push_back(token);
        return true;
    }
    return false;
}

} // namespace zv
