#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The few file-system calls the file layer is built on, one implementation
// per system. Paths are UTF-8. Each call reports failure by its result and
// leaves the message to the caller.
namespace zv::os {

struct FileStatus {
    bool Exists = false;
    bool Directory = false;
};

FileStatus Status(const std::string& path);

// An open file, closed when it goes out of scope.
class File {
  public:
    // Invalid when the file cannot be opened for reading.
    static File OpenRead(const std::string& path);
    // Creates a file that must not exist yet; invalid on any failure.
    static File CreateNew(const std::string& path);

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool Valid() const;
    bool IsDirectory() const;
    // Bytes read, 0 at the end, -1 on failure.
    long long Read(char* buffer, std::size_t size);
    // Writes all of it, or fails.
    bool Write(const char* data, std::size_t size);
    // Gives the file the permissions of an existing one (where the system has them).
    void CopyPermissionsFrom(const std::string& path);
    // Forces the contents to the disk.
    bool Flush();
    bool Close();

  private:
    explicit File(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_ = -1;
};

// Moves from over to, replacing an existing file in one step.
bool Replace(const std::string& from, const std::string& to);
// A second name for an existing file.
bool HardLink(const std::string& existing, const std::string& link);
bool Remove(const std::string& path);

} // namespace zv::os
