/*
 * Sets the system's last error to a known code and at once asks os::ErrorText for the words, as
 * another system call in between could replace it.
 */
#include "support/system_reason.h"

#include "base/os_file.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zv::test {

std::string NoSuchFileReason() {
#ifdef _WIN32
    ::SetLastError(ERROR_FILE_NOT_FOUND);
#else
    errno = ENOENT;
#endif
    return os::ErrorText();
}

std::string NoSuchFolderReason() {
#ifdef _WIN32
    ::SetLastError(ERROR_PATH_NOT_FOUND);
#else
    errno = ENOENT;
#endif
    return os::ErrorText();
}

std::string IoReason() {
    os::SetIoError();
    return os::ErrorText();
}

} // namespace zv::test
