#include "codecheck/unit_tokens.h"

#include "handlers/pascal_tokens.h"

namespace zv {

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
