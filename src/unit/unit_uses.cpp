#include "unit/unit_uses.h"

#include "base/text.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace zv {

namespace {

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// The unit text read a character at a time, each comment and string
// literal read as one blank: the uses clause is found without a copy of the
// unit.
class CodeChars {
  public:
    explicit CodeChars(std::string_view text) : text_(text) {}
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

} // namespace

UnitUses ScanUses(std::string_view unitText) {
    UnitUses uses;
    CodeChars chars(unitText);
    // The last four characters read, one a byte, and the one before them.
    constexpr std::uint32_t Uses = 0x55534553; // "USES"
    std::uint32_t last = 0;
    int have = 0, before = -1;
    for (int c = chars.Next(); c >= 0;) {
        if (have == 4)
            before = static_cast<int>(last >> 24);
        else
            ++have;
        last = (last << 8) | static_cast<std::uint32_t>(c);
        c = chars.Next();
        if (have < 4 || last != Uses || IsIdent(before) || IsIdent(c))
            continue;
        // Each entry's first name, up to the semicolon: "Zorvan",
        // "Zorvan in 'Zorvan.pas'".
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
        // The search goes on from the semicolon.
        last = 0;
        have = 0;
        before = -1;
    }
    return uses;
}

} // namespace zv
