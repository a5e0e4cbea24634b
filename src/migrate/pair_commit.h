#pragma once

#include "base/staged_files.h"

#include <string>
#include <vector>

namespace zv {

// The original of a file a pair replaces, to be kept under another name.
struct Backup {
    std::string Path;  // where the copy goes; must not exist yet
    std::string Bytes; // the original as it was read and converted
};

// Commits a staged pair with the file layer's commit: both files and their
// backups change, or none of them. A backup that exists already fails the
// pair with "Backup %s already exists" before anything changes; a backup is
// never overwritten, and is made from the bytes that were converted, never
// from what the file holds at the time of the commit.
void CommitPair(StagedFiles& staged, const std::vector<Backup>& backups);

// Fails the pair with "... already exists; use --force to replace it" when
// one of its destination files is there already.
void RefuseExisting(const std::vector<std::string>& destinations);

} // namespace zv
