#pragma once

#include <string>

namespace zv {

// A private folder for one pair's run, removed with all it holds when it goes
// out of scope. Placed beside the destination, so that its files move onto
// their targets by renaming on the same file system.
class StagingFolder {
  public:
    // Inside parent (which must exist), or in the system's temporary folder
    // when parent is empty.
    explicit StagingFolder(const std::string& parent);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

} // namespace zv
