#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The few file-system calls the file layer is built on, one implementation
// per system. Paths are UTF-8. Each call reports failure by its result and
// leaves the message to the caller; ErrorText says why the last one failed.
namespace zv::os {

struct FileStatus {
    bool Exists = false;
    bool Directory = false;
    // A FIFO, device or socket (on Windows a device name such as NUL): never
    // opened for reading, since an open or a read may block for ever.
    bool Special = false;
};

// Follows symbolic links.
FileStatus Status(const std::string& path);

// What tells one state of a file from another without reading it: its size,
// its modification time, the time of its last change of any kind (which,
// unlike the other, no program can set back) and which file it is (the same
// file under another name has the same Volume and Id).
struct FileStamp {
    bool Exists = false;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0; // since 1970, in the file system's own steps
    std::int64_t ChangedNs = 0;
    std::uint64_t Volume = 0;
    std::uint64_t Id = 0;
    bool SameFile(const FileStamp& other) const {
        return Exists && other.Exists && Volume == other.Volume && Id == other.Id;
    }
};
// Follows symbolic links; not Exists when the file cannot be told.
FileStamp Stamp(const std::string& path);

// The name itself, not what a link there leads to.
struct EntryStatus {
    bool Exists = false;
    bool Link = false;    // a symbolic link (a reparse point on Windows)
    bool Regular = false; // a plain file, neither link, folder nor special
};
EntryStatus LinkStatus(const std::string& path);

// Whether name is one plain entry of a folder: no separator, not "." or
// "..", and on Windows neither a device name (NUL, COM1...) nor a stream.
bool IsPlainFileName(const std::string& name);

// The system's reason for the last failed call of this thread, in words.
std::string ErrorText();
// Makes ErrorText say "input/output error" (in the system's words): the
// reason of a failure made on purpose.
void SetIoError();

// An open file, closed when it goes out of scope.
class File {
  public:
    // Invalid when the file cannot be opened for reading. The open never
    // blocks: a FIFO, device or socket is not opened.
    static File OpenRead(const std::string& path);
    // The same, but a symbolic link there is not opened.
    static File OpenReadNoLink(const std::string& path);
    // Opens an existing file to write into it as it is, neither made nor
    // emptied: a device or FIFO given as an output (a FIFO waits for its
    // reader). Invalid on any failure.
    static File OpenWriteInto(const std::string& path);
    // Creates a file that must not exist yet; invalid on any failure. A
    // private file can be read by its owner only, until it is given other
    // permissions (CopyPermissionsFrom).
    static File CreateNew(const std::string& path, bool privateFile = false);

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool Valid() const;
    bool IsDirectory() const;
    // The size the file has now, or 0 when it cannot be told.
    std::size_t Size() const;
    // Whether the file belongs to the user the process runs as; always so
    // where the system has no owners that a run could be misled by.
    bool OwnedByUser() const;
    // Bytes read, 0 at the end, -1 on failure.
    long long Read(char* buffer, std::size_t size);
    // Writes all of it, or fails.
    bool Write(const char* data, std::size_t size);
    // Gives the file the owner, group and permissions of an existing one, as
    // far as the system has them and the process may set them.
    void CopyPermissionsFrom(const std::string& path);
    // Starts writing the contents to the disk without waiting for it, so
    // that a flush of many files after it finds their data on its way
    // together; a no-op where the system has no such call.
    void StartFlush();
    // Forces the contents to the disk.
    bool Flush();
    // Writes the contents out to the disk and waits for them, but leaves the
    // disk's own cache and the file's size and place to a later
    // SyncFileSystems, which then needs no flush of this file; where the
    // system cannot split the two, the same as Flush.
    bool WriteOut();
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
// Forces the names in a folder (renames, new and removed files) to the disk;
// a no-op where renames are written through.
void SyncFolder(const std::string& folder);
// Forces everything written to the file systems that hold these folders to
// the disk, each file system once: files written out with WriteOut, their
// sizes and names. Fails when a folder cannot be opened or the system
// reports an error; where WriteOut flushes already, a no-op.
bool SyncFileSystems(const std::vector<std::string>& folders);

// An advisory lock on a folder, held until the object goes. Exclusive locks
// exclude every other lock on the folder; shared ones only exclusive ones.
// Take each folder once per process: two locks of one process on a folder
// exclude each other too. Where the system has no such locks the lock is
// always granted.
class FolderLock {
  public:
    enum class Kind { Shared, Exclusive };
    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // False when another process holds a lock in the way (wait: false), or
    // when the folder cannot be opened.
    bool Lock(const std::string& folder, Kind kind, bool wait);
    // Whether the folder could be opened, so a failed Lock means another
    // process holds it.
    bool Opened() const;

  private:
    std::intptr_t handle_ = -1;
    bool held_ = false;
};

} // namespace zv::os
