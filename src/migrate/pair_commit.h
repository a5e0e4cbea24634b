#pragma once

#include "base/staged_files.h"

#include <string>
#include <utility>
#include <vector>

namespace zv {

// An existing file and the name its old contents are kept under.
using Backup = std::pair<std::string, std::string>;

// Commits a staged pair with the file layer's commit: both files change, or
// neither. Each existing file named in backups is first copied to its backup
// name, which must not exist yet: otherwise the pair fails with "Backup %s
// already exists" before anything changes. When the commit fails, the backups
// made are removed again.
void CommitPair(StagedFiles& staged, const std::vector<Backup>& backups);

} // namespace zv
