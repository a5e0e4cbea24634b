#pragma once

#include <string>
#include <vector>

namespace zv {

// Why an output folder cannot be what the user meant for these source paths,
// or "" when it can. The folder must not be a given folder, lie inside one
// (a later run would read the output as input) or hold one, and no file given
// by name may be its own destination. Paths are compared in their canonical
// form, so a symbolic link is no way round; the output folder need not exist.
std::string RefuseOutFolder(const std::string& outDir, const std::vector<std::string>& paths);

// "No report form pair ... found in A, B": what a run that found nothing says.
std::string NoPairsFound(const std::vector<std::string>& paths);

} // namespace zv
