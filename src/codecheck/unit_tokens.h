#pragma once

#include "base/string_list.h"
#include "handlers/pascal_tokens.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The tokens of a unit's lines, and where each stands: its line in the list
// and that line's number in the source unit.
class UnitTokens {
  public:
    explicit UnitTokens(const StringList& lines);
    UnitTokens(const UnitTokens&) = delete;
    UnitTokens& operator=(const UnitTokens&) = delete;

    const std::vector<PascalToken>& Tokens() const { return tokens_; }
    // The lines joined by line feeds; the tokens point into it.
    std::string_view Text() const { return text_; }
    // The index of the line that holds the text's byte at.
    std::size_t LineOf(std::size_t at) const;
    std::size_t LineStart(std::size_t line) const { return starts_[line]; }
    // The 1-based line of the source unit that a line came from.
    int SourceLine(std::size_t line) const;

  private:
    const StringList& lines_;
    std::string text_;
    std::vector<std::size_t> starts_;
    std::vector<PascalToken> tokens_;
};

} // namespace zv
