#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Exact conversions between decimal text and the binary floating-point values
// of the component stream. No step relies on the machine's long double.
namespace zv::stream {

// A decimal number as read from form text: value = digits x 10^exponent.
struct DecimalNumber {
    bool negative = false;
    std::string digits; // decimal digits only, possibly with leading zeros
    long long exponent = 0;
};

// General format: at most 15 significant digits, "." as separator, no trailing
// zeros, exponent form when the decimal exponent is below -4 or 15 and above.
std::string ExtendedToText(const unsigned char bytes[10]);
std::string DoubleToText(std::uint64_t bits);
std::string SingleToText(std::uint32_t bits);
std::string CurrencyToText(std::int64_t scaled); // value x 10000

// Correctly rounded (to nearest, ties to even).
std::array<unsigned char, 10> DecimalToExtended(const DecimalNumber& number);
std::uint64_t DecimalToDouble(const DecimalNumber& number);
std::uint32_t DecimalToSingle(const DecimalNumber& number);
// False when the value does not fit the 64-bit currency range.
bool DecimalToCurrency(const DecimalNumber& number, std::int64_t& scaled);

} // namespace zv::stream
