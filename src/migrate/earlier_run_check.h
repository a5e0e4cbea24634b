#pragma once

#include "migrate/migrate_options.h"
#include "migrate/pair_discovery.h"

#include <string>

namespace zv {

// Where a run with --out writes one file of a pair (its unit or form name).
std::string OutFolderPath(const MigrateOptions& options, const FormPair& pair,
                          const std::string& fileName);

// Whether a run with --out and without --force would convert nothing but
// fail because the destinations are there: some pair's destination exists,
// and no pair whose destination is free would be converted. Such a run is
// refused before anything is written, so that the earlier run's result and
// report stay as they are.
bool HoldsEarlierRun(const MigrateOptions& options, const Discovery& found);

} // namespace zv
