/*
 * Carries out file, folder and lock operations with POSIX calls. Queries by path answer with an
 * empty result when they fail, while File and FolderLock hold a descriptor as an integer, negative
 * when there is none. A failed call leaves its reason in errno for ErrorText, so several cleanup
 * steps put errno back afterwards. For output to last, a file goes through WriteOut or Flush
 * first, and its folder or file system is synced after that.
 */
#ifndef _WIN32

#include "base/os_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zv::os {

namespace {

int Fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

bool IsSpecial(mode_t mode) {
    return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISSOCK(mode);
}

} // namespace

FileStatus Status(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    return {true, S_ISDIR(st.st_mode), IsSpecial(st.st_mode)};
}

FileStamp Stamp(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    // Widened before multiplying, so a 32-bit time_t cannot overflow; 5 s and 20 ns give
    // 5000000020.
    auto ns = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    // The change time moves even when a program sets the write time back, and device with inode
    // tells a replaced file from the same one rewritten in place.
    return {true,
            static_cast<std::uint64_t>(st.st_size),
            ns(st.st_mtim),
            ns(st.st_ctim),
            static_cast<std::uint64_t>(st.st_dev),
            static_cast<std::uint64_t>(st.st_ino)};
}

EntryStatus LinkStatus(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return {};
    return {true, S_ISLNK(st.st_mode), S_ISREG(st.st_mode)};
}

bool IsPlainFileName(const std::string& name) {
    // The view's length of 2 takes in the NUL, at which a plain literal would end; "..a" passes,
    // "a/b" does not.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

std::string ErrorText() {
    return std::strerror(errno);
}

void SetIoError() {
    errno = EIO;
}

namespace {

int OpenForReading(const std::string& path, int flags) {
    if (path.empty())
        return -1;
    // Non-blocking, so that opening a FIFO cannot wait for a writer; only a
    // file or folder is kept open, and then reads block as usual.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0)
        return -1;
    struct stat st {};
    // The open descriptor is checked, not the path, which could name another file by now.
    if (::fstat(fd, &st) != 0 || IsSpecial(st.st_mode)) {
        ::close(fd);
        // Set after the close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

File File::OpenRead(const std::string& path) {
    return File(OpenForReading(path, 0));
}

// O_NOFOLLOW refuses a link only as the last part of the path; links among its folders are still
// followed.
File File::OpenReadNoLink(const std::string& path) {
    return File(OpenForReading(path, O_NOFOLLOW));
}

File File::OpenWriteInto(const std::string& path) {
    if (path.empty())
        return File();
    // No terminal becomes the process's own by being written to.
    return File(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
}

// Fails when the name exists, even as a dangling link. The umask still trims the mode: 0666 under
// 022 gives 0644.
File File::CreateNew(const std::string& path, bool privateFile) {
    return File(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFile ? 0600 : 0666));
}

bool File::Valid() const {
    return handle_ >= 0;
}

bool File::IsDirectory() const {
    struct stat st {};
    return Valid() && ::fstat(Fd(handle_), &st) == 0 && S_ISDIR(st.st_mode);
}

// Gives 0 for a failure as well as for an empty file.
std::size_t File::Size() const {
    struct stat st {};
    return Valid() && ::fstat(Fd(handle_), &st) == 0 && st.st_size > 0
               ? static_cast<std::size_t>(st.st_size)
               : 0;
}

bool File::OwnedByUser() const {
    struct stat st {};
    return Valid() && ::fstat(Fd(handle_), &st) == 0 && st.st_uid == ::geteuid();
}

// May return fewer bytes than asked; 0 is the end of the file and -1 an error.
long long File::Read(char* buffer, std::size_t size) {
    while (true) {
        ssize_t n = ::read(Fd(handle_), buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool File::Write(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(Fd(handle_), data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A call may take only part: 4 of 10 bytes written leaves 6 to send from data + 4.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void File::CopyPermissionsFrom(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return;
    const int saved = errno;
    // Only a privileged process may give a file away; otherwise the new file
    // is the process's own, as the old one was when it could be replaced.
    // The mode comes after, since a change of owner clears set-id bits.
    (void)::fchown(Fd(handle_), st.st_uid, st.st_gid);
    ::fchmod(Fd(handle_), st.st_mode & 07777);
    errno = saved;
}

void File::StartFlush() {
#ifdef __linux__
    const int saved = errno;
    (void)::sync_file_range(Fd(handle_), 0, 0, SYNC_FILE_RANGE_WRITE);
    errno = saved;
#endif
}

bool File::Flush() {
    return ::fsync(Fd(handle_)) == 0;
}

// On Linux this waits for data pages only, not for metadata or the disk's own cache;
// SyncFileSystems covers those afterwards.
bool File::WriteOut() {
#ifdef __linux__
    // Reports a failed write-back of this file, as a flush would.
    return ::sync_file_range(Fd(handle_), 0, 0,
                             SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                 SYNC_FILE_RANGE_WAIT_AFTER) == 0;
#else
    return Flush();
#endif
}

bool File::Close() {
    if (!Valid())
        return true;
    // The handle is cleared before the close, so a second Close cannot hit a descriptor number
    // since reused.
    return ::close(Fd(std::exchange(handle_, -1))) == 0;
}

bool Replace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool HardLink(const std::string& existing, const std::string& link) {
    return ::link(existing.c_str(), link.c_str()) == 0;
}

bool Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

void SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool SyncFileSystems(const std::vector<std::string>& folders) {
#ifdef __linux__
    // One sync per device: folders a, b and a on one file system are opened as a and b, and synced
    // once.
    std::set<dev_t> synced;
    for (const std::string& folder : std::set<std::string>(folders.begin(), folders.end())) {
        const int fd =
            ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st {};
        bool ok = ::fstat(fd, &st) == 0;
        // One commit of the file system's journal and one flush of the disk
        // for all that was written out to it.
        if (ok && synced.insert(st.st_dev).second)
            ok = ::syncfs(fd) == 0;
        const int saved = errno;
        ::close(fd);
        errno = saved;
        if (!ok)
            return false;
    }
#else
    (void)folders;
#endif
    return true;
}

FolderLock::~FolderLock() {
    if (handle_ >= 0)
        ::close(Fd(handle_));
}

bool FolderLock::Opened() const {
    return handle_ >= 0;
}

bool FolderLock::Lock(const std::string& folder, Kind kind, bool wait) {
    // The descriptor stays open after a failed try, so a later call retries on it, and Opened can
    // tell a busy lock from a folder that would not open.
    if (handle_ < 0)
        handle_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle_ < 0)
        return false;
    const int op = (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
    while (::flock(Fd(handle_), op) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace zv::os

#endif
