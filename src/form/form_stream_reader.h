/*
 * Gives the form stream code a cursor over bytes it does not own: the reads check the remaining
 * length first and then advance one shared position.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/errors.h"
#include "base/messages.h"

namespace zv::stream {

// Bounds-checked little-endian reads over a byte buffer; running past the end
// fails with "Stream read error" before anything is allocated.
class ByteReader {
  public:
    explicit ByteReader(std::string_view data) : data_(data) {}

    // pos_ stays at or below the size, so this subtraction cannot wrap.
    std::size_t Remaining() const { return data_.size() - pos_; }
    std::size_t Position() const { return pos_; }

    void Need(std::size_t n) const {
        // Comparing with the remainder avoids pos_ + n, which could overflow for a huge n.
        if (n > Remaining())
            throw Error(msg::StreamReadError);
    }
    std::uint8_t Peek() const {
        Need(1);
        return static_cast<std::uint8_t>(data_[pos_]);
    }
    std::uint8_t U8() {
        Need(1);
        return static_cast<std::uint8_t>(data_[pos_++]);
    }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Fixed(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Fixed(4)); }
    std::uint64_t U64() { return Fixed(8); }

    // A view of the next n bytes, consumed.
    std::string_view Bytes(std::size_t n) {
        Need(n);
        // The view points into the caller's buffer and is valid only as long as that buffer.
        std::string_view out = data_.substr(pos_, n);
        pos_ += n;
        return out;
    }
    // If the text is cut short, the length byte has already been consumed when this throws.
    std::string_view ShortString() { return Bytes(U8()); }
    void Skip(std::size_t n) { Bytes(n); }

  private:
    std::uint64_t Fixed(std::size_t n) {
        Need(n);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(data_[pos_ + i])) << (8 * i);
        pos_ += n;
        return v;
    }

    std::string_view data_;
    std::size_t pos_ = 0;
};

} // namespace zv::stream
