#pragma once

#include "base/staged_files.h"
#include "migrate/backup_folder.h"
#include "migrate/pair_result.h"

#include <string>
#include <vector>

namespace zv {

// The original of a file a pair replaces, to be kept under another name.
struct Backup {
    std::string Path;  // where the copy goes; must not exist yet
    std::string Bytes; // the original as it was read and converted
    // The original, whose owner, group and permissions the copy takes.
    std::string Original;
};

// Stages the backups beside the pair's files, so that its commit changes
// both files and their backups, or none of them. A backup that exists
// already fails the pair with "Backup %s already exists" before anything
// changes; a backup is never overwritten, and is made from the bytes that
// were converted, never from what the file holds at the time of the commit.
void StageBackups(StagedFiles& staged, const std::vector<Backup>& backups);

// A converted pair whose files are staged, its commit still to come.
struct StagedPair {
    PairResult Result;
    StagedFiles Files{StagedFiles::Flush::OnCommit};
    // Where its backups go, already listed in their run folder.
    std::vector<std::string> Backups;
};

// Commits staged pairs in one round (StagedFiles::CommitEach): their files
// are made durable together, then each pair is committed on its own. A pair
// whose commit fails is failed with the message and its files are left as
// they were, and its backups are taken off their list (backups, when given).
void CommitPairs(std::vector<StagedPair>& pairs, BackupFolders* backups = nullptr);

// Fails the pair with "... already exists; use --force to replace it" when
// one of its destination files is there already.
void RefuseExisting(const std::vector<std::string>& destinations);

} // namespace zv
