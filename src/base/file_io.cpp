#include "base/file_io.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/os_file.h"
#include "base/staged_files.h"

namespace zv {

bool FileExists(const std::string& path) {
    const auto st = os::Status(path);
    return st.Exists && !st.Directory;
}

std::string ReadFileBytes(const std::string& path) {
    os::File file = os::File::OpenRead(path);
    if (!file.Valid() || file.IsDirectory())
        throw Error(FormatMessage(msg::CannotOpenFile, path));
    std::string data;
    char buf[65536];
    while (true) {
        long long n = file.Read(buf, sizeof buf);
        if (n < 0)
            throw Error(msg::StreamReadError);
        if (n == 0)
            break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

void RejectNulCharacter(const std::string& path, std::string_view text) {
    const auto at = text.find('\0');
    if (at != std::string_view::npos)
        throw Error(FormatMessage(msg::NulCharacter, path, static_cast<long long>(at)));
}

void WriteFileAtomic(const std::string& path, const std::string& bytes) {
    StagedFiles file;
    file.Stage(path, bytes);
    file.Commit();
}

} // namespace zv
