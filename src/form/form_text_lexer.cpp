/*
 * Splits form text into tokens, one for each call of Next, as it moves a pointer over the caller's
 * text; that text is not copied and must outlive the lexer. Next skips blanks, counts lines and
 * takes names and single characters itself, while Str and Number read the longer tokens and leave
 * their results in members that later tokens overwrite. IntegerValue converts the digits of the
 * current number only on request. ReadBinary goes on from the same pointer, so it has to be called
 * while "{" is the current token. Errors are thrown with the line held in tokenLine_.
 */
#include "form/form_text_lexer.h"

#include <cstring>

#include "base/errors.h"
#include "base/messages.h"
#include "form/form_stream.h"

namespace zv {

FormTextError::FormTextError(std::string_view reason, int line)
    : Error(FormatMessage(msg::LineError, reason, line)), reason_(reason), line_(line) {}

} // namespace zv

namespace zv::stream {

namespace {

// What each byte may be in a name, looked up: every property line of a form
// is read through its names.
struct NameTable {
    static constexpr unsigned char Start = 1, Part = 2;
    unsigned char of[256];
    constexpr NameTable() : of() {
        for (int c = 0; c < 256; ++c) {
            // Bytes from 0x80 up count as letters, so a name in UTF-8 passes whole without being
            // decoded.
            const bool start =
                (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
            // A letter gets 1 | 2 = 3, a digit 2 and the dot 0: joining dotted names is left to
            // Next.
            of[c] = static_cast<unsigned char>((start ? Start | Part : 0) |
                                               (c >= '0' && c <= '9' ? Part : 0));
        }
    }
};
constexpr NameTable Names;
bool IsIdentStart(unsigned char c) {
    return Names.of[c] & NameTable::Start;
}
bool IsIdentChar(unsigned char c) {
    return Names.of[c] & NameTable::Part;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// One lookup both tests and converts: 'b' gives 10 + 1 = 11, and a byte that is no hexadecimal
// digit gives -1.
struct HexTable {
    signed char value[256];
    constexpr HexTable() : value() {
        for (int i = 0; i < 256; ++i)
            value[i] = -1;
        for (int i = 0; i < 10; ++i)
            value['0' + i] = static_cast<signed char>(i);
        for (int i = 0; i < 6; ++i) {
            value['A' + i] = static_cast<signed char>(10 + i);
            value['a' + i] = static_cast<signed char>(10 + i);
        }
    }
};
constexpr HexTable Hex;
int HexValue(char c) {
    // Without the cast, a byte from 0x80 up would be a negative index where char is signed.
    return Hex.value[static_cast<unsigned char>(c)];
}
char Lower(char c) {
    return LowerAscii(c);
}

} // namespace

FormTextLexer::FormTextLexer(std::string_view text, bool keepStrings) : keepStrings_(keepStrings) {
    const void* nul = std::memchr(text.data(), 0, text.size());
    p_ = text.data();
    end_ = nul ? static_cast<const char*>(nul) : text.data() + text.size();
    // Editors may put a UTF-8 byte-order mark in front of the text.
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0)
        p_ += 3;
}

// Reports the line where the current token starts, so code that reads on over line breaks must set
// tokenLine_ before it fails.
void FormTextLexer::Fail(std::string_view message) const {
    throw FormTextError(message, tokenLine_);
}

Token FormTextLexer::Next() {
    // The first token gets 0, which is below any real line, so the test PreviousLine() < Line()
    // holds for it too.
    previousLine_ = started_ ? tokenLine_ : 0;
    started_ = true;
    // Locals, not members: a store through this for every byte would follow.
    const char* p = p_;
    const char* const end = end_;
    int line = line_;
    while (p < end && static_cast<unsigned char>(*p) <= ' ') {
        // Indentation first, eight spaces a step: most blanks are.
        if (*p == ' ') {
            std::uint64_t word;
            // Eight equal bytes make the same word in either byte order, and memcpy allows any
            // alignment.
            while (end - p >= 8 && (std::memcpy(&word, p, 8), word == 0x2020202020202020ull))
                p += 8;
            while (p < end && *p == ' ')
                ++p;
            continue;
        }
        if (*p == '\n') {
            ++line;
        } else if (*p == '\r') {
            ++line;
            // The "\n" of a "\r\n" pair is skipped here, or the pair would count as two lines.
            if (p + 1 < end && p[1] == '\n')
                ++p;
        }
        ++p;
    }
    // Stored before any token is read, since Str and Number may fail and Fail reads tokenLine_.
    line_ = line;
    tokenLine_ = line;
    if (p >= end) {
        // The pointer stays at the end, so a further call gives End again.
        p_ = p;
        text_ = {};
        return token_ = Token::End;
    }
    const char* start = p;
    auto c = static_cast<unsigned char>(*p);
    if (IsIdentStart(c)) {
        ++p;
        for (;;) {
            while (p < end && IsIdentChar(static_cast<unsigned char>(*p)))
                ++p;
            // A dot belongs to the name only when a name can start behind it: "DM.Table1" is one
            // symbol, while "A.1" gives the symbol "A", the character "." and the integer 1.
            if (p + 1 < end && *p == '.' && IsIdentStart(static_cast<unsigned char>(p[1])))
                p += 2;
            else
                break;
        }
        p_ = p;
        text_ = std::string_view(start, static_cast<std::size_t>(p - start));
        return token_ = Token::Symbol;
    }
    p_ = p;
    if (c == '\'' || c == '#')
        return token_ = Str();
    // A "-" starts a number only directly before a digit or "$"; otherwise it is a plain
    // character, as "+" is in front of any number.
    if (IsDigit(static_cast<char>(c)) || c == '$' ||
        (c == '-' && p + 1 < end && (IsDigit(p[1]) || p[1] == '$')))
        return token_ = Number();
    p_ = p + 1;
    text_ = std::string_view(start, 1);
    return token_ = Token::Char;
}

// Joins pieces that touch: 'a'#13#10'b' is one token of four code units. It does not set text_, so
// Text and CharValue say nothing about a string token.
Token FormTextLexer::Str() {
    string_.clear();
    wide_ = false;
    for (;;) {
        if (p_ < end_ && *p_ == '\'') {
            ++p_;
            for (;;) {
                if (p_ >= end_ || *p_ == '\r' || *p_ == '\n')
                    Fail(msg::InvalidString);
                if (*p_ == '\'') {
                    // Two quotes inside a literal stand for one: 'it''s' gives it's.
                    if (p_ + 1 < end_ && p_[1] == '\'') {
                        if (keepStrings_)
                            string_.push_back(u'\'');
                        p_ += 2;
                        continue;
                    }
                    ++p_;
                    break;
                }
                // A run of plain characters at once.
                const char* run = p_;
                const char* q = p_;
                while (q < end_ && *q != '\'' && *q != '\r' && *q != '\n')
                    ++q;
                p_ = q;
                if (keepStrings_) {
                    // Each byte becomes one code unit from 0 to 255. Read as signed char, 0xE9
                    // would turn into 0xFFE9.
                    const auto* from = reinterpret_cast<const unsigned char*>(run);
                    string_.append(from, reinterpret_cast<const unsigned char*>(q));
                }
            }
        } else if (p_ < end_ && *p_ == '#') {
            ++p_;
            unsigned long code = 0;
            int count = 0;
            if (p_ < end_ && *p_ == '$') {
                ++p_;
                for (int h; p_ < end_ && (h = HexValue(*p_)) >= 0; ++p_, ++count) {
                    code = code * 16 + static_cast<unsigned>(h);
                    // Checked after each digit, so code cannot overflow however many digits
                    // follow: #65535 passes and #65536 fails.
                    if (code > 0xFFFF)
                        Fail(msg::InvalidString);
                }
            } else {
                for (; p_ < end_ && IsDigit(*p_); ++p_, ++count) {
                    code = code * 10 + static_cast<unsigned>(*p_ - '0');
                    if (code > 0xFFFF)
                        Fail(msg::InvalidString);
                }
            }
            if (count == 0)
                Fail(msg::InvalidString);
            if (code > 255)
                wide_ = true;
            if (keepStrings_)
                string_.push_back(static_cast<char16_t>(code));
        } else {
            return Token::String;
        }
    }
}

// The value is the digits times ten to the exponent: "12.50e3" leaves the digits "1250" and the
// exponent -2 + 3 = 1. The fields are reset first, as they still describe the previous number.
Token FormTextLexer::Number() {
    const char* start = p_;
    negative_ = false;
    hex_ = false;
    suffix_ = 0;
    exponent_ = 0;
    if (*p_ == '-') {
        negative_ = true;
        ++p_;
    }
    // Next has made sure that a digit or "$" follows the "-", so this read stays inside the text.
    if (*p_ == '$') {
        ++p_;
        const char* first = p_;
        while (p_ < end_ && HexValue(*p_) >= 0)
            ++p_;
        if (p_ == first)
            Fail(msg::NumberExpected);
        hex_ = true;
        digits_ = std::string_view(first, static_cast<std::size_t>(p_ - first));
        text_ = std::string_view(start, static_cast<std::size_t>(p_ - start));
        return Token::Integer;
    }
    Token kind = Token::Integer;
    // The digits are a view of the text; only a fraction joins two runs.
    const char* run = p_;
    while (p_ < end_ && IsDigit(*p_))
        ++p_;
    digits_ = std::string_view(run, static_cast<std::size_t>(p_ - run));
    if (p_ < end_ && *p_ == '.' && p_ + 1 < end_ && IsDigit(p_[1])) {
        kind = Token::Float;
        joined_.assign(digits_);
        run = ++p_;
        while (p_ < end_ && IsDigit(*p_))
            ++p_;
        joined_.append(run, p_);
        // The view points into joined_ and holds only until the next number with a fraction.
        digits_ = joined_;
        exponent_ -= static_cast<long long>(p_ - run);
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        const char* q = p_ + 1;
        bool negExp = false;
        if (q < end_ && (*q == '+' || *q == '-'))
            negExp = *q++ == '-';
        // An "e" without digits is left for the next token: "5e" gives the integer 5 and the
        // symbol "e".
        if (q < end_ && IsDigit(*q)) {
            kind = Token::Float;
            long long e = 0;
            for (; q < end_ && IsDigit(*q); ++q) {
                // Further digits are read but no longer counted, which keeps e below 10^10 and
                // free of overflow.
                if (e < 1000000000)
                    e = e * 10 + (*q - '0');
            }
            exponent_ += negExp ? -e : e;
            p_ = q;
        }
    }
    if (p_ < end_) {
        char s = Lower(*p_);
        // "5d" is a float with a suffix, but "5days" is the integer 5 followed by a symbol.
        if ((s == 's' || s == 'c' || s == 'd') &&
            !(p_ + 1 < end_ && IsIdentChar(static_cast<unsigned char>(p_[1])))) {
            suffix_ = s;
            kind = Token::Float;
            ++p_;
        }
    }
    text_ = std::string_view(start, static_cast<std::size_t>(p_ - start));
    return kind;
}

bool FormTextLexer::IntegerValue(std::int64_t& value) const {
    std::size_t i = 0;
    // Leading zeros must not count towards the length limits below; the last digit stays, so "000"
    // becomes "0".
    while (i + 1 < digits_.size() && digits_[i] == '0')
        ++i;
    std::uint64_t magnitude = 0;
    if (!hex_ && digits_.size() - i <= 18) {
        // Below 10^18: fits either sign without a check per digit.
        for (; i < digits_.size(); ++i)
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(digits_[i] - '0');
        value = negative_ ? static_cast<std::int64_t>(0 - magnitude)
                          : static_cast<std::int64_t>(magnitude);
        return true;
    }
    if (hex_) {
        // Sixteen digits fill the 64 bits, and the pattern is taken as it is: $FFFFFFFFFFFFFFFF
        // gives -1.
        if (digits_.size() - i > 16)
            return false;
        for (; i < digits_.size(); ++i)
            magnitude = magnitude * 16 + static_cast<std::uint64_t>(HexValue(digits_[i]));
        value = static_cast<std::int64_t>(negative_ ? 0 - magnitude : magnitude);
        return true;
    }
    for (; i < digits_.size(); ++i) {
        auto d = static_cast<std::uint64_t>(digits_[i] - '0');
        // Tests magnitude * 10 + d against the maximum before computing it, since the product
        // itself could wrap.
        if (magnitude > (UINT64_MAX - d) / 10)
            return false;
        magnitude = magnitude * 10 + d;
    }
    // The negative range reaches one further: -9223372036854775808 fits, the same number without
    // its sign does not.
    std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX) + (negative_ ? 1 : 0);
    if (magnitude > limit)
        return false;
    value =
        negative_ ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

void FormTextLexer::ReadBinary(std::string& out) {
    out.clear();
    const void* close = std::memchr(p_, '}', static_cast<std::size_t>(end_ - p_));
    const char* stop = close ? static_cast<const char*>(close) : end_;
    // Two digits make a byte, so this is the most there can be; blanks between them only make the
    // result shorter, and it is cut to n below.
    out.resize(static_cast<std::size_t>(stop - p_) / 2);
    std::size_t n = 0;
    int high = -1;
    for (; p_ < stop; ++p_) {
        int h = HexValue(*p_);
        if (h >= 0) {
            // The first digit of a pair waits in high, across blanks and line breaks if need be:
            // "4A 6F" gives the bytes 0x4A and 0x6F.
            if (high < 0) {
                high = h;
            } else {
                out[n++] = static_cast<char>(high * 16 + h);
                high = -1;
            }
            continue;
        }
        if (*p_ == '\n' || (*p_ == '\r' && !(p_ + 1 < stop && p_[1] == '\n'))) {
            ++line_;
        } else if (static_cast<unsigned char>(*p_) > ' ') {
            tokenLine_ = line_;
            Fail(msg::InvalidBinary);
        }
    }
    out.resize(n);
    // A missing "}" or an odd digit is reported on the last line read, and the next token sees the
    // line of the "}" as its previous line.
    tokenLine_ = line_;
    if (!close || high >= 0)
        Fail(msg::InvalidBinary);
    ++p_; // the "}"
}

} // namespace zv::stream
