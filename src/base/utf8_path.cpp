/*
 * Converts between UTF-8 strings and filesystem paths through char8_t, and tests by path elements
 * whether one path lies within another.
 */
#include "base/utf8_path.h"

namespace zv {

std::filesystem::path Utf8Path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool PathInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto p = path.begin();
    // The end test must precede the dereference, since path may have fewer elements than folder.
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f)
            return false;
    return true;
}

} // namespace zv
