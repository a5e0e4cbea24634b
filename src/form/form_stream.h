#pragma once

#include <string>
#include <string_view>

namespace zv {

// A binary form resource (resource header, then a "TPF0" component stream)
// to form text, every line followed by CR LF.
std::string ObjectResourceToText(std::string_view resource);

// Form text to a binary form resource.
std::string ObjectTextToResource(std::string_view text);

} // namespace zv
