/*
 * Finds out which of two report units the uses clauses of a unit name. ScanUses first blanks
 * comments and string literals, so that a "uses" or a semicolon inside them cannot mislead it. It
 * then searches an upper-case copy for the whole word USES and reads the entries up to the next
 * semicolon, going on to later clauses after that.
 */
#include "unit/unit_uses.h"

#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zv {

namespace {

// The dot counts as part of a name, so "Lib.Zorvan" is read as one name and does not match
// "Zorvan".
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// The unit text with comments and string literals turned into blanks.
std::string WithoutComments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        std::size_t end = i + 1;
        if (c == '{') {
            end = text.find('}', i);
        } else if (c == '(' && i + 1 < text.size() && text[i + 1] == '*') {
            // Searching from i + 2 keeps the star of "(*)" from closing the comment it opens.
            end = text.find("*)", i + 2);
            if (end != std::string_view::npos)
                ++end;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            end = text.find_first_of("\r\n", i);
            // Steps back so that the line break itself stays in the output.
            if (end != std::string_view::npos)
                --end;
        } else if (c == '\'') {
            // A doubled quote inside a literal reads as two literals side by side, which are
            // blanked just the same.
            end = text.find('\'', i + 1);
        } else {
            out += c;
            ++i;
            continue;
        }
        // Each branch leaves end on the last character to skip; an unclosed comment or literal
        // runs to the end of the text.
        end = end == std::string_view::npos ? text.size() : end + 1;
        // One blank keeps the neighbours apart: "uses{x}Zorvan" becomes "uses Zorvan".
        out += ' ';
        i = end;
    }
    return out;
}

} // namespace

UnitUses ScanUses(std::string_view unitText) {
    UnitUses uses;
    const std::string text = WithoutComments(unitText);
    const std::string upper = UpperAZ(text);
    std::size_t at = 0;
    while ((at = upper.find("USES", at)) != std::string::npos) {
        const bool wordStart = at == 0 || !IsIdentChar(upper[at - 1]);
        const bool wordEnd = at + 4 >= upper.size() || !IsIdentChar(upper[at + 4]);
        at += 4;
        if (!wordStart || !wordEnd)
            continue;
        // A clause without a semicolon runs to the end of the text.
        const std::size_t end = std::min(upper.find(';', at), upper.size());
        // Each entry's first name: "Zorvan", "Zorvan in 'Zorvan.pas'".
        std::size_t i = at;
        while (i < end) {
            while (i < end && !IsIdentChar(upper[i]))
                ++i;
            std::size_t j = i;
            while (j < end && IsIdentChar(upper[j]))
                ++j;
            const std::string name = upper.substr(i, j - i);
            if (name == "ZORVAN")
                uses.Zorvan = true;
            else if (name == "ZORVAX")
                uses.Zorvax = true;
            // Jumping to the next comma passes over the "in" part of an entry; after the last
            // entry it ends the loop.
            i = std::min(upper.find(',', j), end);
        }
        at = end;
    }
    return uses;
}

} // namespace zv
