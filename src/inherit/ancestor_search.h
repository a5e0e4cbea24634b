#pragma once

#include <string>
#include <vector>

namespace zv {

// How far above the source form's folder an ancestor is searched.
inline constexpr int AncestorSearchLevelsUp = 2;

// The form files among which the ancestor of a form is searched, nearest
// first, one list per level: the form's own folder; then each folder above
// it with the folders directly in it (those of the level before left out),
// up to AncestorSearchLevelsUp folders up: a report in a folder beside its
// ancestor's, or one folder further, finds it, and a search never wanders
// through a whole drive. The form itself is left out, links to folders are
// not followed, and a level looks at a bounded number of entries.
std::vector<std::vector<std::string>> AncestorSearchLevels(const std::string& formPath);

// Where a form stands for that search: its path made absolute and normal,
// and the folders the levels start from, its own folder first, then each
// folder above up to AncestorSearchLevelsUp. Empty when the path cannot be
// made absolute.
struct SearchPlace {
    std::string Path;
    std::vector<std::string> Folders;
};
SearchPlace SearchPlaceOf(const std::string& formPath);

// The level of AncestorSearchLevels(from) that holds the form at found, or
// -1 when the search does not meet it (it stands farther away, or is the
// form itself). Tells without reading a folder.
int SearchLevelOf(const SearchPlace& from, const SearchPlace& found);

} // namespace zv
