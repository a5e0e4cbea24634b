/*
 * Converts binary floating-point and scaled currency values to decimal text and back using integer
 * arithmetic alone. Toward text, a value is split into sign, mantissa and power of two, expanded
 * into its exact decimal digits and cut to 15 digits at the end, so it is rounded once. Toward
 * binary, the digits lose their outer zeros and become an integer with at least one bit more than
 * the format's precision, plus a sticky flag for the remainder. One shared step rounds that for
 * the three formats, and the callers pack the result into bits. Currency rounds its decimal digits
 * directly.
 */
#include "form/form_stream_float.h"

#include <algorithm>
#include <vector>

namespace zv::stream {

namespace {

using u128 = unsigned __int128;

constexpr int SignificantDigits = 15;

// ---------------------------------------------------------------------------
// Exact value to text.

// Unsigned integer in base 10^9 limbs, least significant first. Large enough
// for every extended value: 2^64 x 5^16445 has under 11,600 digits.
class DecimalBig {
  public:
    // The do-while stores a limb even for zero, so size_ is at least 1 and Digits can read the top
    // limb.
    explicit DecimalBig(std::uint64_t v) {
        do {
            limbs_[size_++] = static_cast<std::uint32_t>(v % Base);
            v /= Base;
        } while (v != 0);
    }
    void Mul(std::uint32_t f) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            std::uint64_t cur = static_cast<std::uint64_t>(limbs_[i]) * f + carry;
            limbs_[i] = static_cast<std::uint32_t>(cur % Base);
            carry = cur / Base;
        }
        // The carry can exceed one limb: with f = 2^31 it may reach 2147483647, which takes two
        // base 10^9 limbs, hence a loop and not a single append.
        while (carry != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(carry % Base);
            carry /= Base;
        }
    }
    void MulPow2(long long n) {
        // Steps of 31 because 2^31 is the largest power of two that a 32-bit factor can hold.
        for (; n >= 31; n -= 31)
            Mul(1u << 31);
        if (n > 0)
            Mul(1u << n);
    }
    void MulPow5(long long n) {
        for (; n >= 13; n -= 13)
            Mul(1220703125u); // 5^13
        // At most 12 factors are left here, and 5^12 = 244140625 fits 32 bits, as 5^13 still does
        // but 5^14 does not.
        std::uint32_t f = 1;
        for (; n > 0; --n)
            f *= 5;
        if (f != 1)
            Mul(f);
    }
    std::string Digits() const {
        char buf[10];
        std::uint32_t top = limbs_[size_ - 1];
        int n = 0;
        do {
            buf[9 - n++] = static_cast<char>('0' + top % 10);
            top /= 10;
        } while (top != 0);
        std::string out;
        out.reserve(static_cast<std::size_t>(n) + 9 * (size_ - 1));
        out.append(buf + 10 - n, static_cast<std::size_t>(n));
        // Lower limbs are padded to nine digits, since their leading zeros are part of the number:
        // limbs 5 and 1 (lowest first) give "1000000005". The top limb is written without padding.
        for (std::size_t i = size_ - 1; i-- > 0;) {
            std::uint32_t v = limbs_[i];
            for (int k = 8; k >= 0; --k) {
                buf[k] = static_cast<char>('0' + v % 10);
                v /= 10;
            }
            out.append(buf, 9);
        }
        return out;
    }

  private:
    static constexpr std::uint32_t Base = 1000000000u;
    // Not initialised; only the first size_ limbs hold values. Nothing checks the capacity of 1300
    // limbs (11,700 digits), so a wider format would need a larger array.
    std::uint32_t limbs_[1300];
    std::size_t size_ = 0;
};

// digits (no leading zeros) x 10^exponent in general format.
std::string FormatGeneral(bool negative, std::string digits, long long exponent) {
    if (digits.empty() || digits == "0")
        return "0"; // a negative zero reads back as the integer 0 anyway
    // This is the power of ten of the first digit: "12345" with exponent -4 gives 4 - 4 = 0, which
    // prints as 1.2345.
    long long point = static_cast<long long>(digits.size()) - 1 + exponent; // decimal exponent
    if (digits.size() > SignificantDigits) {
        // Looking at one digit is enough for rounding half up, because the digits passed in are
        // exact and not themselves rounded.
        bool up = digits[SignificantDigits] >= '5';
        digits.resize(SignificantDigits);
        if (up) {
            int i = SignificantDigits - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            // All 15 digits were nines and are now zeros. Sixteen nines with exponent 0 become "1"
            // followed by zeros while point goes from 15 to 16, so the text is "1E16".
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++point;
            } else {
                ++digits[i];
            }
        }
    }
    // Runs after rounding because a carry can create new trailing zeros. One digit is kept, as
    // both layouts below need a first digit.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    // The rounded exponent decides the layout, so a carry that lifts the value to 10^15 switches
    // to exponent form. A value of 0.0001 has point -4 and stays in plain form.
    if (point < -4 || point >= SignificantDigits) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(point);
    } else if (point >= 0) {
        auto intLen = static_cast<std::size_t>(point) + 1;
        if (digits.size() <= intLen) {
            out += digits;
            out.append(intLen - digits.size(), '0');
        } else {
            out.append(digits, 0, intLen);
            out += '.';
            out.append(digits, intLen);
        }
    } else {
        out += "0.";
        // The first digit stands -point places after the separator, so one zero fewer goes before
        // it: point -4 gives "0.0001".
        out.append(static_cast<std::size_t>(-point - 1), '0');
        out += digits;
    }
    return out;
}

// mantissa x 2^exponent, exactly, in general format.
std::string FormatBinary(bool negative, std::uint64_t mantissa, long long exponent) {
    if (mantissa == 0)
        return "0"; // a negative zero reads back as the integer 0 anyway
    // Removing factors of two keeps the big number small and turns many fractions into short
    // products. The loop ends because zero has already returned.
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    DecimalBig big(mantissa);
    long long decimalExponent = 0;
    if (exponent >= 0) {
        big.MulPow2(exponent);
    } else {
        // Uses 2^-n = 5^n x 10^-n, so the digits stay an exact integer. For 0.5 the mantissa is 1
        // and the exponent -1: the digits become "5" with decimal exponent -1, and the text is
        // "0.5".
        big.MulPow5(-exponent);
        decimalExponent = exponent;
    }
    return FormatGeneral(negative, big.Digits(), decimalExponent);
}

std::string NonFinite(bool negative, bool nan) {
    if (nan)
        return "NAN";
    return negative ? "-INF" : "INF";
}

// ---------------------------------------------------------------------------
// Decimal text to the nearest binary value.

// Unsigned integer in base 2^32 limbs, least significant first.
class BinaryBig {
  public:
    BinaryBig() = default;
    // Zero is the empty vector, and the top limb of other values is nonzero. IsZero, BitLength and
    // Compare rely on this, so each operation has to keep it.
    explicit BinaryBig(std::uint32_t v) {
        if (v != 0)
            limbs_.push_back(v);
    }
    bool IsZero() const { return limbs_.empty(); }
    void MulAdd(std::uint32_t f, std::uint32_t add) {
        // add enters as the initial carry, so on an empty (zero) number the loop is skipped and
        // add becomes the first limb. The factor must not be zero, as that would leave zero limbs
        // on top.
        std::uint64_t carry = add;
        for (auto& limb : limbs_) {
            std::uint64_t cur = static_cast<std::uint64_t>(limb) * f + carry;
            limb = static_cast<std::uint32_t>(cur);
            carry = cur >> 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void MulPow10(long long n) {
        for (; n >= 9; n -= 9)
            MulAdd(1000000000u, 0);
        std::uint32_t f = 1;
        for (; n > 0; --n)
            f *= 10;
        if (f != 1)
            MulAdd(f, 0);
    }
    long long BitLength() const {
        if (limbs_.empty())
            return 0;
        // __builtin_clz is undefined for zero, which the nonzero top limb rules out.
        return static_cast<long long>(limbs_.size() - 1) * 32 + 32 - __builtin_clz(limbs_.back());
    }
    void ShiftLeft(long long n) {
        if (limbs_.empty() || n == 0)
            return;
        auto words = static_cast<std::size_t>(n / 32);
        int bits = static_cast<int>(n % 32);
        // Whole-limb shifts skip this step because shifting a 32-bit limb right by 32 - 0 would be
        // undefined.
        if (bits != 0) {
            std::uint32_t carry = 0;
            for (auto& limb : limbs_) {
                std::uint32_t next = limb >> (32 - bits);
                limb = (limb << bits) | carry;
                carry = next;
            }
            if (carry != 0)
                limbs_.push_back(carry);
        }
        // The bit shift comes first so that it does not have to run over the new zero limbs at the
        // low end.
        limbs_.insert(limbs_.begin(), words, 0u);
    }
    void ShiftRight1() {
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            limbs_[i] >>= 1;
            // Going upward, limb i + 1 is still unshifted here, so its lowest bit can be moved
            // into the top of limb i.
            if (i + 1 < limbs_.size())
                limbs_[i] |= limbs_[i + 1] << 31;
        }
        Trim();
    }
    int Compare(const BinaryBig& o) const {
        // With no zero limbs on top, the longer number is the larger one.
        if (limbs_.size() != o.limbs_.size())
            return limbs_.size() < o.limbs_.size() ? -1 : 1;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            if (limbs_[i] != o.limbs_[i])
                return limbs_[i] < o.limbs_[i] ? -1 : 1;
        }
        return 0;
    }
    // *this -= o, with *this >= o.
    void Subtract(const BinaryBig& o) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t cur = static_cast<std::int64_t>(limbs_[i]) - borrow -
                               (i < o.limbs_.size() ? o.limbs_[i] : 0);
            // A negative difference borrows 2^32 from the next limb. The precondition ensures that
            // no borrow is left after the top limb.
            borrow = cur < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(cur + (borrow << 32));
        }
        Trim();
    }

  private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;
};

// A binary floating-point format: precision in bits (integer bit included)
// and the exponent range of its normal numbers.
struct Format {
    int precision;
    int minExponent;
    int maxExponent;
};

constexpr Format ExtendedFormat{64, -16382, 16383};
constexpr Format DoubleFormat{53, -1022, 1023};
constexpr Format SingleFormat{24, -126, 127};

// Result: mantissa x 2^exponent, where a normal mantissa has its top bit at
// precision - 1; infinite when the value overflows.
struct Rounded {
    bool infinite = false;
    std::uint64_t mantissa = 0;
    long long exponent = 0; // of the mantissa's lowest bit
};

// Strips leading zeros; moves trailing zeros into the exponent.
void Normalise(std::string_view& digits, long long& exponent) {
    // Only the view shrinks, so the digits' owner must outlive it. "00120" with exponent 0 becomes
    // "12" with exponent 1; a string of zeros becomes empty, which callers treat as zero.
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
        ++exponent;
    }
}

// value = q x 2^-shift (plus a little more when sticky), q of at least
// precision + 1 bits; rounds at the format's last place.
Rounded RoundQuotient(u128 q, long long shift, bool sticky, const Format& format) {
    Rounded r;
    long long length = 0;
    for (u128 t = q; t != 0; t >>= 1)
        ++length;
    // The power of two of the top bit of the value: q = 5 (three bits) with shift 1 is 2.5, and
    // lead is 2 - 1 = 1.
    long long lead = length - 1 - shift;
    // The last place follows the leading bit for normal numbers but stops at the format's minimum
    // exponent, so smaller values lose precision gradually and come out as subnormals.
    long long ulp = std::max<long long>(lead, format.minExponent) - (format.precision - 1);
    // Number of low bits of q to round away. It is at least 1 because q has at least precision + 1
    // bits, which keeps the shifts by drop - 1 below valid.
    long long drop = ulp + shift;
    if (drop > length) {
        return r; // below half the smallest value
    }
    // A shift by the full width of 128 bits would be undefined, and the result is zero there
    // anyway.
    u128 m = drop >= 128 ? 0 : q >> drop;
    bool half = ((q >> (drop - 1)) & 1) != 0;
    bool rest = sticky || (drop > 1 && (q & ((static_cast<u128>(1) << (drop - 1)) - 1)) != 0);
    // Rounds up above the half, and on an exact half only when m is odd. The sticky flag matters
    // here: without it, a value just above the half would pass for a tie.
    if (half && (rest || (m & 1) != 0))
        ++m;
    // Rounding up can carry into one bit too many, as when 53 set bits become 2^53. Halving loses
    // nothing because m is then a power of two.
    if (m >> format.precision) {
        m >>= 1;
        ++ulp;
    }
    // Checked after the carry, since rounding alone can push the largest finite value over the
    // limit.
    if (m != 0 && ulp + format.precision - 1 > format.maxExponent) {
        r.infinite = true;
        return r;
    }
    r.mantissa = static_cast<std::uint64_t>(m);
    r.exponent = ulp;
    return r;
}

constexpr std::uint64_t Pow5[28] = {1ull,
                                    5ull,
                                    25ull,
                                    125ull,
                                    625ull,
                                    3125ull,
                                    15625ull,
                                    78125ull,
                                    390625ull,
                                    1953125ull,
                                    9765625ull,
                                    48828125ull,
                                    244140625ull,
                                    1220703125ull,
                                    6103515625ull,
                                    30517578125ull,
                                    152587890625ull,
                                    762939453125ull,
                                    3814697265625ull,
                                    19073486328125ull,
                                    95367431640625ull,
                                    476837158203125ull,
                                    2384185791015625ull,
                                    11920928955078125ull,
                                    59604644775390625ull,
                                    298023223876953125ull,
                                    1490116119384765625ull,
                                    7450580596923828125ull};

int BitLength(u128 v) {
    int n = 0;
    for (; v != 0; v >>= 1)
        ++n;
    return n;
}

// The common case of at most 19 digits and a small exponent, in 128-bit
// arithmetic; the result is the same as by the general way.
bool RoundSmallDecimal(std::string_view digits, long long exponent, const Format& format,
                       Rounded& r) {
    // Below 5^26 the quotient keeps at least 66 bits.
    if (digits.size() > 19 || exponent > 27 || exponent < -26)
        return false;
    // Nineteen digits stay below 10^19, which fits 64 unsigned bits.
    std::uint64_t d = 0;
    for (char c : digits)
        d = d * 10 + static_cast<std::uint64_t>(c - '0');
    if (exponent >= 0) {
        // 10^e is 5^e x 2^e: the power of five is multiplied in and the power of two goes into
        // shift. The product stays below 2^127, as d has at most 64 bits and 5^27 has 63.
        u128 n = static_cast<u128>(d) * Pow5[exponent];
        long long shift = -exponent;
        int length = BitLength(n);
        // Short products are padded with zero bits because RoundQuotient needs precision + 1 bits.
        // The shift grows by the same amount, so the value is unchanged.
        if (length < format.precision + 1) {
            n <<= format.precision + 1 - length;
            shift += format.precision + 1 - length;
        }
        r = RoundQuotient(n, shift, false, format);
        return true;
    }
    auto k = static_cast<int>(-exponent);
    // Moves the top bit of d to bit 126, so the division leaves as many quotient bits as possible.
    // Here d is not zero, since the caller has stripped leading zeros and returned on empty
    // digits.
    int up = 127 - BitLength(d);
    u128 num = static_cast<u128>(d) << up;
    u128 q = num / Pow5[k];
    bool sticky = num % Pow5[k] != 0;
    // Dividing by 5^k leaves a factor 2^-k to apply, which joins the scaling by 2^up in the shift.
    r = RoundQuotient(q, up + k, sticky, format);
    return true;
}

Rounded RoundDecimal(const DecimalNumber& number, const Format& format) {
    std::string_view digits = number.digits;
    long long exponent = number.exponent;
    Normalise(digits, exponent);
    Rounded r;
    if (digits.empty())
        return r;
    // Far beyond the range of every format: settle without big numbers.
    auto magnitude = static_cast<long long>(digits.size()) + exponent;
    // The value is at least 10^(magnitude - 1), beyond the extended maximum of about 1.2 x
    // 10^4932. The lower bound works likewise against the smallest subnormal, about 3.6 x
    // 10^-4951.
    if (magnitude > 4940) {
        r.infinite = true;
        return r;
    }
    if (magnitude < -4960)
        return r;
    if (RoundSmallDecimal(digits, exponent, format, r))
        return r;
    // More digits than can matter: keep a marker digit for the rest.
    constexpr std::size_t MaxDigits = 20000;
    std::string kept;
    if (digits.size() > MaxDigits) {
        // The dropped digits are not all zero, so a final 1 stands for them.
        exponent += static_cast<long long>(digits.size() - MaxDigits) - 1;
        kept.assign(digits.substr(0, MaxDigits));
        kept += '1';
        digits = kept;
    }

    BinaryBig num;
    std::size_t i = 0;
    // The odd-sized group goes first so that the following ones have nine digits: 20 digits are
    // read as 2, 9 and 9. The scale then reaches at most 10^9, which fits 32 bits.
    std::size_t head = digits.size() % 9 == 0 ? 9 : digits.size() % 9;
    for (std::size_t len = head; i < digits.size(); i += len, len = 9) {
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (std::size_t k = 0; k < len; ++k) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i + k] - '0');
            scale *= 10;
        }
        num.MulAdd(scale, chunk);
    }
    BinaryBig den(1);
    if (exponent >= 0)
        num.MulPow10(exponent);
    else
        den.MulPow10(-exponent);

    // q = floor(num x 2^shift / den) gets precision + 2 or + 3 bits.
    const int quotientBits = format.precision + 3;
    // Aligns the two lengths so that the scaled numerator is precision + 2 bits longer than the
    // denominator. The quotient then lies between 2^(precision + 1) and 2^(precision + 3).
    long long shift = format.precision + 2 - (num.BitLength() - den.BitLength());
    if (shift >= 0)
        num.ShiftLeft(shift);
    else
        den.ShiftLeft(-shift);
    u128 q = 0;
    // Long division in binary: the denominator starts under the highest quotient bit and moves
    // down one bit per step. What remains in num at the end is the remainder.
    den.ShiftLeft(quotientBits - 1);
    for (int bit = quotientBits - 1; bit >= 0; --bit) {
        if (num.Compare(den) >= 0) {
            num.Subtract(den);
            q |= static_cast<u128>(1) << bit;
        }
        den.ShiftRight1();
    }
    bool sticky = !num.IsZero();

    return RoundQuotient(q, shift, sticky, format);
}

// Biased exponent field for a rounded value (0 for subnormals and zero).
std::uint64_t BiasedExponent(const Rounded& r, const Format& format, int bias) {
    // A set top bit marks a normal number. For 1.0 as a double the mantissa is 2^52 and the
    // exponent -52, so the field is -52 + 52 + 1023 = 1023. A subnormal that rounds up to 2^52
    // gets field 1 the same way.
    if (r.mantissa >> (format.precision - 1))
        return static_cast<std::uint64_t>(r.exponent + format.precision - 1 + bias);
    return 0;
}

} // namespace

std::string ExtendedToText(const unsigned char bytes[10]) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[i];
    unsigned se = static_cast<unsigned>(bytes[8]) | static_cast<unsigned>(bytes[9]) << 8;
    bool negative = (se & 0x8000) != 0;
    int exp = static_cast<int>(se & 0x7FFF);
    // The shift discards the explicit integer bit, so infinity is recognised by its fraction bits
    // alone.
    if (exp == 0x7FFF)
        return NonFinite(negative, (mantissa << 1) != 0);
    // Exponent field 0 has the same scale as field 1, hence the max. The 63 moves the scale from
    // the integer bit to the lowest mantissa bit.
    return FormatBinary(negative, mantissa, static_cast<long long>(std::max(exp, 1)) - 16383 - 63);
}

std::string DoubleToText(std::uint64_t bits) {
    bool negative = (bits >> 63) != 0;
    int exp = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((1ull << 52) - 1);
    if (exp == 0x7FF)
        return NonFinite(negative, fraction != 0);
    // Normal numbers do not store their leading 1, so it is added here; subnormals have none. The
    // 1075 below is the bias 1023 plus 52 fraction bits.
    std::uint64_t mantissa = exp == 0 ? fraction : fraction | (1ull << 52);
    return FormatBinary(negative, mantissa, static_cast<long long>(std::max(exp, 1)) - 1075);
}

std::string SingleToText(std::uint32_t bits) {
    bool negative = (bits >> 31) != 0;
    int exp = static_cast<int>((bits >> 23) & 0xFF);
    std::uint32_t fraction = bits & ((1u << 23) - 1);
    if (exp == 0xFF)
        return NonFinite(negative, fraction != 0);
    std::uint64_t mantissa = exp == 0 ? fraction : fraction | (1u << 23);
    return FormatBinary(negative, mantissa, static_cast<long long>(std::max(exp, 1)) - 150);
}

std::string CurrencyToText(std::int64_t scaled) {
    bool negative = scaled < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // has no signed counterpart.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    // The 15-digit limit applies here too: 9223372036854775807 prints as 922337203685478.
    return FormatGeneral(negative, std::to_string(magnitude), -4);
}

std::array<unsigned char, 10> DecimalToExtended(const DecimalNumber& number) {
    Rounded r = RoundDecimal(number, ExtendedFormat);
    std::uint64_t mantissa = r.mantissa;
    std::uint64_t exp = BiasedExponent(r, ExtendedFormat, 16383);
    if (r.infinite) {
        // Infinity keeps the integer bit set in this format, which stores that bit explicitly.
        mantissa = 1ull << 63;
        exp = 0x7FFF;
    }
    std::array<unsigned char, 10> out{};
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    std::uint64_t se = exp | (number.negative ? 0x8000u : 0u);
    out[8] = static_cast<unsigned char>(se);
    out[9] = static_cast<unsigned char>(se >> 8);
    return out;
}

std::uint64_t DecimalToDouble(const DecimalNumber& number) {
    Rounded r = RoundDecimal(number, DoubleFormat);
    // The mask removes the leading 1 of a normal mantissa, which the exponent field implies.
    // Subnormal mantissas lie below it and pass unchanged.
    std::uint64_t bits = r.infinite ? 0x7FFull << 52
                                    : (BiasedExponent(r, DoubleFormat, 1023) << 52) |
                                          (r.mantissa & ((1ull << 52) - 1));
    return bits | (number.negative ? 1ull << 63 : 0);
}

std::uint32_t DecimalToSingle(const DecimalNumber& number) {
    Rounded r = RoundDecimal(number, SingleFormat);
    std::uint64_t bits = r.infinite ? 0xFFull << 23
                                    : (BiasedExponent(r, SingleFormat, 127) << 23) |
                                          (r.mantissa & ((1ull << 23) - 1));
    return static_cast<std::uint32_t>(bits) | (number.negative ? 1u << 31 : 0);
}

bool DecimalToCurrency(const DecimalNumber& number, std::int64_t& scaled) {
    std::string_view digits = number.digits;
    // Adding 4 scales by 10000, so what follows rounds to a whole number of ten-thousandths.
    long long exponent = number.exponent + 4;
    Normalise(digits, exponent);
    if (digits.empty()) {
        scaled = 0;
        return true;
    }
    auto intLen = static_cast<long long>(digits.size()) + exponent;
    // More than 20 integer digits exceed 2^63 in any case; stopping here also keeps the 128-bit
    // accumulator from overflowing.
    if (intLen > 20)
        return false;
    u128 value = 0;
    for (long long i = 0; i < intLen; ++i)
        value = value * 10 + (i < static_cast<long long>(digits.size()) ? digits[i] - '0' : 0);
    if (intLen < static_cast<long long>(digits.size())) {
        // Ties to even on the dropped digits.
        long long first = std::max<long long>(intLen, 0);
        // With a negative intLen the first dropped place is a zero in front of the digits, so the
        // value rounds to 0. For 0.00015 the digits are "15" and intLen is 1: value 1 is odd, the
        // dropped 5 is a tie, and the result is 2.
        int roundDigit = intLen >= 0 ? digits[first] - '0' : 0;
        bool rest = false;
        for (auto i = static_cast<std::size_t>(intLen >= 0 ? first + 1 : 0); i < digits.size(); ++i)
            rest = rest || digits[i] != '0';
        if (roundDigit > 5 || (roundDigit == 5 && (rest || (value & 1) != 0)))
            ++value;
    }
    // Tested after rounding, which may itself reach the limit. The negative side holds one value
    // more, so exactly 2^63 is accepted there. On failure scaled is left untouched.
    u128 limit = static_cast<u128>(1) << 63;
    if (number.negative ? value > limit : value >= limit)
        return false;
    scaled = number.negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(value))
                             : static_cast<std::int64_t>(value);
    return true;
}

} // namespace zv::stream
