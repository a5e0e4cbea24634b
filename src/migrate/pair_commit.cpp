#include "migrate/pair_commit.h"

#include "base/errors.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "base/os_file.h"

namespace zv {

namespace {

// Removes the backups made unless the commit went through.
class BackupsMade {
  public:
    ~BackupsMade() {
        for (const auto& name : names_)
            os::Remove(name);
    }
    void Add(std::string name) { names_.push_back(std::move(name)); }
    void Keep() { names_.clear(); }

  private:
    std::vector<std::string> names_;
};

} // namespace

void CommitPair(StagedFiles& staged, const std::vector<Backup>& backups) {
    for (const auto& [file, backup] : backups)
        if (os::Status(backup).Exists)
            throw Error(FormatMessage(msg::BackupExists, backup));
    BackupsMade made;
    for (const auto& [file, backup] : backups) {
        if (!FileExists(file))
            continue;
        if (!os::HardLink(file, backup))
            WriteFileAtomic(backup, ReadFileBytes(file));
        made.Add(backup);
    }
    staged.Commit();
    made.Keep();
}

} // namespace zv
