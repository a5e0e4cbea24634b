#include "inherit/ancestor_search.h"

#include "base/text.h"
#include "base/utf8_path.h"

#include <algorithm>
#include <filesystem>

namespace zv {

namespace {

namespace fs = std::filesystem;

// Files and folders looked at per level, so that a search from a form
// straight under a drive's root stays quick.
constexpr int MaxEntriesPerLevel = 20000;

bool IsFormFile(const fs::path& path) {
    return SameTextCI(PathUtf8(path.extension()), ".dfm");
}

// The form files directly in folder, in the order found; at most
// MaxEntriesPerLevel entries are looked at, counted in seen.
void FormsIn(const fs::path& folder, const fs::path& self, int& seen,
             std::vector<std::string>& out) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end;
         !error && it != end && seen < MaxEntriesPerLevel; it.increment(error), ++seen) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsFormFile(it->path()) && it->path() != self)
            out.push_back(PathUtf8(it->path()));
    }
}

// The forms of folder and of the folders directly in it, but for skip.
std::vector<std::string> FormsAround(const fs::path& folder, const fs::path& skip,
                                     const fs::path& self) {
    std::vector<std::string> out;
    int seen = 0;
    FormsIn(folder, self, seen, out);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end;
         !error && it != end && seen < MaxEntriesPerLevel; it.increment(error), ++seen) {
        std::error_code typeError;
        if (it->path() != skip && it->is_directory(typeError) && !it->is_symlink(typeError))
            FormsIn(it->path(), self, seen, out);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

std::vector<std::vector<std::string>> AncestorSearchLevels(const std::string& formPath) {
    std::error_code error;
    const fs::path self = fs::absolute(Utf8Path(formPath), error).lexically_normal();
    if (error)
        return {};
    std::vector<std::vector<std::string>> levels;
    fs::path folder = self.parent_path();
    std::vector<std::string> own;
    int seen = 0;
    FormsIn(folder, self, seen, own);
    std::sort(own.begin(), own.end());
    levels.push_back(std::move(own));
    for (int up = 0; up < AncestorSearchLevelsUp && folder.has_relative_path(); ++up) {
        const fs::path above = folder.parent_path();
        levels.push_back(FormsAround(above, folder, self));
        folder = above;
    }
    return levels;
}

} // namespace zv
