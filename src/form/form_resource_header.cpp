/*
 * Checks and skips the header in front of a component stream, builds one for a new stream, and
 * locates its size field.
 */
#include "form/form_resource_header.h"

#include "base/text.h"

namespace zv::stream {

void SkipResourceHeader(ByteReader& reader) {
    if (reader.U8() != 0xFF || reader.U8() != 0x0A || reader.U8() != 0x00)
        throw Error(msg::InvalidStreamFormat);
    while (reader.U8() != 0) {
    }
    reader.Skip(2 + 4); // memory flags, size
}

std::string ResourceHeader(std::string_view className, std::uint32_t streamSize) {
    // The explicit length keeps the trailing zero byte, which would otherwise end the literal.
    std::string out("\xFF\x0A\x00", 3);
    out += UpperAZ(className);
    out += '\0';
    out += "\x30\x10";
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((streamSize >> (8 * i)) & 0xFF);
    return out;
}

std::size_t ResourceHeaderSizeOffset(std::string_view className) {
    return 3 + className.size() + 1 + 2;
}

} // namespace zv::stream
