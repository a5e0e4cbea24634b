#include "app/display_text.h"

#include "base/text_encoding.h"

#include <array>
#include <cstdint>

namespace zv {

namespace {

// Appends the UTF-16 of valid UTF-8; false on any invalid sequence.
bool Utf8ToUtf16(std::string_view bytes, std::u16string& out) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        std::size_t length = b < 0x80         ? 1
                             : (b >> 5) == 6  ? 2
                             : (b >> 4) == 14 ? 3
                             : (b >> 3) == 30 ? 4
                                              : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < Least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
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
    if (Utf8ToUtf16(bytes, out))
        return out;
    return Win1252ToUtf16(bytes);
}

} // namespace zv
