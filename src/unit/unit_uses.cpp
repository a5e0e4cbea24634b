#include "unit/unit_uses.h"

#include "base/text.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace zv {

namespace {

// The dot counts as part of a name, so "Lib.Zorvan" is read as one name and does not match
// "Zorvan".
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// The unit text read a character at a time, each comment and string
// literal read as one blank: the uses clause is found without a copy of the
// unit.
class CodeChars {
  public:
    explicit CodeChars(std::string_view text) : text_(text) {}
    explicit CodeChars(std::string_view text, std::size_t at) : text_(text), i_(at) {}
    std::size_t At() const { return i_; }
    // The next character, upper case ("a" to "z" only), or -1 at the end.
    int Next() {
        if (i_ >= text_.size())
            return -1;
        const char c = text_[i_];
        std::size_t end = i_ + 1;
        if (c == '{') {
            end = text_.find('}', i_);
        } else if (c == '(' && i_ + 1 < text_.size() && text_[i_ + 1] == '*') {
            end = text_.find("*)", i_ + 2);
            if (end != std::string_view::npos)
                ++end;
        } else if (c == '/' && i_ + 1 < text_.size() && text_[i_ + 1] == '/') {
            end = text_.find_first_of("\r\n", i_);
            if (end != std::string_view::npos)
                --end;
        } else if (c == '\'') {
            end = text_.find('\'', i_ + 1);
        } else {
            ++i_;
            // As UpperAZ, here where it is called for every character.
            return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c);
        }
        i_ = end == std::string_view::npos ? text_.size() : end + 1;
        return ' ';
    }

  private:
    std::string_view text_;
    std::size_t i_ = 0;
};

bool IsIdent(int c) {
    return c >= 0 && IsIdentChar(static_cast<char>(c));
}

// Each entry's first name, up to the semicolon: "Zorvan",
// "Zorvan in 'Zorvan.pas'". Gives where the search goes on: behind the
// semicolon.
std::size_t ReadClause(std::string_view text, std::size_t from, UnitUses& uses) {
    CodeChars chars(text, from);
    int c = chars.Next();
    while (c >= 0 && c != ';') {
        while (c >= 0 && c != ';' && !IsIdent(c))
            c = chars.Next();
        std::string name;
        while (IsIdent(c)) {
            name += static_cast<char>(c);
            c = chars.Next();
        }
        if (name == "ZORVAN")
            uses.Zorvan = true;
        else if (name == "ZORVAX")
            uses.Zorvax = true;
        while (c >= 0 && c != ';' && c != ',')
            c = chars.Next();
        if (c == ',')
            c = chars.Next();
    }
    return chars.At();
}

// The bytes the search stops at: what may open a comment or a string, and
// the last letter of "uses".
struct StopTable {
    bool at[256];
    constexpr StopTable() : at() {
        for (unsigned char c : {'{', '(', '/', '\'', 's', 'S'})
            at[c] = true;
    }
};
constexpr StopTable Stops;

bool IsUpperAt(std::string_view text, std::size_t at, char upper) {
    return UpperAZ(text[at]) == upper;
}

} // namespace

UnitUses ScanUses(std::string_view text) {
    // The text as CodeChars reads it, skipping to the next byte that matters:
    // a comment or a string reads as a blank, and what ends one (a brace,
    // a parenthesis, a quote, a line break) is no part of a name either, so
    // "uses" is four letters together in the text itself.
    UnitUses uses;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (!Stops.at[static_cast<unsigned char>(c)]) {
            ++i;
            continue;
        }
        std::size_t end = std::string_view::npos;
        if (c == '{') {
            end = text.find('}', i);
            i = end == std::string_view::npos ? n : end + 1;
        } else if (c == '(' && i + 1 < n && text[i + 1] == '*') {
            end = text.find("*)", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            end = text.find_first_of("\r\n", i);
            i = end == std::string_view::npos ? n : end;
        } else if (c == '\'') {
            end = text.find('\'', i + 1);
            i = end == std::string_view::npos ? n : end + 1;
        } else if ((c == 's' || c == 'S') && i >= 3 && IsUpperAt(text, i - 3, 'U') &&
                   IsUpperAt(text, i - 2, 'S') && IsUpperAt(text, i - 1, 'E') &&
                   (i == 3 || !IsIdentChar(text[i - 4])) &&
                   (i + 1 == n || !IsIdentChar(text[i + 1]))) {
            i = ReadClause(text, i + 1, uses);
        } else {
            ++i;
        }
    }
    return uses;
}

} // namespace zv
