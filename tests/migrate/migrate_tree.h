#pragma once

#include "migrate/migrate_options.h"
#include "support/temp_dir.h"

#include <map>
#include <string>

namespace zv::test {

// A small source tree with one pair of every kind the migration tells apart.
// Relative path of each form -> what a migration does with it.
struct MigrateTree {
    explicit MigrateTree(const TempDir& dir);

    std::string Root;
    std::map<std::string, std::string> Expected; // "converted", "skipped (reason)", "failed ..."

    static void Put(const std::string& path, const std::string& bytes);
};

// The failure of the tree's pair bad/Broken.dfm, whose form is no form.
std::string BrokenFormMessage(const std::string& root);

// Every file under a folder with its bytes, by path relative to it.
std::map<std::string, std::string> ReadTree(const std::string& root);

// What the run of `convert` writes for a source pair (base path without
// extension) to a destination of the same base name, in memory.
struct ConvertedPair {
    std::string Unit;
    std::string Form;
};
ConvertedPair ConvertLikeConvert(const std::string& unitPath, const std::string& formPath,
                                 bool formAsText);

// A migration run in this process, with what it printed.
struct Outcome {
    int Code = -1;
    std::string Out;
    std::string Err;
};
Outcome Migrate(const MigrateOptions& options);

} // namespace zv::test
