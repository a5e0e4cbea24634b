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

} // namespace zv
