#pragma once

#include "migrate/pair_discovery.h"

#include <string>
#include <vector>

namespace zv {

// Why an output folder cannot be what the user meant for these source paths,
// or "" when it can. The folder must not be a given folder, lie inside one
// (a later run would read the output as input) or hold one, and no file given
// by name may be its own destination. Paths are compared in their canonical
// form, so a symbolic link is no way round; the output folder need not exist.
std::string RefuseOutFolder(const std::string& outDir, const std::vector<std::string>& paths);

// Why an --out run cannot go on, or "" when it can: two pairs of the paths
// given lie at the same place below them (app1/Rep and app2/Rep), so both
// would be written to one file of outDir and the last would win.
std::string RefuseSharedDestinations(const std::vector<FormPair>& pairs, const std::string& outDir);

// Why a file the run is to write its report to (--report, --html, the page
// beside the report) cannot be what the user meant, or "" when it can: it
// must not be a unit or form in a given folder or the output folder (outDir,
// empty when there is none), the other file of a pair given by name, or lie
// in a backup folder of a given folder. Compared once links are followed.
std::string RefuseReportFile(const std::string& report, const std::vector<std::string>& paths,
                             const std::string& outDir);

// Whether two output paths name one file once links are followed (never
// for a device or FIFO, which takes what is written to it in turn).
bool SameOutputFile(const std::string& a, const std::string& b);

// "No report form pair ... found in A, B": what a run that found nothing says.
std::string NoPairsFound(const std::vector<std::string>& paths);

} // namespace zv
