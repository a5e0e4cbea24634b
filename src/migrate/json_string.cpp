/*
 * Appends text to a caller's buffer as quoted JSON strings, copying clean runs whole and escaping
 * byte by byte. AppendJsonText settles the encoding first, then AppendJsonString turns the
 * run-time mode into a template argument, so the loop tests no mode at run time. Append skips
 * ahead with the eight-byte test and lets the one-byte test pick the bytes to escape, so both must
 * cover the same set.
 */
#include "migrate/json_string.h"

#include "base/text_encoding.h"

#include <cstdint>
#include <cstring>

namespace zv {

namespace {

// Whether some byte of the eight of word is below 0x20, a quote, a
// backslash, or for the page "<".
template <JsonEscapes E> bool NeedsEscape(std::uint64_t word) {
    constexpr std::uint64_t Ones = 0x0101010101010101ull, High = Ones * 0x80;
    const auto zero = [](std::uint64_t x) { return (x - Ones) & ~x & High; };
    // A byte 0x1f less 0x20 wraps to 0xff and is flagged, while ~word drops bytes from 0x80 up, so
    // UTF-8 sequences pass. A borrow may also flag a byte above a true match, but never without
    // one: only found != 0 means something, not the position.
    std::uint64_t found = ((word - Ones * 0x20) & ~word & High) | zero(word ^ (Ones * '"')) |
                          zero(word ^ (Ones * '\\'));
    if constexpr (E == JsonEscapes::Page)
        found |= zero(word ^ (Ones * '<'));
    return found != 0;
}

template <JsonEscapes E> bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || (E == JsonEscapes::Page && c == '<');
}

// The short escape the JSON library writes for c, or 0.
char ShortEscape(unsigned char c) {
    switch (c) {
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\f':
        return 'f';
    case '\r':
        return 'r';
    default:
        return 0;
    }
}

template <JsonEscapes E> void Append(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Eight bytes at a time past those that need nothing.
        for (std::uint64_t word; i + 8 <= text.size(); i += 8) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if (NeedsEscape<E>(word))
                break;
        }
        // The skip can stop exactly at the end, where text[i] must not be read.
        if (i == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (!NeedsEscape<E>(c))
            continue;
        out.append(text, from, i - from);
        from = i + 1;
        out += '\\';
        if (c == '"' || c == '\\') {
            out += static_cast<char>(c);
        } else if (const char letter = E == JsonEscapes::Report ? ShortEscape(c) : 0) {
            out += letter;
        } else {
            out += "u00";
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    out.append(text, from, text.size() - from);
    out += '"';
}

} // namespace

void AppendJsonString(std::string& out, std::string_view utf8, JsonEscapes escapes) {
    if (escapes == JsonEscapes::Page)
        Append<JsonEscapes::Page>(out, utf8);
    else
        Append<JsonEscapes::Report>(out, utf8);
}

// One invalid sequence makes the whole text count as Windows-1252, not just the bytes around it.
void AppendJsonText(std::string& out, std::string_view bytes, JsonEscapes escapes) {
    if (IsUtf8(bytes))
        AppendJsonString(out, bytes, escapes);
    else
        AppendJsonString(out, Win1252ToUtf8(bytes), escapes);
}

} // namespace zv
