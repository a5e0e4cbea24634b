#ifndef _WIN32

#include "base/os_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zv::os {

namespace {

int Fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

} // namespace

FileStatus Status(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    return {true, S_ISDIR(st.st_mode)};
}

File File::OpenRead(const std::string& path) {
    return File(path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

File File::CreateNew(const std::string& path) {
    return File(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

bool File::Valid() const {
    return handle_ >= 0;
}

bool File::IsDirectory() const {
    struct stat st {};
    return Valid() && ::fstat(Fd(handle_), &st) == 0 && S_ISDIR(st.st_mode);
}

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
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void File::CopyPermissionsFrom(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        ::fchmod(Fd(handle_), st.st_mode & 07777);
}

bool File::Flush() {
    return ::fsync(Fd(handle_)) == 0;
}

bool File::Close() {
    if (!Valid())
        return true;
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

} // namespace zv::os

#endif
