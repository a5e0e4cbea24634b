#include "base/file_io.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/os_file.h"

#include <random>

namespace zv {

namespace {

// Closes and removes the temporary file unless the rename went through (a
// file still open cannot be removed everywhere).
class TempFileGuard {
  public:
    TempFileGuard(std::string path, os::File& file) : path_(std::move(path)), file_(file) {}
    ~TempFileGuard() {
        if (!path_.empty()) {
            file_.Close();
            os::Remove(path_);
        }
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void dismiss() { path_.clear(); }

  private:
    std::string path_;
    os::File& file_;
};

// The folder of a path with its separator, or empty for the current folder.
std::string FolderOf(const std::string& path) {
    auto sep = path.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

} // namespace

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

void WriteFileAtomic(const std::string& path, const std::string& bytes) {
    const auto target = os::Status(path);
    if (path.empty() || target.Directory)
        throw Error(FormatMessage(msg::CannotCreateFile, path));

    const std::string folder = FolderOf(path);
    std::random_device rd;
    std::string tmp;
    os::File file;
    for (int attempt = 0; attempt < 16 && !file.Valid(); ++attempt) {
        tmp = folder + ".zvconvert-" + std::to_string(rd()) + ".tmp";
        file = os::File::CreateNew(tmp);
        if (!file.Valid() && !os::Status(tmp).Exists)
            break;
    }
    if (!file.Valid())
        throw Error(FormatMessage(msg::CannotCreateFile, path));
    TempFileGuard guard(tmp, file);

    if (!file.Write(bytes.data(), bytes.size()))
        throw Error(msg::StreamWriteError);
    // An existing file keeps its permissions.
    if (target.Exists)
        file.CopyPermissionsFrom(path);
    if (!file.Flush() || !file.Close())
        throw Error(msg::StreamWriteError);
    if (!os::Replace(tmp, path))
        throw Error(FormatMessage(msg::CannotCreateFile, path));
    guard.dismiss();
}

} // namespace zv
