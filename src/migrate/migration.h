#pragma once

#include "migrate/migrate_options.h"

#include <iosfwd>

namespace zv {

// Exit codes of a migration.
constexpr int MigrateAllDone = 0;
constexpr int MigrateSomeFailed = 1;    // or no pair was found at all
constexpr int MigrateBadUsage = 2;      // the report file cannot be made, an output folder clashes
constexpr int MigrateInterrupted = 130; // cancelled: pairs were left unstarted

// Finds every pair under the options' paths, converts them on Jobs worker
// threads and prints, in the pairs' order whatever the number of threads:
// the diffs and, at the end, the review list and the summary on out;
// progress (one line in place when progressInPlace, else a line per pair),
// failures and path problems on err. Writes the --report file last (made at
// the start). Writing runs take the run lock of their folders first and
// finish or roll back what a killed run left (commit_journal.h). Any
// exception of a pair stays with that pair.
int RunMigration(const MigrateOptions& options, std::ostream& out, std::ostream& err,
                 bool progressInPlace);

} // namespace zv
