#include "codecheck/unit_tokens.h"

#include <algorithm>

namespace zv {

UnitTokens::UnitTokens(const StringList& lines) : lines_(lines) {
    std::size_t size = 0;
    for (const std::string_view line : lines)
        size += line.size() + 1;
    text_.reserve(size);
    starts_.reserve(lines.Count());
    for (const std::string_view line : lines) {
        starts_.push_back(text_.size());
        text_ += line;
        text_ += '\n';
    }
    tokens_ = PascalTokens(text_);
}

std::size_t UnitTokens::LineOf(std::size_t at) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), at);
    return after == starts_.begin() ? 0 : static_cast<std::size_t>(after - starts_.begin()) - 1;
}

int UnitTokens::SourceLine(std::size_t line) const {
    const int number = lines_.Number(line);
    return number > 0 ? number : static_cast<int>(line) + 1;
}

} // namespace zv
