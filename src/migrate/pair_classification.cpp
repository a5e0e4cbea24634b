#include "migrate/pair_classification.h"

#include "base/messages.h"
#include "base/string_list.h"
#include "base/text.h"
#include "form/form_stream.h"

#include <array>
#include <cctype>
#include <exception>

namespace zv {

namespace {

constexpr std::array<std::string_view, 3> Zorvane1Classes = {"TZorvane", "TZVDetailLink",
                                                             "TZVDBCalc"};
constexpr std::string_view Zorvane3Class = "TZorvan";

void Note(FormClasses& found, std::string_view cls) {
    for (auto name : Zorvane1Classes)
        if (SameTextCI(cls, name))
            found.Zorvane1 = true;
    if (SameTextCI(cls, Zorvane3Class))
        found.Zorvane3 = true;
}

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// "object Name: TClass", "inherited Name: TClass [2]", "inline TClass".
void ScanFormText(std::string_view text, FormClasses& found) {
    StringList lines;
    lines.LoadFromText(text);
    for (const auto& raw : lines.Lines()) {
        const std::string line = Trim(raw);
        const auto space = line.find_first_of(" \t");
        if (space == std::string::npos)
            continue;
        const std::string keyword = UpperAZ(line.substr(0, space));
        if (keyword != "OBJECT" && keyword != "INHERITED" && keyword != "INLINE")
            continue;
        std::string_view rest(line);
        rest.remove_prefix(space);
        if (auto colon = rest.find(':'); colon != std::string_view::npos)
            rest.remove_prefix(colon + 1);
        while (!rest.empty() && IsBlank(rest.front()))
            rest.remove_prefix(1);
        std::size_t end = 0;
        while (end < rest.size() && !IsBlank(rest[end]) && rest[end] != '[')
            ++end;
        Note(found, rest.substr(0, end));
    }
}

// A binary form stores a class name as a length byte and its characters.
void ScanStoredNames(std::string_view bytes, FormClasses& found) {
    auto stored = [&](std::string_view name) {
        std::string needle(1, static_cast<char>(name.size()));
        needle += name;
        return bytes.find(needle) != std::string_view::npos;
    };
    for (auto name : Zorvane1Classes)
        if (stored(name))
            found.Zorvane1 = true;
    if (stored(Zorvane3Class))
        found.Zorvane3 = true;
}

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
            end = text.find("*)", i + 2);
            if (end != std::string_view::npos)
                ++end;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            end = text.find_first_of("\r\n", i);
            if (end != std::string_view::npos)
                --end;
        } else if (c == '\'') {
            end = text.find('\'', i + 1);
        } else {
            out += c;
            ++i;
            continue;
        }
        end = end == std::string_view::npos ? text.size() : end + 1;
        out += ' ';
        i = end;
    }
    return out;
}

} // namespace

FormClasses ScanFormClasses(std::string_view formBytes) {
    FormClasses found;
    if (formBytes.empty())
        return found;
    if (formBytes.front() == 'o') {
        ScanFormText(formBytes, found);
        return found;
    }
    try {
        ScanFormText(ObjectResourceToText(formBytes), found);
    } catch (const std::exception&) {
        // Not a form the stream reads: a damaged one, or form text that does
        // not begin with "object" (an inherited form, a byte-order mark).
        ScanStoredNames(formBytes, found);
        ScanFormText(formBytes, found);
    }
    return found;
}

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
            i = std::min(upper.find(',', j), end);
        }
        at = end;
    }
    return uses;
}

bool OpensAsDescendant(std::string_view head) {
    if (const auto tpf0 = head.find("TPF0"); tpf0 != std::string_view::npos) {
        // Filer flags come as one byte 0xF0 | flags before the class name;
        // flag 1 is "inherited".
        if (tpf0 + 4 >= head.size())
            return false;
        const auto flags = static_cast<unsigned char>(head[tpf0 + 4]);
        return (flags & 0xF0) == 0xF0 && (flags & 0x01) != 0;
    }
    if (head.starts_with("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    while (!head.empty() && IsBlank(head.front()))
        head.remove_prefix(1);
    return UpperAZ(head.substr(0, 10)) == "INHERITED " ||
           UpperAZ(head.substr(0, 10)) == "INHERITED\t";
}

PairKind ClassifyPair(std::string_view formBytes, const std::string* unitText) {
    const FormClasses classes = ScanFormClasses(formBytes);
    const UnitUses uses = unitText ? ScanUses(*unitText) : UnitUses{};
    if (classes.Zorvane1 || uses.Zorvan)
        return unitText ? PairKind::Zorvane1 : PairKind::UnitMissing;
    if (classes.Zorvane3 || uses.Zorvax)
        return PairKind::Zorvane3;
    return PairKind::NoReport;
}

std::string SkipReason(PairKind kind) {
    switch (kind) {
    case PairKind::Zorvane1:
        return {};
    case PairKind::Zorvane3:
        return msg::SkipAlreadyZorvane3;
    case PairKind::NoReport:
        return msg::SkipNoReport;
    case PairKind::UnitMissing:
        return msg::SkipUnitMissing;
    }
    return {};
}

} // namespace zv
