#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/messages.h"
#include "form/form_stream_format.h"

namespace zv::stream {

// Builds a component stream: little-endian numbers and the smallest encoding
// of each value.
class StreamWriter {
  public:
    void Reserve(std::size_t n) { out_.reserve(n); }
    std::size_t Size() const { return out_.size(); }
    std::string Take() { return std::move(out_); }

    void Raw(std::string_view bytes) { out_.append(bytes); }
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U16(std::uint16_t v) { Fixed(v, 2); }
    void U32(std::uint32_t v) { Fixed(v, 4); }
    void U64(std::uint64_t v) { Fixed(v, 8); }
    void Truncate(std::size_t size) { out_.resize(size); }
    void PatchU32(std::size_t offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out_[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }

    // A length byte and the bytes; names are at most 255 bytes long.
    void ShortString(std::string_view s) {
        U8(static_cast<std::uint8_t>(s.size()));
        out_.append(s);
    }

    // The narrowest range that holds the value wins: 127 takes two bytes with its type, 128 takes
    // three.
    void Integer(std::int64_t v) {
        if (v >= INT8_MIN && v <= INT8_MAX) {
            U8(vaInt8);
            U8(static_cast<std::uint8_t>(v));
        } else if (v >= INT16_MIN && v <= INT16_MAX) {
            U8(vaInt16);
            U16(static_cast<std::uint16_t>(v));
        } else if (v >= INT32_MIN && v <= INT32_MAX) {
            U8(vaInt32);
            U32(static_cast<std::uint32_t>(v));
        } else {
            U8(vaInt64);
            U64(static_cast<std::uint64_t>(v));
        }
    }

    // 8-bit strings as short or long strings; wide ones as UTF-16.
    void String(const std::u16string& s, bool wide) {
        if (s.size() > UINT32_MAX)
            throw Error(msg::StreamWriteError);
        if (wide) {
            U8(vaWString);
            U32(static_cast<std::uint32_t>(s.size()));
            for (char16_t c : s)
                U16(static_cast<std::uint16_t>(c));
            return;
        }
        if (s.size() <= 255) {
            U8(vaString);
            U8(static_cast<std::uint8_t>(s.size()));
        } else {
            U8(vaLString);
            U32(static_cast<std::uint32_t>(s.size()));
        }
        std::size_t at = out_.size();
        out_.resize(at + s.size());
        // Only the low byte of each unit is kept, so a caller passing wide as false must have no
        // unit above 255.
        for (std::size_t i = 0; i < s.size(); ++i)
            out_[at + i] = static_cast<char>(s[i]);
    }

  private:
    void Fixed(std::uint64_t v, int n) {
        char bytes[8];
        for (int i = 0; i < n; ++i)
            bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        out_.append(bytes, static_cast<std::size_t>(n));
    }
    std::string out_;
};

} // namespace zv::stream
