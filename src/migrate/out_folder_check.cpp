#include "migrate/out_folder_check.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/output_file.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "migrate/pair_discovery.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

namespace {

// Links resolved as far as the path exists.
fs::path Canonical(const fs::path& path) {
    std::error_code ec;
    const fs::path canon = fs::weakly_canonical(path, ec);
    return ec ? PlainPath(path) : PlainPath(canon);
}

std::string Refusal(const char* text, const std::string& out, const std::string& source,
                    const fs::path& outCanon, const fs::path& sourceFolder,
                    const fs::path& sourceCanon) {
    std::string message = FillMessage(text, {out, source});
    // A link makes the clash invisible in the names typed: show where they lead.
    if (PlainPath(Utf8Path(out)) != outCanon || PlainPath(sourceFolder) != sourceCanon)
        message += FillMessage(msg::ThroughLinks, {PathUtf8(outCanon), PathUtf8(sourceCanon)});
    return message;
}

} // namespace

std::string RefuseOutFolder(const std::string& outDir, const std::vector<std::string>& paths) {
    const fs::path out = Canonical(Utf8Path(outDir));
    for (const std::string& path : paths) {
        const fs::path given = Utf8Path(path);
        std::error_code ec;
        // A path that does not exist cannot clash; DiscoverPairs reports it.
        const fs::file_status st = fs::status(given, ec);
        if (ec || !fs::exists(st))
            continue;
        if (fs::is_directory(st)) {
            // The first case that holds picks the message: with the source /p/src, the output
            // /p/src/out lies inside it and the output /p holds it.
            const fs::path folder = Canonical(given);
            const char* text = out == folder             ? msg::OutIsSourceFolder
                               : PathInside(out, folder) ? msg::OutInsideSource
                               : PathInside(folder, out) ? msg::OutHoldsSource
                                                         : nullptr;
            if (text)
                return Refusal(text, outDir, path, out, given, folder);
        } else {
            // A file given by name goes to the top of the output folder.
            const fs::path parent = given.has_parent_path() ? given.parent_path() : fs::path(".");
            const fs::path folder = Canonical(parent);
            // Just equality counts here: an output folder above or below the file's folder gives
            // the file a different destination.
            if (out == folder)
                return Refusal(msg::PairOwnDestination, outDir, path, out, parent, folder);
        }
    }
    return {};
}

namespace {

fs::path OutputPlace(const std::string& path) {
    try {
        return Canonical(Utf8Path(ResolveOutput(path).Path));
    } catch (const Error&) {
        // A folder, or links without end: the report says so when it is made.
        return {};
    }
}

} // namespace

bool SameOutputFile(const std::string& a, const std::string& b) {
    // A device or FIFO takes both, one after the other.
    try {
        if (ResolveOutput(a).WriteInto)
            return false;
    } catch (const Error&) {
        return false;
    }
    const fs::path place = OutputPlace(a);
    return !place.empty() && place == OutputPlace(b);
}

std::string RefuseReportFile(const std::string& report, const std::vector<std::string>& paths,
                             const std::string& outDir) {
    const fs::path target = OutputPlace(report);
    if (target.empty())
        return {};
    const std::string ext = LowerAZ(PathUtf8(target.extension()));
    const bool pairFile = ext == ".pas" || ext == ".dfm";
    auto refusal = [&](const char* text, const std::string& where) {
        std::string message = FillMessage(text, {report, where});
        if (PlainPath(Utf8Path(report)) != target)
            message += FormatMessage(msg::ReportThroughLinks, PathUtf8(target));
        return message;
    };
    if (pairFile && !outDir.empty() && PathInside(target, Canonical(Utf8Path(outDir))))
        return refusal(msg::ReportIsPairFile, outDir);
    for (const std::string& path : paths) {
        const fs::path given = Utf8Path(path);
        std::error_code ec;
        const fs::file_status st = fs::status(given, ec);
        if (ec || !fs::exists(st))
            continue;
        const bool folder = fs::is_directory(st);
        const fs::path root = Canonical(folder                    ? given
                                        : given.has_parent_path() ? given.parent_path()
                                                                  : ".");
        if (!PathInside(target, root))
            continue;
        for (const fs::path& part : target.lexically_relative(root))
            if (part == BackupFolderName)
                return refusal(msg::ReportInBackups, path);
        // A file given by name: only the other file of its pair is read.
        const bool ofPair = folder || (target.parent_path() == root &&
                                       SameTextCI(PathUtf8(target.stem()), PathUtf8(given.stem())));
        if (pairFile && ofPair)
            return refusal(folder ? msg::ReportIsPairFile : msg::ReportIsPairOf, path);
    }
    return {};
}

std::string RefuseSharedDestinations(const std::vector<FormPair>& pairs,
                                     const std::string& outDir) {
    std::string folder = outDir;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    std::map<std::string, const FormPair*> written;
    for (const FormPair& pair : pairs) {
        if (!pair.Skip.empty())
            continue;
        for (const std::string& name : {pair.DfmName, pair.PasName}) {
            if (name.empty())
                continue;
            std::string key = pair.RelFolder + name;
#ifdef _WIN32
            // One file there, whatever the letter case.
            key = UpperAZ(key);
#endif
            const auto [at, added] = written.emplace(std::move(key), &pair);
            if (added)
                continue;
            std::string first = at->second->DfmPath(), second = pair.DfmPath();
            if (second < first)
                std::swap(first, second);
            return FillMessage(msg::SharedDestination,
                               {first, second, folder + pair.RelFolder + name});
        }
    }
    return {};
}

std::string NoPairsFound(const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& path : paths)
        list += (list.empty() ? "" : ", ") + path;
    return FormatMessage(msg::NoPairsFound, list);
}

} // namespace zv
