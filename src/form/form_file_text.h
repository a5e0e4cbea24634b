#pragma once

#include <string>
#include <string_view>

namespace zv {

// Whether the bytes of a form file are form text: after an optional UTF-8
// byte-order mark and any blanks and line breaks they begin with "object",
// "inherited" or "inline" and a blank, in any letter case. Anything else is
// left to the binary reader.
bool IsFormText(std::string_view bytes);

// Form text without its byte-order mark, for bytes that IsFormText takes.
std::string_view FormTextOf(std::string_view bytes);

// The form text of a form file: form text without its byte-order mark, or a
// binary form resource converted to text.
std::string FormFileText(std::string_view bytes);
std::string FormFileText(std::string&& bytes);
inline std::string FormFileText(const std::string& bytes) {
    return FormFileText(std::string_view(bytes));
}

} // namespace zv
