#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zv {

// A form file and, when there is one, its unit in the same folder. Paths are
// UTF-8; RelFolder is the folder relative to the searched root, "" or ending
// in "/".
struct FormPair {
    std::string Folder;
    std::string RelFolder;
    std::string DfmName;
    std::string PasName; // empty when the folder holds no unit for the form
    // The searched folder (ending in "/") the pair was found under, or the
    // folder of a file given by name; backups go below it.
    std::string Root;
    // Set when the pair is not to be read at all (a link out of the tree, a
    // FIFO): the reason it is skipped.
    std::string Skip;

    std::string DfmPath() const { return Folder + DfmName; }
    std::string PasPath() const { return PasName.empty() ? std::string() : Folder + PasName; }
    // The key the pairs are sorted and reported by.
    std::string Relative() const { return RelFolder + DfmName; }
};

struct Discovery {
    std::vector<FormPair> Pairs; // sorted by Relative()
    std::vector<std::string> Messages;
    // The messages of paths that did not exist and folders that could not be read.
    std::vector<std::string> Failures;
    bool Failed = false; // a path did not exist or a folder could not be read
};

// The folder backups of in-place runs go to, below each searched folder;
// never searched for pairs.
inline constexpr const char* BackupFolderName = "zvconvert-backup";

// Pairs among the file names of one folder. Names match without regard to
// letter case, as on Windows (ZVRUB.PAS with zvrub.dfm); a unit without a
// form is no pair. Folder must end in a separator or be empty. Of names that
// differ only in letter case the first in byte order is taken; the others
// are added to caseTwins as "name" and the name taken, when it is given.
std::vector<FormPair>
MatchPairsInFolder(const std::string& folder, const std::string& relFolder,
                   std::vector<std::string> fileNames,
                   std::vector<std::pair<std::string, std::string>>* caseTwins = nullptr);

// Every pair under the given folders (searched recursively) and files (.pas
// or .dfm). Folders reached twice through symbolic links are searched once;
// skipFolders (e.g. the output folder) and zvconvert-backup folders are not
// searched at all. A symbolic link is followed only when it leads to a place
// inside a given folder, or with followLinks; a pair with a file that is a
// link out of the tree, a FIFO, a device or a socket is listed with a Skip
// reason. A form named twice (a folder and a file in it, two spellings of a
// path) is one pair.
Discovery DiscoverPairs(const std::vector<std::string>& paths,
                        const std::vector<std::string>& skipFolders = {}, bool followLinks = false);

} // namespace zv
