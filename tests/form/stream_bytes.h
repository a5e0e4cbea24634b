#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Builds binary component streams byte by byte for the form stream tests.
namespace zv::test {

class StreamBytes {
  public:
    StreamBytes& Byte(std::uint8_t b) {
        bytes_ += static_cast<char>(b);
        return *this;
    }
    StreamBytes& Bytes(std::string_view s) {
        bytes_ += s;
        return *this;
    }
    StreamBytes& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    StreamBytes& Short(std::string_view s) {
        Byte(static_cast<std::uint8_t>(s.size()));
        return Bytes(s);
    }
    // "TPF0", then an object header without flags.
    StreamBytes& Root(std::string_view className, std::string_view name) {
        return Bytes("TPF0").Short(className).Short(name);
    }
    const std::string& Str() const { return bytes_; }

  private:
    std::string bytes_;
};

// The resource header for a stream, with the class name given.
inline std::string Resource(std::string_view className, const std::string& stream) {
    std::string out("\xFF\x0A\x00", 3);
    for (char c : className)
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    out += std::string("\x00\x30\x10", 3);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((stream.size() >> (8 * i)) & 0xFF);
    return out + stream;
}

} // namespace zv::test
