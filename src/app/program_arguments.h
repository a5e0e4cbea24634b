#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zv {

// What the desktop program prints for "--help" or "--version" (the first
// argument; "-h" too) instead of opening its window; none when the window
// is to open. Any other argument is the toolkit's.
std::optional<std::string> AnswerWithoutWindow(const std::vector<std::string>& args,
                                               const std::string& version);

} // namespace zv
