/*
 * Carries paths between UTF-8 strings and std::filesystem, and normalizes and compares them by
 * their elements.
 */
#include "base/utf8_path.h"

#include <system_error>

namespace zv {

std::filesystem::path Utf8Path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path PlainPath(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec).lexically_normal();
    // A trailing separator leaves an empty filename, which parent_path drops; a bare root has no
    // relative part and stays whole.
    if (!p.has_filename() && p.has_relative_path())
        p = p.parent_path();
    return p;
}

bool PathInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto p = path.begin();
    // Whole elements are compared, so "/a/bc" isn't inside "/a/b".
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f)
            return false;
    return true;
}

} // namespace zv
