#include "base/run_lock.h"

#include "base/utf8_path.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

namespace zv {

namespace fs = std::filesystem;

RunLock::RunLock(const std::vector<std::string>& roots,
                 const std::function<void(const std::string&)>& waiting,
                 const std::atomic<bool>* cancel) {
    // Each folder once, with the strongest kind asked for it; sorted by path,
    // so a folder comes before the folders inside it.
    std::map<std::string, os::FolderLock::Kind> folders;
    for (const std::string& root : roots) {
        std::error_code ec;
        fs::path dir = fs::weakly_canonical(Utf8Path(root.empty() ? "." : root), ec);
        if (ec)
            continue;
        folders[PathUtf8(dir)] = os::FolderLock::Kind::Exclusive;
        while (dir.has_relative_path() && dir != dir.parent_path()) {
            dir = dir.parent_path();
            folders.emplace(PathUtf8(dir), os::FolderLock::Kind::Shared);
        }
    }
    for (const auto& [folder, kind] : folders) {
        os::FolderLock lock;
        // A folder that cannot be opened (no right to read it) is no lock.
        if (!lock.Lock(folder, kind, false) && lock.Opened()) {
            if (waiting)
                waiting(folder);
            // Polled, so that an interrupt ends the wait.
            while (!lock.Lock(folder, kind, false)) {
                if (cancel && cancel->load()) {
                    held_ = false;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        locks_.push_back(std::move(lock));
    }
}

} // namespace zv
