/*
 * Checks floating-point values on their way from form text to bytes and back. ExtendedBytes goes
 * through the full text converter and cuts the 80-bit value out of the resource, while
 * ExtendedText and TextOf call the number functions directly. Conversion to binary has to be
 * correctly rounded, but text output keeps only 15 significant digits, so the two directions are
 * checked against separate tables. Suffixed values and range limits are tested through the
 * converters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/errors.h"
#include "form/form_stream.h"
#include "form/form_stream_float.h"
#include "form/stream_bytes.h"

namespace zv {
namespace {

using stream::DecimalNumber;

std::string Hex(const unsigned char* b, std::size_t n) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i)
            out += ' ';
        out += d[b[i] >> 4];
        out += d[b[i] & 15];
    }
    return out;
}

// Finds the property by its length byte and name (01 'P'), steps over those two bytes to the value
// type, and returns the 10 bytes behind it.
std::string ExtendedBytes(const std::string& text) {
    std::string binary = ObjectTextToResource("object A: TA\n  P = " + text + "\nend\n");
    std::size_t at = binary.find("\x01P") + 2;
    // EXPECT_EQ rather than ASSERT_EQ, because a fatal assertion needs a function that returns
    // void.
    EXPECT_EQ(binary[at], '\x05') << text;
    return Hex(reinterpret_cast<const unsigned char*>(binary.data() + at + 1), 10);
}

// Decimal text to the correctly rounded 80-bit value (bytes little-endian).
TEST(FormStreamFloat, DecimalToExtendedIsCorrectlyRounded) {
    struct Case {
        const char* text;
        const char* bytes;
    };
    // The first eight bytes are the mantissa with an explicit leading bit, the last two the sign
    // and an exponent biased by 16383. For -2.5 = -1.25 * 2^1 the mantissa starts with A0, the
    // exponent is 4000 and the sign makes it C000, stored as 00 C0. Above 2^64 neighbouring values
    // are 2 apart, which is why adding 1 or 3 gives an exact tie. 1E-4952 is less than half the
    // smallest value and becomes zero.
    const Case cases[] = {
        {"0.1", "CD CC CC CC CC CC CC CC FB 3F"},
        {"1.0", "00 00 00 00 00 00 00 80 FF 3F"},
        {"-2.5", "00 00 00 00 00 00 00 A0 00 C0"},
        {"1E20", "00 00 62 AC C5 EB 78 AD 41 40"},
        {"0.0", "00 00 00 00 00 00 00 00 00 00"},
        {"-0.0", "00 00 00 00 00 00 00 00 00 80"},
        // 2^64 + 2^0: exactly between two values, ties to the even one.
        {"18446744073709551617.0", "00 00 00 00 00 00 00 80 3F 40"},
        // 2^64 + 3: between, ties up to the even one.
        {"18446744073709551619.0", "02 00 00 00 00 00 00 80 3F 40"},
        // Just above the tie rounds up.
        {"18446744073709551617.000000000000000000000001", "01 00 00 00 00 00 00 80 3F 40"},
        {"1.18973149535723176502E4932", "FF FF FF FF FF FF FF FF FE 7F"},  // largest
        {"3.64519953188247460253E-4951", "01 00 00 00 00 00 00 00 00 00"}, // smallest
        {"1E-4952", "00 00 00 00 00 00 00 00 00 00"},
        {"3.3621031431120935063E-4932", "00 00 00 00 00 00 00 80 01 00"}, // smallest normal
        {"123.456E-2", "56 BC 91 79 E4 0F 06 9E FF 3F"},
        // At the edges of the 128-bit short cut and just beyond it.
        {"1234567890123456789E-26", "21 4A 14 8D B9 DE 18 D4 E4 3F"},
        {"9999999999999999999E27", "6D 30 9E A1 62 2F 35 E0 97 40"},
        {"0.3333333333333333333", "A9 AA AA AA AA AA AA AA FD 3F"},
        {"44.9791666666667", "32 D0 AA AA AA AA EA B3 04 40"},
        {"5E-27", "DB 9D 58 76 25 06 12 C6 A7 3F"},
        {"7450580596923828125E-30", "3B DF 4F 8D 97 6E 12 83 DA 3F"},
        {"18446744073709551615.0", "FF FF FF FF FF FF FF FF 3E 40"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtendedBytes(c.text), c.bytes) << c.text;
}

// The exponent argument holds the sign as well, in bit 15: 0x3FFF with the top mantissa bit set is
// 1, and 0xBFFF is -1.
std::string ExtendedText(std::uint64_t mantissa, unsigned exponent) {
    unsigned char b[10];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    b[8] = static_cast<unsigned char>(exponent);
    b[9] = static_cast<unsigned char>(exponent >> 8);
    return stream::ExtendedToText(b);
}

// Takes plain digits with an optional leading minus; the minus becomes the sign field and the
// power of ten stays 0.
std::string TextOf(const std::string& decimal) {
    auto bytes = stream::DecimalToExtended(
        {decimal[0] == '-', decimal.substr(decimal[0] == '-' ? 1 : 0), 0});
    return stream::ExtendedToText(bytes.data());
}

TEST(FormStreamFloat, ExtendedTextHas15SignificantDigits) {
    EXPECT_EQ(ExtendedText(0xCCCCCCCCCCCCCCCDull, 0x3FFB), "0.1");
    EXPECT_EQ(ExtendedText(0xAAAAAAAAAAAAAAABull, 0x3FFD), "0.333333333333333");
    EXPECT_EQ(ExtendedText(0xAAAAAAAAAAAAAAABull, 0x3FFE), "0.666666666666667");
    EXPECT_EQ(ExtendedText(0x8000000000000000ull, 0x3FFF), "1");
    EXPECT_EQ(ExtendedText(0x8000000000000000ull, 0xBFFF), "-1");
    EXPECT_EQ(ExtendedText(0, 0), "0");
    EXPECT_EQ(ExtendedText(0, 0x8000), "0"); // read back as the integer 0 in any case
    EXPECT_EQ(ExtendedText(0x8000000000000000ull, 0x7FFF), "INF");
    EXPECT_EQ(ExtendedText(0xFFFFFFFFFFFFFFFFull, 0x7FFE), "1.18973149535723E4932");
    EXPECT_EQ(ExtendedText(1, 0), "3.64519953188247E-4951");
    // Exponent form below 1E-4 and from 1E15 on.
    EXPECT_EQ(TextOf("999999999999999"), "999999999999999");
    EXPECT_EQ(TextOf("1000000000000000"), "1E15");
    EXPECT_EQ(TextOf("123456789012345678"), "1.23456789012346E17");
    // Rounding sixteen nines to 15 digits carries into a new digit, so the exponent has to be
    // settled after rounding.
    EXPECT_EQ(TextOf("9999999999999999"), "1E16");
    EXPECT_EQ(ExtendedBytes("0.0001"), Hex(stream::DecimalToExtended({false, "1", -4}).data(), 10));
    EXPECT_EQ(stream::ExtendedToText(stream::DecimalToExtended({false, "1", -4}).data()), "0.0001");
    EXPECT_EQ(stream::ExtendedToText(stream::DecimalToExtended({false, "15", -6}).data()),
              "1.5E-5");
    EXPECT_EQ(stream::ExtendedToText(stream::DecimalToExtended({true, "12345", -1}).data()),
              "-1234.5");
}

TEST(FormStreamFloat, SuffixedFloatsKeepTheirTypes) {
    struct Case {
        const char* text;
        std::string bytes;
        const char* back;
    };
    // The suffix picks the stored type: s a 4-byte float, d an 8-byte float, c an 8-byte integer
    // counting ten-thousandths. 12.34565c is 123456.5 of those, a tie that goes to the even 123456
    // (bytes 40 E2 01), so it comes back as 12.3456c. 0.1s returns with extra digits because the
    // error of a 4-byte float shows within 15 digits; that of 0.1d does not.
    const Case cases[] = {
        {"0.1s", std::string("\x0F\xCD\xCC\xCC\x3D", 5), "0.100000001490116s"},
        {"1.5S", std::string("\x0F\x00\x00\xC0\x3F", 5), "1.5s"},
        {"12.34565c", std::string("\x10\x40\xE2\x01\x00\x00\x00\x00\x00", 9), "12.3456c"},
        {"-1c", std::string("\x10\xF0\xD8\xFF\xFF\xFF\xFF\xFF\xFF", 9), "-1c"},
        {"36526.5d", std::string("\x11\x00\x00\x00\x00\xD0\xD5\xE1\x40", 9), "36526.5d"},
        {"0.1d", std::string("\x11\x9A\x99\x99\x99\x99\x99\xB9\x3F", 9), "0.1d"},
    };
    for (const auto& c : cases) {
        std::string binary =
            ObjectTextToResource(std::string("object A: TA\n  P = ") + c.text + "\nend\n");
        std::size_t at = binary.find("\x01P") + 2;
        EXPECT_EQ(binary.substr(at, c.bytes.size()), c.bytes) << c.text;
        EXPECT_EQ(ObjectResourceToText(binary),
                  std::string("object A: TA\r\n  P = ") + c.back + "\r\nend\r\n");
    }
}

TEST(FormStreamFloat, ValuesOutOfRangeAreRejected) {
    for (const char* value : {"1.2E4932", "-1E5000", "3.5E38s", "1.8E308d"})
        EXPECT_THROW(ObjectTextToResource(std::string("object A: TA\n  P = ") + value + "\nend\n"),
                     Error)
            << value;
    EXPECT_NO_THROW(ObjectTextToResource("object A: TA\n  P = 3.4E38s\nend\n"));
    // 1E15 times 10000 is 1E19, more than a signed 64-bit integer holds. The value on the next
    // line scales to exactly 9223372036854775807, the largest that fits.
    EXPECT_THROW(ObjectTextToResource("object A: TA\n  P = 1E15c\nend\n"), Error);
    EXPECT_NO_THROW(ObjectTextToResource("object A: TA\n  P = 922337203685477.5807c\nend\n"));
}

} // namespace
} // namespace zv
