#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "form/form_stream_reader.h"

// The 16-bit Windows resource header (type 10, RCDATA) in front of a form's
// component stream.
namespace zv::stream {

// Checks 0xFF 0x0A 0x00 and skips the name, memory flags and size.
void SkipResourceHeader(ByteReader& reader);

// The header for a stream of streamSize bytes whose root class is className.
// The name is upper-cased (only "a" to "z").
std::string ResourceHeader(std::string_view className, std::uint32_t streamSize);

// Offset of the 4-byte size field within a header made for className.
std::size_t ResourceHeaderSizeOffset(std::string_view className);

} // namespace zv::stream
