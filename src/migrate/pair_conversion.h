#pragma once

#include "migrate/migrate_options.h"
#include "migrate/pair_commit.h"
#include "migrate/pair_discovery.h"
#include "migrate/pair_result.h"

namespace zv {

class BackupFolders;
class FormIndex;
struct KnownClasses;

// Classifies one pair and, when it is a Zorvane 1 report, converts it with
// the run of `convert` (a fresh context and window of its own), then writes
// it as the options say. Never throws: a failure is the result's message, and
// leaves no partial file.
// formIndex holds every form of the searched trees, for descendant forms;
// backups, where the originals of an in-place run go (null: none are kept).
PairResult ConvertPair(const FormPair& pair, const MigrateOptions& options,
                       const FormIndex* formIndex, BackupFolders* backups = nullptr);
// The same up to the commit: the pair's files and backups are staged, and
// CommitPairs commits them, with the pairs staged beside it.
// known: the classes the run scanned in the pair's form, if any.
StagedPair StagePair(const FormPair& pair, const MigrateOptions& options,
                     const FormIndex* formIndex, BackupFolders* backups = nullptr,
                     const KnownClasses* known = nullptr);

} // namespace zv
