#include "migrate/pair_commit.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/os_file.h"

namespace zv {

void CommitPair(StagedFiles& staged, const std::vector<Backup>& backups) {
    for (const Backup& backup : backups)
        if (os::Status(backup.Path).Exists)
            throw Error(FormatMessage(msg::BackupExists, backup.Path));
    for (const Backup& backup : backups)
        staged.StageNew(backup.Path, backup.Bytes);
    staged.Commit();
}

void RefuseExisting(const std::vector<std::string>& destinations) {
    for (const std::string& path : destinations)
        if (os::Status(path).Exists)
            throw Error(FormatMessage(msg::DestinationExists, path));
}

} // namespace zv
