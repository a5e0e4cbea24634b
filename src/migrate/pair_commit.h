#pragma once

#include <string>
#include <vector>

namespace zv {

// One file of a converted pair: the complete new file, the file it replaces,
// and where the old file is kept (empty: not kept).
struct CommitFile {
    std::string Staged;
    std::string Target;
    std::string Backup;
};

// Moves the staged files over their targets, all or none: when one cannot be
// moved, the targets already replaced get their old files back and the
// backups made are removed. A backup never overwrites an existing file: the
// pair then fails with "Backup %s already exists" and nothing changes.
// keepFolder holds the old files until all targets are replaced.
void CommitPair(const std::vector<CommitFile>& files, const std::string& keepFolder);

} // namespace zv
