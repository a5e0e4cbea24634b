#include "base/file_io.h"

#include "base/errors.h"
#include "base/messages.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

// Closes a descriptor on every path.
class FileHandle {
  public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// Removes the temporary file unless the rename went through.
class TempFileGuard {
  public:
    explicit TempFileGuard(std::string path) : path_(std::move(path)) {}
    ~TempFileGuard() {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void dismiss() { path_.clear(); }

  private:
    std::string path_;
};

std::string DirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ReadFileBytes(const std::string& path) {
    FileHandle fd(path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode))
        throw Error(FormatMessage(msg::CannotOpenFile, path));
    std::string data;
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Error(msg::StreamReadError);
        }
        if (n == 0)
            break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

void WriteFileAtomic(const std::string& path, const std::string& bytes) {
    struct stat target {};
    bool exists = ::stat(path.c_str(), &target) == 0;
    if (path.empty() || (exists && S_ISDIR(target.st_mode)))
        throw Error(FormatMessage(msg::CannotCreateFile, path));

    std::string dir = DirectoryOf(path);
    std::random_device rd;
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = dir + "/.zvconvert-" + std::to_string(rd()) + ".tmp";
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw Error(FormatMessage(msg::CannotCreateFile, path));
    FileHandle handle(fd);
    TempFileGuard guard(tmp);

    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(handle.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Error(msg::StreamWriteError);
        }
        done += static_cast<std::size_t>(n);
    }
    // An existing file keeps its permissions.
    if (exists)
        ::fchmod(handle.get(), target.st_mode & 07777);
    if (::fsync(handle.get()) != 0 || ::close(handle.release()) != 0)
        throw Error(msg::StreamWriteError);
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        throw Error(FormatMessage(msg::CannotCreateFile, path));
    guard.dismiss();
}

} // namespace zv
