#pragma once

#include <string>
#include <string_view>

namespace zv {

// Path separators: "\" and ":" as on the original platform, and "/" too.
bool IsPathDelimiter(char c);

// Replaces the extension (from the last "." behind the last separator), or
// appends ext when there is none.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// The directory part: up to and including the last separator, or empty.
std::string ExtractFilePath(std::string_view path);

// The file name without its directory part.
std::string ExtractFileName(std::string_view path);

// Paths are shown with the system's separator: on Windows every "/" of a
// line that names paths becomes "\"; elsewhere the line is left as it is.
// Only for lines the program writes (messages, status, summaries, the file
// of a finding), never for text taken from a form.
std::string NativeSeparators(std::string_view line);
// The same rule on any system, for the tests.
std::string Backslashes(std::string_view line);

} // namespace zv
