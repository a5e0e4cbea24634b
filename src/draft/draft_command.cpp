/*
 * Gathers the names of the project's own units, runs a dry migration over the same paths and
 * prints what a RulesDraft collected from it. The units go in before the run and the text is taken
 * after it; in between, the migration hands converted pairs to the draft through a callback.
 */
#include "draft/draft_command.h"

#include "base/paths.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "draft/rules_draft.h"
#include "migrate/migration.h"
#include "rules/rule_set.h"

#include <filesystem>
#include <ostream>
#include <sstream>

namespace zv {

namespace {

// The units of the project: every .pas file under the paths; links are not
// followed.
void AddProjectUnits(RulesDraft& draft, const std::vector<std::string>& paths) {
    namespace fs = std::filesystem;
    auto add = [&](const fs::path& p) {
        if (SameTextCI(PathUtf8(p.extension()), ".pas"))
            draft.AddProjectUnit(PathUtf8(p.stem()));
    };
    for (const std::string& path : paths) {
        std::error_code ec;
        const fs::path root = Utf8Path(path);
        // A link to a directory is no directory here, since symlink_status looks at the link
        // itself; like a file, it is then judged by its extension.
        if (!fs::is_directory(fs::symlink_status(root, ec))) {
            add(root);
            continue;
        }
        // An error ends the walk of this root without a message; the units found until then stay.
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec))
                add(it->path());
    }
}

} // namespace

int WriteRulesDraft(const std::vector<std::string>& paths, const RuleSet* rules, unsigned jobs,
                    bool preserve, std::ostream& out, std::ostream& err) {
    RulesDraft draft;
    AddProjectUnits(draft, paths);
    MigrateOptions options;
    options.Paths = paths;
    options.Mode = MigrateOptions::Output::DryRun;
    options.Quiet = true;
    options.Jobs = jobs;
    options.Rules = rules;
    options.Preserve = preserve;
    options.PairConverted = [&](const std::string& report, const ConversionContext& ctx) {
        draft.Add(report, ctx);
    };
    // The summary is the run's, not the draft's.
    std::ostringstream summary;
    const int code = RunMigration(options, summary, err, false);
    out << draft.Text(rules ? rules->Path : std::string());
    return code;
}

} // namespace zv
