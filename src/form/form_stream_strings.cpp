#include "form/form_stream_strings.h"

#include <string>

namespace zv::stream {

namespace {

constexpr std::size_t PieceLength = 64;

void PutCode(TextSink& out, unsigned code) {
    char buf[8];
    int n = 0;
    // Digits come out lowest first and are written back in reverse; the do-while gives code 0 its
    // "0".
    do {
        buf[n++] = static_cast<char>('0' + code % 10);
        code /= 10;
    } while (code != 0);
    out.Put('#');
    while (n > 0)
        out.Put(buf[--n]);
}

bool AsCode(unsigned code, bool wide) {
    return code < 32 || code == '\'' || (wide && code > 255);
}

template <typename Unit, typename Wide>
void WritePieces(TextSink& out, const Unit* data, std::size_t size, int level, Wide isWide) {
    if (size == 0) {
        out.Put("''");
        return;
    }
    if (size > PieceLength)
        out.NewLine(level + 1);
    for (std::size_t start = 0; start < size; start += PieceLength) {
        if (start != 0) {
            out.Put(" +");
            out.NewLine(level + 1);
        }
        std::size_t end = std::min(size, start + PieceLength);
        bool quoted = false;
        for (std::size_t i = start; i < end;) {
            auto code = static_cast<unsigned>(data[i]);
            if (AsCode(code, isWide)) {
                if (quoted) {
                    out.Put('\'');
                    quoted = false;
                }
                PutCode(out, code);
                ++i;
                continue;
            }
            // A run of quoted characters is put at once.
            char run[PieceLength];
            std::size_t n = 0;
            for (; i < end && !AsCode(static_cast<unsigned>(data[i]), isWide); ++i)
                run[n++] = static_cast<char>(data[i]);
            if (!quoted) {
                out.Put('\'');
                quoted = true;
            }
            out.Put(std::string_view(run, n));
        }
        if (quoted)
            out.Put('\'');
    }
}

} // namespace

void WriteString(TextSink& out, std::string_view value, int level) {
    WritePieces(out, reinterpret_cast<const unsigned char*>(value.data()), value.size(), level,
                false);
}

void WriteWideString(TextSink& out, const std::vector<char16_t>& value, int level) {
    WritePieces(out, value.data(), value.size(), level, true);
}

std::vector<char16_t> WideFromBytes(std::string_view bytes) {
    // The division drops an odd last byte.
    std::vector<char16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return out;
}

std::vector<char16_t> WideFromUtf8(std::string_view bytes) {
    std::vector<char16_t> out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i < bytes.size()) {
        unsigned char b = at(i);
        // C0 and C1 are left out because they could only begin overlong forms.
        int extra = b >= 0xF0 && b <= 0xF4   ? 3
                    : b >= 0xE0 && b <= 0xEF ? 2
                    : b >= 0xC2 && b <= 0xDF ? 1
                                             : 0;
        char32_t cp = b;
        bool valid = extra > 0;
        if (valid) {
            // Keeps the payload bits of the lead byte. For E2 82 AC that is 2, and the two
            // following bytes bring it to 0x20AC.
            cp = b & (0x3F >> extra);
            for (int k = 1; k <= extra && valid; ++k) {
                if (i + k >= bytes.size() || (at(i + k) & 0xC0) != 0x80)
                    valid = false;
                else
                    cp = (cp << 6) | (at(i + k) & 0x3F);
            }
            // No overlong forms, surrogates or values beyond the code space.
            if (valid && ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                          (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))))
                valid = false;
        }
        if (!valid) {
            out.push_back(static_cast<char16_t>(b));
            // Only the lead byte is consumed, so the bytes after it are tried again as possible
            // starts.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits the value into a surrogate pair: 0x1F600 leaves 0xF600, which gives D83D and
            // DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace zv::stream
