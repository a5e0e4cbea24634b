#pragma once

#include <string>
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

    std::string DfmPath() const { return Folder + DfmName; }
    std::string PasPath() const { return PasName.empty() ? std::string() : Folder + PasName; }
    // The key the pairs are sorted and reported by.
    std::string Relative() const { return RelFolder + DfmName; }
};

struct Discovery {
    std::vector<FormPair> Pairs; // sorted by Relative()
    std::vector<std::string> Messages;
    bool Failed = false; // a path did not exist or a folder could not be read
};

// Pairs among the file names of one folder. Names match without regard to
// letter case, as on Windows (ZVRUB.PAS with zvrub.dfm); a unit without a
// form is no pair. Folder must end in a separator or be empty.
std::vector<FormPair> MatchPairsInFolder(const std::string& folder, const std::string& relFolder,
                                         std::vector<std::string> fileNames);

// Every pair under the given folders (searched recursively) and files (.pas
// or .dfm). Folders reached twice through symbolic links are searched once;
// skipFolders (e.g. the output folder) are not searched at all.
Discovery DiscoverPairs(const std::vector<std::string>& paths,
                        const std::vector<std::string>& skipFolders = {});

} // namespace zv
