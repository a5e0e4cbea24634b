#pragma once

#include <filesystem>

namespace zv {

// Qt keeps runtime files in the private folder XDG_RUNTIME_DIR names, and
// warns at every start where the session names none. Then one is made for
// the process, readable by its owner only, and removed when it ends.
class RuntimeFolder {
  public:
    RuntimeFolder();
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    // The folder made; empty when the session had one.
    const std::filesystem::path& Made() const { return made_; }

  private:
    std::filesystem::path made_;
};

} // namespace zv
