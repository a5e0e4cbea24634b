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

SearchPlace SearchPlaceOf(const std::string& formPath) {
    std::error_code error;
    const fs::path self = fs::absolute(Utf8Path(formPath), error).lexically_normal();
    if (error)
        return {};
    SearchPlace place{PathUtf8(self), {}};
    fs::path folder = self.parent_path();
    place.Folders.push_back(PathUtf8(folder));
    for (int up = 0; up < AncestorSearchLevelsUp && folder.has_relative_path(); ++up) {
        folder = folder.parent_path();
        place.Folders.push_back(PathUtf8(folder));
    }
    return place;
}

int SearchLevelOf(const SearchPlace& from, const SearchPlace& found) {
    if (from.Folders.empty() || found.Folders.empty() || found.Path == from.Path)
        return -1;
    // Level k looks at the forms of its folder and of the folders directly in
    // it, but for the folder of the level before.
    const std::string& in = found.Folders[0];
    const std::string* above = found.Folders.size() > 1 ? &found.Folders[1] : nullptr;
    if (in == from.Folders[0])
        return 0;
    for (std::size_t k = 1; k < from.Folders.size(); ++k)
        if (in == from.Folders[k] ||
            (above && *above == from.Folders[k] && in != from.Folders[k - 1]))
            return static_cast<int>(k);
    return -1;
}

std::vector<std::vector<std::string>> AncestorSearchLevels(const std::string& formPath) {
    const SearchPlace place = SearchPlaceOf(formPath);
    if (place.Folders.empty())
        return {};
    const fs::path self = Utf8Path(place.Path);
    std::vector<std::vector<std::string>> levels;
    std::vector<std::string> own;
    int seen = 0;
    FormsIn(Utf8Path(place.Folders[0]), self, seen, own);
    std::sort(own.begin(), own.end());
    levels.push_back(std::move(own));
    for (std::size_t k = 1; k < place.Folders.size(); ++k)
        levels.push_back(
            FormsAround(Utf8Path(place.Folders[k]), Utf8Path(place.Folders[k - 1]), self));
    return levels;
}

} // namespace zv
