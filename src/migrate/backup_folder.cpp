#include "migrate/backup_folder.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/string_list.h"
#include "base/utf8_path.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

namespace {

constexpr const char* ListName = "backup-list.txt";
constexpr const char* ListHeader =
    "# Originals kept by zvconvert-cli migrate --in-place before it replaced them,\n"
    "# each at its path relative to the folder that holds zvconvert-backup.\n"
    "# One path a line, UTF-8, \"/\" between folders.\n";

std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string Joined(const std::string& root, const std::string& name) {
    if (root.empty())
        return name;
    return root.back() == '/' || root.back() == '\\' ? root + name : root + "/" + name;
}

} // namespace

BackupFolders::BackupFolders() : stamp_(Stamp()) {}

std::string BackupFolders::RunFolder(const std::string& root) {
    for (const auto& [r, folder] : made_)
        if (r == root)
            return folder;
    const std::string base = Joined(Joined(root, BackupFolderName), "");
    std::error_code ec;
    fs::create_directories(Utf8Path(base), ec);
    // A folder of its own, never one an earlier run made.
    for (int n = 1; n < 1000; ++n) {
        std::string folder = base + stamp_;
        if (n > 1)
            folder.append("-").append(std::to_string(n));
        folder += '/';
        if (fs::create_directory(Utf8Path(folder), ec) && !ec) {
            std::ofstream(Utf8Path(folder + ListName), std::ios::binary) << ListHeader;
            made_.emplace_back(root, folder);
            return folder;
        }
        if (ec && !fs::exists(Utf8Path(folder)))
            break;
    }
    throw Error(WithReason(FormatMessage(msg::CannotCreateFolder, base + stamp_),
                           ec ? ec.message() : std::string()));
}

std::string BackupFolders::Folder(const std::string& root) {
    std::lock_guard lock(mutex_);
    return RunFolder(root);
}

std::string BackupFolders::Prepare(const FormPair& pair, const std::string& fileName) {
    std::lock_guard lock(mutex_);
    const std::string folder = RunFolder(pair.Root);
    const std::string relative = pair.RelFolder + fileName;
    std::error_code ec;
    fs::create_directories(Utf8Path(folder + pair.RelFolder), ec);
    if (ec)
        throw Error(WithReason(FormatMessage(msg::CannotCreateFolder, folder + pair.RelFolder),
                               ec.message()));
    std::ofstream list(Utf8Path(folder + ListName), std::ios::binary | std::ios::app);
    list << relative << "\n";
    if (!list.flush())
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, folder + ListName),
                               std::strerror(errno)));
    return folder + relative;
}

namespace {

// The copy of relative in the newest run folder under base that lists it.
std::string FindIn(const fs::path& base, const std::string& relative) {
    std::vector<std::string> runs;
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            runs.push_back(PathUtf8(it->path().filename()));
    // Names sort as times; the newest first.
    std::sort(runs.rbegin(), runs.rend());
    for (const std::string& run : runs) {
        const std::string folder = PathUtf8(base) + "/" + run + "/";
        StringList list;
        try {
            list.LoadFromFile(folder + ListName);
        } catch (const std::exception&) {
            continue;
        }
        for (const std::string_view line : list)
            if (line == relative && fs::is_regular_file(Utf8Path(folder + relative), ec))
                return folder + relative;
    }
    return {};
}

} // namespace

std::string BackupFolders::FindOriginal(const std::string& path) {
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(Utf8Path(path), ec);
    if (ec)
        return {};
    std::string relative = PathUtf8(file.filename());
    for (fs::path dir = file.parent_path();; dir = dir.parent_path()) {
        const fs::path base = dir / BackupFolderName;
        if (fs::is_directory(base, ec))
            if (std::string found = FindIn(base, relative); !found.empty())
                return found;
        if (!dir.has_relative_path() || dir == dir.parent_path())
            return {};
        relative = PathUtf8(dir.filename()) + "/" + relative;
    }
}

} // namespace zv
