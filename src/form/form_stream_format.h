#pragma once

#include <cstdint>

// Value-type bytes and object flags of the binary component stream.
namespace zv::stream {

enum ValueType : std::uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

inline constexpr std::uint8_t FlagInherited = 1;
inline constexpr std::uint8_t FlagChildPos = 2;
inline constexpr std::uint8_t FlagInline = 4;

inline constexpr char Signature[4] = {'T', 'P', 'F', '0'};

// Objects, lists and collections may nest this deep; real forms stay far below.
// The limit keeps the indentation of the text (two blanks per level) bounded.
inline constexpr int MaxNesting = 1000;

} // namespace zv::stream
