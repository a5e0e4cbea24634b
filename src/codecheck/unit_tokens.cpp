#include "codecheck/unit_tokens.h"

#include "base/text.h"

namespace zv {

namespace {

bool WordStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool WordChar(char c) {
    return WordStart(c) || (c >= '0' && c <= '9');
}

} // namespace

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
        const std::string_view s = lines_[line_];
        std::size_t i = column_;
        while (i < s.size()) {
            if (open_) {
                const std::string_view close = open_ == '{' ? "}" : "*)";
                const std::size_t at = s.find(close, i);
                if (at == std::string_view::npos) {
                    i = s.size();
                    break;
                }
                i = at + close.size();
                open_ = 0;
                continue;
            }
            const char c = s[i];
            if (static_cast<unsigned char>(c) <= 32) {
                ++i;
                continue;
            }
            if (c == '{' || (c == '(' && i + 1 < s.size() && s[i + 1] == '*')) {
                open_ = c;
                i += c == '{' ? 1 : 2;
                continue;
            }
            if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                i = s.size();
                break;
            }
            if (c == '\'') {
                // '' inside a literal is a quote; the line end closes it anyway.
                std::size_t j = i + 1;
                while (j < s.size()) {
                    if (s[j] == '\'') {
                        if (j + 1 < s.size() && s[j + 1] == '\'') {
                            j += 2;
                            continue;
                        }
                        ++j;
                        break;
                    }
                    ++j;
                }
                i = j;
                continue;
            }
            CodeToken token;
            token.Line = static_cast<std::uint32_t>(line_);
            token.Column = static_cast<std::uint32_t>(i);
            if (WordChar(c)) {
                std::size_t j = i;
                while (j < s.size() && WordChar(s[j]))
                    ++j;
                token.Text = s.substr(i, j - i);
                token.Word = true;
                i = j;
            } else {
                token.Text = s.substr(i, 1);
                ++i;
            }
            column_ = i;
            window_.push_back(token);
            return true;
        }
    }
    return false;
}

} // namespace zv
