#include "base/os_file.h"

#include <utility>

// What a file handle does alike on every system; the calls that differ are in
// os_file_posix.cpp and os_file_win32.cpp.
namespace zv::os {

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

File::~File() {
    Close();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), held_(std::exchange(other.held_, false)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        std::swap(handle_, other.handle_);
        std::swap(held_, other.held_);
    }
    return *this;
}

} // namespace zv::os
