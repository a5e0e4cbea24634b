#include "cli/terminal_text.h"

#include <array>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zv::cli {

namespace {

constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

void AppendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool NamesUtf8(std::string_view locale) {
    const auto dot = locale.find('.');
    if (dot == std::string_view::npos)
        return false;
    std::string set;
    for (char c : locale.substr(dot + 1, locale.find('@', dot) - dot - 1))
        if (c != '-')
            set += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return set == "utf8";
}

} // namespace

std::string Backslashes(std::string_view line) {
    std::string out(line);
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

std::string NativeSeparators(std::string_view line) {
#ifdef _WIN32
    return Backslashes(line);
#else
    return std::string(line);
#endif
}

bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
    for (const char* name : {lcAll, lcCtype, lang})
        if (name && *name)
            return NamesUtf8(name);
    return false;
}

bool TerminalIsUtf8() {
#ifdef _WIN32
    return ::GetConsoleOutputCP() == CP_UTF8;
#else
    return LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
#endif
}

std::string Win1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        AppendUtf8(out, b >= 0x80 && b <= 0x9F ? High[b - 0x80] : char16_t(b));
    }
    return out;
}

} // namespace zv::cli
