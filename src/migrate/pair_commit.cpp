/*
 * Stages backups beside the files of their pair and commits many pairs at once, turning the
 * failure of one commit into the result of that pair alone. StageBackups has to run before
 * CommitPairs takes the same files.
 */
#include "migrate/pair_commit.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/os_file.h"

namespace zv {

void StageBackups(StagedFiles& staged, const std::vector<Backup>& backups) {
    // The paths are all checked before the first is staged, so a clash on the second leaves
    // nothing of the first behind.
    for (const Backup& backup : backups)
        if (os::Status(backup.Path).Exists)
            throw Error(FormatMessage(msg::BackupExists, backup.Path));
    for (const Backup& backup : backups)
        staged.StageNew(backup.Path, backup.Bytes, backup.Original);
}

void CommitPairs(std::vector<StagedPair>& pairs, BackupFolders* backups) {
    std::vector<StagedFiles*> sets;
    for (StagedPair& pair : pairs)
        sets.push_back(&pair.Files);
    const std::vector<std::exception_ptr> failures = StagedFiles::CommitEach(sets);
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (failures[i])
            MarkFailed(pairs[i].Result, FailureText(failures[i]));
    std::vector<std::string> unkept;
    // The state is tested rather than failures[i], because a pair that failed while being staged
    // may have listed backups too.
    for (const StagedPair& pair : pairs)
        if (pair.Result.State == PairResult::Status::Failed)
            unkept.insert(unkept.end(), pair.Backups.begin(), pair.Backups.end());
    if (backups && !unkept.empty()) {
        try {
            backups->Unlist(unkept);
        } catch (const Error&) {
            // The list then names copies that are not there, as after a kill.
        }
    }
}

void RefuseExisting(const std::vector<std::string>& destinations) {
    for (const std::string& path : destinations)
        if (os::Status(path).Exists)
            throw Error(FormatMessage(msg::DestinationExists, path));
}

} // namespace zv
