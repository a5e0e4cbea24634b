/*
 * Decides whether output may be UTF-8, from the console code page on Windows and from locale
 * variables elsewhere.
 */
#include "cli/terminal_text.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zv::cli {

namespace {

bool NamesUtf8(std::string_view locale) {
    const auto dot = locale.find('.');
    if (dot == std::string_view::npos)
        return false;
    std::string set;
    // Without an "@" the count is huge and substr stops at the end. "en_US.UTF-8@euro" gives 11 -
    // 5 - 1 = 5 characters, "UTF-8", folded to "utf8".
    for (char c : locale.substr(dot + 1, locale.find('@', dot) - dot - 1))
        if (c != '-')
            set += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return set == "utf8";
}

} // namespace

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

} // namespace zv::cli
