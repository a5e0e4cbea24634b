/*
 * Converts between UTF-8 and UTF-16 with the Windows calls, each time measuring first and then
 * filling a string of that size.
 */
#ifdef _WIN32

#include "base/wide_text.h"

#include <windows.h>

namespace zv {

std::wstring WidenUtf8(std::string_view utf8, bool* ok) {
    if (ok)
        *ok = true;
    // The Windows call fails on a zero length, so empty text would otherwise be reported as
    // invalid.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // With an explicit length no terminator is counted, so n is exactly the result's size.
    const int n =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (n <= 0) {
        if (ok)
            *ok = false;
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), n);
    return wide;
}

std::string NarrowToUtf8(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

} // namespace zv

#endif
