#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

// Paths are UTF-8 in std::string everywhere; std::filesystem takes a narrow
// string in the system's code page on Windows, so every crossing goes through
// char8_t here.
std::filesystem::path Utf8Path(std::string_view utf8);
std::string PathUtf8(const std::filesystem::path& path);

// Absolute, without "." or "..", and without a trailing separator, so that
// "dir/" and "dir" are one folder.
std::filesystem::path PlainPath(const std::filesystem::path& path);

// Whether path is folder or lies below it, element by element (both
// canonical, so that no "..", link or spelling stands between them).
bool PathInside(const std::filesystem::path& path, const std::filesystem::path& folder);

} // namespace zv
