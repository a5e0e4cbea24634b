/*
 * Keeps a place for the originals of a run in a stamped folder under each root, and finds such
 * originals again later. The first request for a root makes its run folder and list; Prepare then
 * readies the subfolders, adds a line to the list and returns the path for the copy, without
 * copying anything itself. FindOriginal uses none of this state and reads the lists on disk, of
 * whatever run. The remembered folders, refusals and hidden permission bits are guarded by one
 * mutex.
 */
#include "migrate/backup_folder.h"

#include "base/errors.h"
#include "base/file_io.h"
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
#include <iterator>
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

// Looks at the entry itself, not at what it leads to. A path that is not there yields false, so it
// can be asked before the folder is made.
bool IsLink(const fs::path& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

std::string Joined(const std::string& root, const std::string& name) {
    if (root.empty())
        return name;
    return root.back() == '/' || root.back() == '\\' ? root + name : root + "/" + name;
}

} // namespace

BackupFolders::BackupFolders() : stamp_(Stamp()) {}

// Reads and changes made_ and refused_ without locking, so the caller must hold mutex_. The folder
// returned ends in a slash; Prepare and Unlist rely on that when they join or cut paths.
std::string BackupFolders::RunFolder(const std::string& root) {
    for (const auto& [r, folder] : made_)
        if (r == root)
            return folder;
    for (const auto& [r, why] : refused_)
        if (r == root)
            throw Error(why);
    const std::string base = Joined(Joined(root, BackupFolderName), "");
    // A link planted there would take the copies (and the report) wherever
    // it leads: refused for the whole run.
    if (IsLink(Utf8Path(Joined(root, BackupFolderName)))) {
        refused_.emplace_back(
            root, FormatMessage(msg::BackupThroughLink, Joined(root, BackupFolderName)));
        throw Error(refused_.back().second);
    }
    std::error_code ec;
    fs::create_directories(Utf8Path(base), ec);
    // A folder of its own, never one an earlier run made.
    for (int n = 1; n < 1000; ++n) {
        std::string folder = base + stamp_;
        if (n > 1)
            folder.append("-").append(std::to_string(n));
        folder += '/';
        // An existing folder gives false with no error, and the next suffix is tried: the bare
        // stamp, then -2, -3 and so on. An error with nothing at that path is a real failure and
        // ends the loop; unlike a refused link it is not remembered, so a later call tries again.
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

std::vector<std::string> BackupFolders::Made() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> folders;
    for (const auto& [root, folder] : made_)
        folders.push_back(folder);
    return folders;
}

fs::perms BackupFolders::Hidden() const {
    std::lock_guard lock(mutex_);
    return hidden_;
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
    // The run made these folders, but whoever may write beside them could
    // have put a link in the place of one since.
    fs::path step = Utf8Path(std::string_view(folder).substr(0, folder.size() - 1));
    // Each step is tested before the next part is added, and the last one after the loop: for
    // a/b/unit.pas the loop tests the run folder and a, and the check below tests a/b.
    for (const fs::path& part : fs::path(Utf8Path(relative)).parent_path()) {
        if (IsLink(step))
            throw Error(FormatMessage(msg::BackupThroughLink, PathUtf8(step)));
        step /= part;
    }
    if (IsLink(step) || IsLink(Utf8Path(folder + ListName)))
        throw Error(FormatMessage(msg::BackupThroughLink,
                                  IsLink(step) ? PathUtf8(step) : folder + ListName));
    // The name of a private original goes only into a list as private.
    constexpr fs::perms readable = fs::perms::group_read | fs::perms::others_read;
    const fs::perms original = fs::status(Utf8Path(pair.Folder + fileName), ec).permissions();
    // An original of mode 640 lacks others_read, so that bit is taken off the list; a later one of
    // mode 600 adds group_read to hidden_. This comes before the name is appended below.
    if (!ec && (readable & ~original & ~hidden_) != fs::perms::none) {
        hidden_ |= readable & ~original;
        fs::permissions(Utf8Path(folder + ListName), hidden_, fs::perm_options::remove, ec);
    }
    std::ofstream list(Utf8Path(folder + ListName), std::ios::binary | std::ios::app);
    list << relative << "\n";
    // A failed open or write leaves the stream failed, so this one test after the flush covers
    // them all.
    if (!list.flush())
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, folder + ListName),
                               std::strerror(errno)));
    return folder + relative;
}

void BackupFolders::Unlist(const std::vector<std::string>& copies) {
    std::lock_guard lock(mutex_);
    for (const auto& [root, folder] : made_) {
        std::vector<std::string> gone;
        // The closing slash of folder keeps a stamp from matching the paths of its -2 neighbour.
        for (const std::string& copy : copies)
            if (copy.starts_with(folder))
                gone.push_back(copy.substr(folder.size()));
        const std::string list = folder + ListName;
        if (gone.empty() || IsLink(Utf8Path(list)))
            continue;
        StringList lines;
        lines.LoadFromFile(list);
        std::string kept;
        for (std::string_view line : lines) {
            const auto at = std::find(gone.begin(), gone.end(), line);
            // Each copy takes out one line: with a path listed twice and one copy given, the first
            // line goes and the second stays. Comment lines are kept.
            if (at != gone.end() && !line.starts_with('#'))
                gone.erase(at);
            else
                kept.append(line).append("\n");
        }
        WriteFileAtomic(list, kept);
    }
}

namespace {

// Whether the entry is there as a folder or file itself, not through a link.
bool IsPlainFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

bool IsPlainFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// The copy of relative in the newest run folder under base that lists it,
// reached without a link: a planted link must not decide what is read.
std::string FindIn(const fs::path& base, const std::string& relative) {
    std::vector<std::string> runs;
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
        if (IsPlainFolder(it->path()))
            runs.push_back(PathUtf8(it->path().filename()));
    // Names sort as times; the newest first.
    std::sort(runs.rbegin(), runs.rend());
    for (const std::string& run : runs) {
        const fs::path folder = base / Utf8Path(run);
        if (!IsPlainFile(folder / ListName))
            continue;
        StringList list;
        try {
            list.LoadFromFile(PathUtf8(folder / ListName));
        } catch (const std::exception&) {
            continue;
        }
        for (const std::string_view line : list) {
            if (line != relative)
                continue;
            fs::path step = folder;
            bool plain = true;
            const fs::path rel = Utf8Path(relative);
            // Parts before the last have to be real folders and the last a regular file. If one is
            // not, the search goes on through this list and then to older runs.
            for (auto part = rel.begin(); plain && part != rel.end(); ++part) {
                step /= *part;
                plain = std::next(part) == rel.end() ? IsPlainFile(step) : IsPlainFolder(step);
            }
            if (plain)
                return PathUtf8(step);
        }
    }
    return {};
}

fs::path Absolute(const std::string& path) {
    return PlainPath(Utf8Path(path.empty() ? "." : path));
}

} // namespace

std::string BackupFolders::FindOriginal(const std::string& path, const std::string& root) {
    const fs::path file = Absolute(path);
    const fs::path top = Absolute(root);
    const fs::path within = file.parent_path().lexically_relative(top);
    // Worked out on the path text alone: a leading ".." means the file lies outside root, and an
    // empty result that the two have no common base.
    if (within.empty() || *within.begin() == "..")
        return {};
    std::vector<fs::path> below; // the folders from top down to the file's
    for (const fs::path& part : within)
        if (part != ".")
            below.push_back(part);
    std::string relative = PathUtf8(file.filename());
    // A run may have had any folder from root down to the file's as its own root, so each is
    // tried, nearest first. For a/b/unit.pas the look-ups are unit.pas under a/b, b/unit.pas under
    // a, and a/b/unit.pas under root; a nearer copy wins over a newer one further up. Starting at
    // size + 1 lets the unsigned depth reach 0 in the body without wrapping.
    for (std::size_t depth = below.size() + 1; depth-- > 0;) {
        fs::path dir = top;
        for (std::size_t i = 0; i < depth; ++i)
            dir /= below[i];
        const fs::path base = dir / BackupFolderName;
        if (IsPlainFolder(base))
            if (std::string found = FindIn(base, relative); !found.empty())
                return found;
        if (depth > 0)
            relative = PathUtf8(below[depth - 1]) + "/" + relative;
    }
    return {};
}

} // namespace zv
