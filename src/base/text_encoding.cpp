/*
 * Converts between Windows-1252, UTF-8 and UTF-32, and tells whether bytes are UTF-8. DecodeUtf8
 * is the one place that judges UTF-8: IsUtf8 runs it with a callback that does nothing,
 * Utf8ToUtf32 with one that collects. In the other direction Win1252Char maps each byte and
 * AppendUtf8 encodes it; TextToUtf8 picks between keeping the bytes and that conversion.
 */
#include "base/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace zv {

namespace {

// Indexed by byte - 0x80; outside 80 to 9F a byte is its own code point and needs no entry.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// Writes at most three bytes, which covers what Win1252Char returns, 0x2122 being the largest.
void AppendUtf8(std::string& out, char32_t c) {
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

} // namespace

char16_t Win1252Char(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? High[byte - 0x80] : char16_t(byte);
}

std::string Win1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes)
        AppendUtf8(out, Win1252Char(static_cast<unsigned char>(ch)));
    return out;
}

namespace {

// Calls take with each character of well-formed UTF-8; false on any
// ill-formed sequence.
template <typename Take> bool DecodeUtf8(std::string_view bytes, Take take) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        // The leading bits give the length; 0 marks a byte that can't begin a character, such as a
        // continuation byte (80 to BF) or F8 and above.
        const std::size_t length = b < 0x80         ? 1
                                   : (b >> 5) == 6  ? 2
                                   : (b >> 4) == 14 ? 3
                                   : (b >> 3) == 30 ? 4
                                                    : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        // The mask drops the length bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2 82
        // AC starts as 2, becomes 0x82, then 0x20AC.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        // The least value that needs each length, by length: C0 80 decodes to 0, below 0x80, and
        // is refused as overlong.
        constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < Least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        take(c);
        i += length;
    }
    return true;
}

} // namespace

bool IsUtf8(std::string_view bytes) {
    // Most texts are ASCII: eight bytes at a time until the first that is not.
    std::size_t ascii = 0;
    for (std::uint64_t word; ascii + 8 <= bytes.size(); ascii += 8) {
        std::memcpy(&word, bytes.data() + ascii, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
    }
    // All bytes skipped are ASCII, so the rest begins at a character boundary; it also holds a
    // tail of under eight bytes.
    return DecodeUtf8(bytes.substr(ascii), [](char32_t) {});
}

bool Utf8ToUtf32(std::string_view bytes, std::u32string& out) {
    return DecodeUtf8(bytes, [&](char32_t c) { out += c; });
}

std::string TextToUtf8(std::string_view bytes) {
    // Tested first because Windows-1252 decoding accepts any bytes. A lone E9 fails here and
    // becomes C3 A9.
    if (IsUtf8(bytes))
        return std::string(bytes);
    return Win1252ToUtf8(bytes);
}

} // namespace zv
