#include "base/flush_together.h"

#include "base/file_fault.h"

namespace zv {

std::vector<bool> FlushTogether(const std::vector<FileToFlush>& files) {
    // A file alone takes one flush either way, and its own leaves the rest
    // of the file system alone.
    if (files.size() == 1)
        return {file_step::Flush(*files.front().File)};
    // All started before any is waited for.
    for (const FileToFlush& f : files)
        f.File->StartFlush();
    std::vector<bool> durable;
    std::vector<std::string> folders;
    for (const FileToFlush& f : files) {
        durable.push_back(file_step::WriteOut(*f.File));
        if (durable.back())
            folders.push_back(f.Folder);
    }
    if (folders.empty() || file_step::SyncFileSystems(folders))
        return durable;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (durable[i])
            durable[i] = file_step::Flush(*files[i].File);
    return durable;
}

} // namespace zv
