/*
 * Walks folders and named files, matches forms with units by base name, and returns one sorted
 * list of pairs with the messages met on the way. DiscoverPairs first registers the given folders
 * with the Walker, since a link is judged against all of them, then lets Walker::Folder recurse or
 * Walker::File look beside one file. Both pass a folder's file names to MatchPairsInFolder and
 * append to the same Discovery. Sorting comes next and the removal of forms reached twice last, so
 * the sort order decides which one is kept.
 */
#include "migrate/pair_discovery.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "base/utf8_path.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>
#include <unordered_set>

namespace zv {

namespace fs = std::filesystem;

namespace {

// "name.ext" split at its last dot; the key is the lower-case base name.
bool SplitKnown(const std::string& name, std::string& key, bool& isForm) {
    const auto dot = name.rfind('.');
    // A name that is only an extension, such as ".pas", has no base to match by and is refused.
    // "A.b.DFM" passes, with the key "a.b" and isForm true.
    if (dot == std::string::npos || dot == 0)
        return false;
    const std::string ext = LowerAZ(name.substr(dot));
    if (ext != ".pas" && ext != ".dfm")
        return false;
    isForm = ext == ".dfm";
    key = LowerAZ(name.substr(0, dot));
    return true;
}

// What an entry is, from the folder's listing where it tells: a stat for
// each file only where the system lists no types, or for a link, which is
// followed.
fs::file_status ListedStatus(const fs::directory_entry& entry, bool link, std::error_code& ec) {
    if (!link && entry.is_directory(ec))
        return fs::file_status(fs::file_type::directory);
    if (!link && !ec && entry.is_regular_file(ec))
        return fs::file_status(fs::file_type::regular);
    // An error from the two cheap checks must not pass for one of the full status below, which
    // sets its own.
    ec.clear();
    return entry.status(ec);
}

// An empty folder stays empty: a "/" added to it would turn the current folder into the root of
// the file system.
std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

class Walker {
  public:
    Walker(Discovery& result, const std::vector<std::string>& skipFolders, bool followLinks)
        : result_(result), followLinks_(followLinks) {
        for (const auto& skip : skipFolders) {
            std::error_code ec;
            // The weak form also resolves a folder that does not exist yet, as an output folder
            // may not before the first run.
            fs::path canon = fs::weakly_canonical(Utf8Path(skip), ec);
            if (!ec)
                skip_.insert(canon);
        }
    }

    // A folder the links may lead into.
    void AddRoot(const fs::path& folder) {
        std::error_code ec;
        const fs::path canon = fs::canonical(folder, ec);
        if (!ec)
            roots_.push_back(canon);
    }

    // Adds the pairs of dir, then those of its subfolders. relFolder grows with each level ("",
    // "ui/", "ui/old/") while root is passed down unchanged, so a pair keeps the searched folder
    // it came from.
    void Folder(const fs::path& dir, const std::string& relFolder, const std::string& root) {
        std::error_code ec;
        const fs::path canon = fs::canonical(dir, ec);
        if (ec) {
            Fail(FormatMessage(msg::CannotReadFolder, PathUtf8(dir)));
            return;
        }
        if (skip_.count(canon))
            return;
        // The set holds resolved paths, so a link back to a parent folder is caught on the second
        // arrival and the recursion ends.
        if (!visited_.insert(canon).second) {
            result_.Messages.push_back(FormatMessage(msg::LinkLoop, PathUtf8(dir)));
            return;
        }
        std::vector<std::string> files;
        std::vector<std::string> folders;
        std::map<std::string, std::string> skipped; // file name -> reason
        std::set<std::string> links;
        fs::directory_iterator it(dir, ec), end;
        if (ec) {
            Fail(FormatMessage(msg::CannotReadFolder, PathUtf8(dir)));
            return;
        }
        for (; it != end; it.increment(ec)) {
            // Each entry has its own error code; sharing ec would let one unreadable entry look
            // like a failure of the whole listing.
            std::error_code typeError;
            const std::string name = PathUtf8(it->path().filename());
            const bool link = it->is_symlink(typeError);
            const fs::file_status status = ListedStatus(*it, link, typeError);
            const bool outside = link && !typeError && LeadsOutside(it->path());
            if (fs::is_directory(status)) {
                if (outside)
                    result_.Messages.push_back(
                        FormatMessage(msg::LinkOutside, PathUtf8(it->path())));
                else if (name != BackupFolderName)
                    folders.push_back(name);
            } else if (fs::is_regular_file(status) || fs::is_fifo(status) ||
                       fs::is_block_file(status) || fs::is_character_file(status) ||
                       fs::is_socket(status)) {
                // Files that will not be read are listed as well, so that their pair still appears
                // in the result, carrying the reason from skipped.
                files.push_back(name);
                if (link)
                    links.insert(name);
                if (outside)
                    skipped[name] = msg::SkipLinkOutside;
                else if (!fs::is_regular_file(status))
                    skipped[name] = msg::SkipNotRegularFile;
            } else if (typeError && link) {
                // A link that cannot be resolved (a loop of links, for one).
                result_.Messages.push_back(FormatMessage(msg::LinkLoop, PathUtf8(it->path())));
            }
        }
        // A failed increment moves the iterator to the end, so the error shows only here.
        // Returning now keeps a half-read folder from giving a form without its unit.
        if (ec) {
            Fail(FormatMessage(msg::CannotReadFolder, PathUtf8(dir)));
            return;
        }
        const std::string folder = WithSeparator(PathUtf8(dir));
        std::vector<std::pair<std::string, std::string>> twins;
        for (auto& pair : MatchPairsInFolder(folder, relFolder, files, &twins)) {
            pair.Root = root;
            // The path is recorded before the pair is moved into the result, as the move may empty
            // the names it is built from.
            if (links.count(pair.DfmName))
                linkedForms_.insert(pair.DfmPath());
            // The form is looked up first, so its reason stands when both files have one. An empty
            // PasName finds nothing, since no entry has an empty name.
            for (const std::string* name : {&pair.DfmName, &pair.PasName})
                if (auto why = skipped.find(*name); why != skipped.end() && pair.Skip.empty())
                    pair.Skip = why->second;
            result_.Pairs.push_back(std::move(pair));
        }
        for (const auto& [twin, taken] : twins)
            result_.Messages.push_back(FillMessage(msg::CaseTwin, {folder + twin, taken}));
        // The system lists folders in no fixed order. When two names lead to one folder, sorting
        // makes the same one come first, and be searched, on each run.
        std::sort(folders.begin(), folders.end());
        for (const auto& sub : folders)
            Folder(dir / Utf8Path(sub), relFolder + sub + "/", root);
    }

    // Finds the partner of a single named file by matching its whole folder, then keeps just the
    // pair that holds the name. Either half may be given: "zvrub.pas" finds "ZVRUB.DFM" beside it.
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
                pair.Root = folder;
                std::error_code linkError;
                // A form whose link status cannot be read counts as a link, which makes
                // DiscoverPairs resolve its full path instead of relying on its folder.
                if (fs::is_symlink(fs::symlink_status(Utf8Path(pair.DfmPath()), linkError)) ||
                    linkError)
                    linkedForms_.insert(pair.DfmPath());
                result_.Pairs.push_back(std::move(pair));
                return;
            }
        }
        result_.Messages.push_back(FormatMessage(msg::NoFormBeside, PathUtf8(file)));
    }

    // Whether the form was a link when its folder was read (or could not be
    // told then).
    bool LinkedForm(const std::string& dfmPath) const { return linkedForms_.count(dfmPath) > 0; }

    void Fail(std::string message) {
        // The message is copied here and moved on the next line; the other order would put an
        // emptied text in Messages.
        result_.Messages.push_back(message);
        result_.Failures.push_back(std::move(message));
        result_.Failed = true;
    }

  private:
    bool LeadsOutside(const fs::path& link) const {
        if (followLinks_)
            return false;
        std::error_code ec;
        const fs::path target = fs::canonical(link, ec);
        // A target that cannot be resolved is not called outside; Folder reports such a link by
        // its own type error.
        if (ec)
            return false;
        for (const fs::path& root : roots_)
            if (PathInside(target, root))
                return false;
        return true;
    }

    Discovery& result_;
    bool followLinks_;
    std::vector<fs::path> roots_;
    std::set<fs::path> skip_;
    // Shared by all the given folders, so a tree that two of them reach is searched once.
    std::set<fs::path> visited_;
    std::unordered_set<std::string> linkedForms_;
};

} // namespace

std::vector<FormPair>
MatchPairsInFolder(const std::string& folder, const std::string& relFolder,
                   std::vector<std::string> fileNames,
                   std::vector<std::pair<std::string, std::string>>* caseTwins) {
    // Sorted first, so that of names differing only in case (possible off
    // Windows) the same one wins every time.
    std::sort(fileNames.begin(), fileNames.end());
    // For "zv.dfm", "Zv.dfm" and "ZV.PAS" the sorted order is "ZV.PAS", "Zv.dfm", "zv.dfm", all
    // under the key "zv". The pair takes "Zv.dfm" and "ZV.PAS", and "zv.dfm" is reported as the
    // twin of "Zv.dfm".
    std::map<std::string, FormPair> byKey;
    // Units are held apart until all names are read, because an entry in byKey becomes a pair and
    // a unit alone must not make one.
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
            } else if (caseTwins) {
                caseTwins->emplace_back(name, pair.DfmName);
            }
        } else if (auto [unit, added] = units.emplace(key, name); !added && caseTwins) {
            // emplace leaves the earlier unit in place, so unit->second is the name that was
            // taken.
            caseTwins->emplace_back(name, unit->second);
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
                        const std::vector<std::string>& skipFolders, bool followLinks) {
    Discovery result;
    Walker walker(result, skipFolders, followLinks);
    // This pass must finish before the walk starts: a link in the first folder may lead into the
    // second, which has to be known as a root by then.
    for (const auto& path : paths) {
        std::error_code ec;
        if (fs::is_directory(Utf8Path(path), ec))
            walker.AddRoot(Utf8Path(path));
    }
    for (const auto& path : paths) {
        const fs::path p = Utf8Path(path);
        std::error_code ec;
        const auto status = fs::status(p, ec);
        if (ec || !fs::exists(status))
            walker.Fail(FormatMessage(msg::NoSuchPath, path));
        else if (fs::is_directory(status))
            walker.Folder(p, "", WithSeparator(path));
        else
            walker.File(p);
    }
    std::stable_sort(result.Pairs.begin(), result.Pairs.end(),
                     [](const FormPair& a, const FormPair& b) {
                         // Files named in different folders share a Relative() when their names
                         // agree, so the full path settles their order.
                         return a.Relative() < b.Relative() ||
                                (a.Relative() == b.Relative() && a.DfmPath() < b.DfmPath());
                     });
    // The same form named twice (a folder and a file in it, or two spellings
    // of one path) is one pair, converted once. A form that is no link is
    // where its folder is, which is looked up once for all its forms.
    std::unordered_set<std::string> seen;
    // Keyed by the folder as it was spelled; two spellings get two entries that resolve to the
    // same path.
    std::map<std::string, fs::path> folders;
    auto canonical = [&](const FormPair& p) {
        std::error_code ec;
        const fs::path path = Utf8Path(p.DfmPath());
        if (!walker.LinkedForm(p.DfmPath())) {
            auto [folder, added] = folders.try_emplace(p.Folder);
            if (added)
                folder->second =
                    fs::weakly_canonical(Utf8Path(p.Folder.empty() ? "." : p.Folder), ec);
            if (!ec && !folder->second.empty())
                return folder->second / Utf8Path(p.DfmName);
            // The empty entry of a failed lookup is removed, so the next form of that folder tries
            // again, and this one is resolved by its own path.
            folders.erase(folder);
        }
        ec.clear();
        fs::path canon = fs::weakly_canonical(path, ec);
        return ec ? path : canon;
    };
    // Given "a" and "a/sub/x.dfm", the form is found as "sub/x.dfm" and as "x.dfm". Both resolve
    // to one path, and the first in sorted order, "sub/x.dfm", stays.
    std::erase_if(result.Pairs,
                  [&](const FormPair& p) { return !seen.insert(PathUtf8(canonical(p))).second; });
    return result;
}

} // namespace zv
