#include "migrate/pair_commit.h"

#include "base/errors.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "base/os_file.h"

namespace zv {

namespace {

// A second name for an existing file; a copy where links are not available.
bool KeepAs(const std::string& existing, const std::string& name) {
    if (os::HardLink(existing, name))
        return true;
    if (os::Status(name).Exists)
        return false;
    WriteFileAtomic(name, ReadFileBytes(existing));
    return true;
}

} // namespace

void CommitPair(const std::vector<CommitFile>& files, const std::string& keepFolder) {
    std::vector<std::string> kept(files.size());
    std::vector<std::string> backups;
    std::size_t replaced = 0;
    try {
        for (const auto& f : files)
            if (!f.Backup.empty() && os::Status(f.Backup).Exists)
                throw Error(FormatMessage(msg::BackupExists, f.Backup));
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!FileExists(files[i].Target))
                continue;
            kept[i] = keepFolder + "old" + std::to_string(i);
            if (!KeepAs(files[i].Target, kept[i]))
                throw Error(FormatMessage(msg::CannotCreateFile, kept[i]));
            if (!files[i].Backup.empty()) {
                if (!KeepAs(kept[i], files[i].Backup))
                    throw Error(FormatMessage(msg::BackupExists, files[i].Backup));
                backups.push_back(files[i].Backup);
            }
        }
        for (; replaced < files.size(); ++replaced)
            if (!os::Replace(files[replaced].Staged, files[replaced].Target))
                throw Error(FormatMessage(msg::CannotCreateFile, files[replaced].Target));
    } catch (...) {
        for (std::size_t i = 0; i < replaced; ++i) {
            if (kept[i].empty())
                os::Remove(files[i].Target);
            else
                os::Replace(kept[i], files[i].Target);
        }
        for (const auto& b : backups)
            os::Remove(b);
        throw;
    }
}

} // namespace zv
