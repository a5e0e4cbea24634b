#include "migrate/pair_discovery.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "base/utf8_path.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

namespace {

// "name.ext" split at its last dot; the key is the lower-case base name.
bool SplitKnown(const std::string& name, std::string& key, bool& isForm) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    const std::string ext = LowerAZ(name.substr(dot));
    if (ext != ".pas" && ext != ".dfm")
        return false;
    isForm = ext == ".dfm";
    key = LowerAZ(name.substr(0, dot));
    return true;
}

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

class Walker {
  public:
    Walker(Discovery& result, const std::vector<std::string>& skipFolders) : result_(result) {
        for (const auto& skip : skipFolders) {
            std::error_code ec;
            fs::path canon = fs::weakly_canonical(Utf8Path(skip), ec);
            if (!ec)
                skip_.insert(canon);
        }
    }

    void Folder(const fs::path& dir, const std::string& relFolder) {
        std::error_code ec;
        const fs::path canon = fs::canonical(dir, ec);
        if (ec) {
            Fail(FormatMessage(msg::CannotReadFolder, PathUtf8(dir)));
            return;
        }
        if (skip_.count(canon))
            return;
        if (!visited_.insert(canon).second) {
            result_.Messages.push_back(FormatMessage(msg::LinkLoop, PathUtf8(dir)));
            return;
        }
        std::vector<std::string> files;
        std::vector<std::string> folders;
        fs::directory_iterator it(dir, ec), end;
        if (ec) {
            Fail(FormatMessage(msg::CannotReadFolder, PathUtf8(dir)));
            return;
        }
        for (; it != end; it.increment(ec)) {
            std::error_code typeError;
            const std::string name = PathUtf8(it->path().filename());
            if (it->is_directory(typeError))
                folders.push_back(name);
            else if (it->is_regular_file(typeError))
                files.push_back(name);
            else if (typeError && it->is_symlink())
                // A link that cannot be resolved (a loop of links, for one).
                result_.Messages.push_back(FormatMessage(msg::LinkLoop, PathUtf8(it->path())));
        }
        if (ec) {
            Fail(FormatMessage(msg::CannotReadFolder, PathUtf8(dir)));
            return;
        }
        for (auto& pair : MatchPairsInFolder(WithSeparator(PathUtf8(dir)), relFolder, files))
            result_.Pairs.push_back(std::move(pair));
        std::sort(folders.begin(), folders.end());
        for (const auto& sub : folders)
            Folder(dir / Utf8Path(sub), relFolder + sub + "/");
    }

    void File(const fs::path& file) {
        const std::string name = PathUtf8(file.filename());
        std::string key;
        bool isForm = false;
        if (!SplitKnown(name, key, isForm)) {
            Fail(FormatMessage(msg::NotAPairFile, PathUtf8(file)));
            return;
        }
        fs::path dir = file.parent_path();
        std::vector<std::string> files;
        std::error_code ec;
        fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError))
                files.push_back(PathUtf8(it->path().filename()));
        }
        if (ec) {
            Fail(FormatMessage(msg::CannotReadFolder, PathUtf8(dir)));
            return;
        }
        const std::string folder = dir.empty() ? std::string() : WithSeparator(PathUtf8(dir));
        for (auto& pair : MatchPairsInFolder(folder, "", files)) {
            if (pair.DfmName == name || pair.PasName == name) {
                result_.Pairs.push_back(std::move(pair));
                return;
            }
        }
        result_.Messages.push_back(FormatMessage(msg::NoFormBeside, PathUtf8(file)));
    }

    void Fail(std::string message) {
        result_.Messages.push_back(std::move(message));
        result_.Failed = true;
    }

  private:
    Discovery& result_;
    std::set<fs::path> skip_;
    std::set<fs::path> visited_;
};

} // namespace

std::vector<FormPair> MatchPairsInFolder(const std::string& folder, const std::string& relFolder,
                                         std::vector<std::string> fileNames) {
    // Sorted first, so that of names differing only in case (possible off
    // Windows) the same one wins every time.
    std::sort(fileNames.begin(), fileNames.end());
    std::map<std::string, FormPair> byKey;
    std::map<std::string, std::string> units;
    for (const auto& name : fileNames) {
        std::string key;
        bool isForm = false;
        if (!SplitKnown(name, key, isForm))
            continue;
        if (isForm) {
            FormPair& pair = byKey[key];
            if (pair.DfmName.empty()) {
                pair.Folder = folder;
                pair.RelFolder = relFolder;
                pair.DfmName = name;
            }
        } else {
            units.emplace(key, name);
        }
    }
    std::vector<FormPair> pairs;
    for (auto& [key, pair] : byKey) {
        auto unit = units.find(key);
        if (unit != units.end())
            pair.PasName = unit->second;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

Discovery DiscoverPairs(const std::vector<std::string>& paths,
                        const std::vector<std::string>& skipFolders) {
    Discovery result;
    Walker walker(result, skipFolders);
    for (const auto& path : paths) {
        const fs::path p = Utf8Path(path);
        std::error_code ec;
        const auto status = fs::status(p, ec);
        if (ec || !fs::exists(status))
            walker.Fail(FormatMessage(msg::NoSuchPath, path));
        else if (fs::is_directory(status))
            walker.Folder(p, "");
        else
            walker.File(p);
    }
    std::stable_sort(result.Pairs.begin(), result.Pairs.end(),
                     [](const FormPair& a, const FormPair& b) {
                         return a.Relative() < b.Relative() ||
                                (a.Relative() == b.Relative() && a.DfmPath() < b.DfmPath());
                     });
    // The same form named twice (a folder and a file in it) is one pair.
    std::set<std::string> seen;
    std::erase_if(result.Pairs,
                  [&](const FormPair& p) { return !seen.insert(p.DfmPath()).second; });
    return result;
}

} // namespace zv
