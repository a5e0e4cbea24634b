#pragma once

#include "base/string_list.h"
#include "state/review.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The longest source text a finding carries; a longer line is cut there and
// ends in "...".
constexpr std::size_t SourceTextLimit = 200;

// For each finding about the pair's form or unit, the text of its line
// without its indentation: for a binary form, the line of the form text
// derived from it, which is what its line numbers count. Other findings, and
// those of a form that cannot be read again, get an empty text.
std::vector<std::string> SourceTexts(const std::vector<Finding>& findings,
                                     const std::string& formPath, std::string_view formBytes,
                                     const std::string& unitPath, std::string_view unitBytes);
// The same from the lines the run read, with no reading again: form lines
// trimmed as the tree reads them give the same texts. Null lines give none.
// For a binary form, which the bytes would give only decoded again.
std::vector<std::string> SourceTexts(const std::vector<Finding>& findings,
                                     const std::string& formPath, const StringList* formLines,
                                     const std::string& unitPath, const StringList* unitLines);

} // namespace zv
