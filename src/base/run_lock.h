#pragma once

#include "base/os_file.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace zv {

// Keeps two runs off the same files: a run holds an exclusive lock on each
// folder it writes under and a shared one on every folder above it, so a
// second run on the same folder, one above it or one inside it waits until
// the first is done. Runs on folders side by side go on together. The locks
// are advisory and taken in one order everywhere, so runs cannot deadlock.
class RunLock {
  public:
    // Takes the locks; whenever one is held by another process, first calls
    // waiting with the folder, then waits for it, until cancel (when given)
    // is set: then Held() is false.
    RunLock(const std::vector<std::string>& roots,
            const std::function<void(const std::string&)>& waiting,
            const std::atomic<bool>* cancel = nullptr);
    bool Held() const { return held_; }
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

  private:
    std::vector<os::FolderLock> locks_;
    bool held_ = true;
};

} // namespace zv
