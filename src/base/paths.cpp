/*
 * Splits and edits paths as plain text, without asking the file system. NameStart finds where the
 * last separator ends, and the split and extension functions rely on it.
 */
#include "base/paths.h"

namespace zv {

bool IsPathDelimiter(char c) {
    return c == '\\' || c == ':' || c == '/';
}

namespace {

std::size_t NameStart(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsPathDelimiter(path[i - 1]))
            return i;
    return 0;
}

} // namespace

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    std::size_t start = NameStart(path);
    std::size_t dot = path.rfind('.');
    std::string out(path);
    // A dot in a folder name does not count: a.b/c with .txt becomes a.b/c.txt. A leading dot
    // does, so .rc becomes .txt.
    if (dot != std::string_view::npos && dot >= start)
        out.resize(dot);
    out += ext;
    return out;
}

std::string ExtractFilePath(std::string_view path) {
    return std::string(path.substr(0, NameStart(path)));
}

std::string ExtractFileName(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}

std::string Backslashes(std::string_view line) {
    std::string out(line);
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

std::string NativeSeparators(std::string_view line) {
#ifdef _WIN32
    return Backslashes(line);
#else
    return std::string(line);
#endif
}

} // namespace zv
