/*
 * Turns 8-bit text into UTF-16 for display. File text maps byte by byte, while a message is tried
 * as UTF-8 first and read as Windows-1252 if that fails.
 */
#include "app/display_text.h"

#include "base/text_encoding.h"

#include <array>
#include <cstdint>

namespace zv {

namespace {

// Appends the UTF-16 of valid UTF-8; false on any invalid sequence.
bool Utf8ToUtf16(std::string_view bytes, std::u16string& out) {
    std::u32string chars;
    if (!Utf8ToUtf32(bytes, chars))
        return false;
    for (const char32_t c : chars) {
        if (c >= 0x10000) {
            // Above 0xFFFF a character needs a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
            // giving 0xD83D and 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return true;
}

} // namespace

std::u16string Win1252ToUtf16(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    std::size_t i = 0;
    for (char ch : bytes)
        out[i++] = Win1252Char(static_cast<unsigned char>(ch));
    return out;
}

std::u16string MessageToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    // The choice covers the whole message, and a failed attempt has appended nothing to out.
    if (Utf8ToUtf16(bytes, out))
        return out;
    return Win1252ToUtf16(bytes);
}

} // namespace zv
