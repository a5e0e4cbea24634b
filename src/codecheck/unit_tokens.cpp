#include "codecheck/unit_tokens.h"

#include "handlers/pascal_tokens.h"

namespace zv {

namespace {

bool SameFolded(std::string_view word, std::string_view lower) {
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const char c = word[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[i])
            return false;
    }
    return true;
}

} // namespace

Keyword KeywordOf(std::string_view w) {
    // By size first: most words are no keyword and differ in it.
    auto is = [&](std::string_view lower) { return SameFolded(w, lower); };
    switch (w.size()) {
    case 2:
        return is("as") ? Keyword::As : is("do") ? Keyword::Do : Keyword::None;
    case 3:
        return is("end")   ? Keyword::End
               : is("try") ? Keyword::Try
               : is("asm") ? Keyword::Asm
                           : Keyword::None;
    case 4:
        return is("uses")   ? Keyword::Uses
               : is("case") ? Keyword::Case
               : is("with") ? Keyword::With
                            : Keyword::None;
    case 5:
        return is("begin") ? Keyword::Begin : Keyword::None;
    case 6:
        return is("record") ? Keyword::Record : Keyword::None;
    case 8:
        return is("function")   ? Keyword::Function
               : is("property") ? Keyword::Property
                                : Keyword::None;
    case 9:
        return is("procedure") ? Keyword::Procedure : Keyword::None;
    case 10:
        return is("destructor") ? Keyword::Destructor : Keyword::None;
    case 11:
        return is("constructor") ? Keyword::Constructor : Keyword::None;
    case 12:
        return is("finalization") ? Keyword::Finalization : Keyword::None;
    case 14:
        return is("implementation")   ? Keyword::Implementation
               : is("initialization") ? Keyword::Initialization
                                      : Keyword::None;
    default:
        return Keyword::None;
    }
}

bool UnitTokens::ReadUpTo(std::size_t k) {
    // The token before the first one (index 0 less one) is none too.
    if (k < first_ || k == static_cast<std::size_t>(-1))
        return false;
    while (k >= end_)
        if (!ReadLine())
            return false;
    return true;
}

void UnitTokens::DropChunks() {
    while (chunks_.size() > 1 && chunksFrom_ + ChunkSize <= first_) {
        spare_ = std::move(chunks_.front());
        chunks_.erase(chunks_.begin());
        chunksFrom_ += ChunkSize;
    }
}

int UnitTokens::SourceLine(std::size_t line) const {
    const int number = lines_.Number(line);
    return number > 0 ? number : static_cast<int>(line) + 1;
}

// Reads the tokens of the rest of a line into the window, a line at a
// time; false at the end of the lines.
bool UnitTokens::ReadLine() {
    for (; line_ < lines_.Count(); ++line_, column_ = 0) {
        const std::string_view s = lines_[line_];
        const std::size_t before = end_;
        for (PascalToken t = NextPascalToken(s, column_, open_); !t.Text.empty();
             t = NextPascalToken(s, column_, open_)) {
            const std::size_t at = end_ - chunksFrom_;
            if ((at >> ChunkBits) == chunks_.size())
                chunks_.push_back(spare_ ? std::move(spare_) : std::make_unique<Chunk>());
            CodeToken& token = (*chunks_[at >> ChunkBits])[at & (ChunkSize - 1)];
            token.Text = t.Text;
            token.Line = static_cast<std::uint32_t>(line_);
            token.Column = static_cast<std::uint32_t>(t.At);
            token.Word = t.IsWord();
            token.Sign = token.Word ? 0 : t.Text[0];
            token.Key = token.Word ? KeywordOf(t.Text) : Keyword::None;
            ++end_;
        }
        if (end_ > before) {
            ++line_;
            column_ = 0;
            return true;
        }
    }
    return false;
}

} // namespace zv
