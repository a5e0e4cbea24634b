#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Tokens of form text.
namespace zv::stream {

enum class Token : unsigned char {
    End,     // end of the text
    Symbol,  // identifier, possibly dotted ("DM.Table1")
    String,  // adjacent quoted runs and "#" codes
    Integer, // decimal or "$" hexadecimal
    Float,   // with "." or an exponent, or with an s/c/d suffix
    Char,    // any other single character
};

inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

class FormTextLexer {
  public:
    // The text ends at its first NUL character, if any. A lexer that keeps
    // no strings checks them all the same, but StringValue stays empty.
    explicit FormTextLexer(std::string_view text, bool keepStrings = true);
    // Digits may be a view of the lexer's own buffer.
    FormTextLexer(const FormTextLexer&) = delete;
    FormTextLexer& operator=(const FormTextLexer&) = delete;

    Token Next();
    Token Current() const { return token_; }
    int Line() const { return tokenLine_; }
    // The line of the token before the current one; 0 before the second.
    int PreviousLine() const { return previousLine_; }

    // Symbol: the identifier; Integer/Float: the digits as written.
    std::string_view Text() const { return text_; }
    char CharValue() const { return text_.empty() ? '\0' : text_[0]; }
    bool IsChar(char c) const { return token_ == Token::Char && text_[0] == c; }
    // Without regard to case; the keyword is lower case. Inline: the readers
    // ask it several times of every token.
    bool IsSymbol(std::string_view keyword) const {
        if (token_ != Token::Symbol || text_.size() != keyword.size())
            return false;
        for (std::size_t i = 0; i < keyword.size(); ++i)
            if (LowerAscii(text_[i]) != keyword[i])
                return false;
        return true;
    }

    // String: its code units, and whether any is above 255.
    const std::u16string& StringValue() const { return string_; }
    bool StringIsWide() const { return wide_; }

    // Integer: its value. Hexadecimal may fill all 64 bits. False when it does
    // not fit.
    bool IntegerValue(std::int64_t& value) const;

    // Float: the suffix ('s', 'c', 'd', or 0 for none) and, for all numbers,
    // sign, digits and decimal exponent.
    char FloatSuffix() const { return suffix_; }
    bool Negative() const { return negative_; }
    std::string_view Digits() const { return digits_; }
    long long DecimalExponent() const { return exponent_; }

    // After a "{" token: the hexadecimal digits up to the closing "}", as bytes;
    // the next token follows the "}". Fails with "Invalid binary value".
    void ReadBinary(std::string& out);

    // Throws "%s on line %d" for the current token.
    [[noreturn]] void Fail(std::string_view message) const;

  private:
    Token Number();
    Token Str();

    const char* p_;
    const char* end_;
    int line_ = 1;
    int tokenLine_ = 1;
    int previousLine_ = 0;
    bool started_ = false;
    bool keepStrings_;
    Token token_ = Token::End;
    std::string_view text_;
    std::u16string string_;
    bool wide_ = false;
    bool hex_ = false;
    bool negative_ = false;
    char suffix_ = 0;
    std::string_view digits_;
    std::string joined_;
    long long exponent_ = 0;
};

} // namespace zv::stream
