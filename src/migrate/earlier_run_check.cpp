/*
 * Joins destination paths under the output folder and tells whether a run would find nothing left
 * to convert. Status checks come first; the costlier reading of forms and units follows only when
 * some destination exists.
 */
#include "migrate/earlier_run_check.h"

#include "base/errors.h"
#include "base/file_io.h"
#include "base/os_file.h"
#include "core/report_family.h"

#include <vector>

namespace zv {

std::string OutFolderPath(const MigrateOptions& options, const FormPair& pair,
                          const std::string& fileName) {
    // OutDir "out", RelFolder "sub/" and "A.dfm" give "out/sub/A.dfm": RelFolder brings its own
    // slash, while OutDir gets one if needed.
    std::string folder = options.OutDir;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + pair.RelFolder + fileName;
}

bool HoldsEarlierRun(const MigrateOptions& options, const Discovery& found) {
    if (options.Mode != MigrateOptions::Output::OutFolder || options.Force)
        return false;
    bool held = false;
    std::vector<const FormPair*> free;
    for (const FormPair& pair : found.Pairs) {
        if (!pair.Skip.empty())
            continue;
        // One existing file of the two makes the whole pair taken.
        if (os::Status(OutFolderPath(options, pair, pair.DfmName)).Exists ||
            (!pair.PasName.empty() &&
             os::Status(OutFolderPath(options, pair, pair.PasName)).Exists))
            held = true;
        else
            free.push_back(&pair);
    }
    if (!held)
        return false;
    // Pairs with nowhere taken are read only in a folder that holds some.
    for (const FormPair* pair : free) {
        // A pair that cannot be read counts as not convertible, so it leaves the answer unchanged.
        try {
            const std::string form = ReadFileBytes(pair->DfmPath());
            const std::string unit = pair->PasName.empty() ? "" : ReadFileBytes(pair->PasPath());
            if (ClassifyPair(form, pair->PasName.empty() ? nullptr : &unit) == PairKind::Zorvane1)
                return false;
        } catch (const Error&) {
            // It fails on its own, whatever the destinations.
        }
    }
    return true;
}

} // namespace zv
