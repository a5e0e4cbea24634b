#include "migrate/pair_conversion.h"

#include "base/errors.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/source_stamp.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "core/run.h"
#include "form/form_file_text.h"
#include "form/form_stream.h"
#include "migrate/backup_folder.h"
#include "migrate/earlier_run_check.h"
#include "migrate/migrate_window.h"
#include "migrate/pair_classification.h"
#include "migrate/pair_commit.h"
#include "migrate/source_texts.h"
#include "migrate/staging_folder.h"
#include "migrate/unified_diff.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <system_error>

namespace zv {

namespace {

// A folder name in the system's temporary folder that nothing uses: the
// run's destination while it converts in memory.
std::string UnusedFolderName() {
    // Atomic because pairs are converted on several threads: each call gets its own number, as in
    // ".zvmigrate-unwritten-1/". The final separator lets the caller append a base name directly.
    static std::atomic<unsigned long> count{0};
    std::error_code ec;
    const std::string temp = PathUtf8(std::filesystem::temp_directory_path(ec));
    return (ec ? std::string() : temp + "/") + ".zvmigrate-unwritten-" + std::to_string(++count) +
           "/";
}

// Cuts at the last dot alone: "A.B.pas" gives "A.B", and a name without a dot comes back whole.
std::string StemOf(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Paths of the staging folder read as the files they stand for.
class PathMap {
  public:
    void Add(const std::string& staged, const std::string& real) { map_[staged] = real; }
    std::string Apply(std::string text) const {
        // Replaces inside the text, not just when the whole text is a path, so a failure message
        // that mentions a staged path is corrected too.
        for (const auto& [staged, real] : map_)
            text = ReplaceAll(text, staged, real);
        return text;
    }

  private:
    std::map<std::string, std::string> map_;
};

void Convert(const FormPair& pair, const MigrateOptions& options, const FormIndex* formIndex,
             BackupFolders* backupFolders, const std::string& formBytes,
             const std::string& unitBytes, const FormClasses& classes, const UnitUses& uses,
             PairResult& result, StagedFiles& staged, PathMap& paths,
             std::vector<std::string>& listed) {
    const bool inPlace = options.Mode == MigrateOptions::Output::InPlace;
    const bool write = options.Mode != MigrateOptions::Output::DryRun;
    std::string destFolder;
    if (options.Mode == MigrateOptions::Output::OutFolder) {
        destFolder = OutFolderPath(options, pair, "");
        std::error_code ec;
        std::filesystem::create_directories(Utf8Path(destFolder), ec);
        if (ec)
            throw Error(
                WithReason(FormatMessage(msg::CannotCreateFolder, destFolder), ec.message()));
    } else if (inPlace) {
        destFolder = pair.Folder;
    }
    if (write) {
        result.DestUnit = destFolder + pair.PasName;
        result.DestForm = destFolder + pair.DfmName;
    }
    // The run converts in memory, its destination named in a private folder
    // that is never made (the same base name, so the unit line is the same);
    // the pair is then staged at its real destination and committed as one.
    const std::string base = StemOf(pair.PasName);
    std::optional<StagingFolder> stage;
    MigrateWindow win;
    win.Source = pair.PasPath();
    if (ChangeFileExt(win.Source, ".pas") != pair.PasPath() ||
        ChangeFileExt(win.Source, ".dfm") != pair.DfmPath()) {
        // Names that match only without regard to case: the run derives
        // both names from one, so it reads copies with the derived names.
        stage.emplace(std::string());
        win.Source = stage->Path() + "in/" + base;
        std::filesystem::create_directory(Utf8Path(stage->Path() + "in"));
        WriteFileAtomic(win.Source + ".pas", unitBytes);
        WriteFileAtomic(win.Source + ".dfm", formBytes);
        paths.Add(win.Source + ".pas", pair.PasPath());
        paths.Add(win.Source + ".dfm", pair.DfmPath());
    }
    const std::string destFolderName = UnusedFolderName();
    win.Dest = destFolderName + base;
    win.FormAsText = options.FormAsText.value_or(IsFormText(formBytes));
    // A dry run's messages name the pair it would replace.
    paths.Add(win.Dest + ".pas", write ? result.DestUnit : pair.PasPath());
    paths.Add(win.Dest + ".dfm", write ? result.DestForm : pair.DfmPath());

    ConversionContext ctx;
    ctx.KeepTree = false;
    ctx.KeepSourceForm = options.Diff;
    // A binary form's lines, for its findings to be quoted without a second
    // decoding; form text is quoted from its bytes.
    const bool formIsText = IsFormText(formBytes);
    ctx.KeepSourceLines = !formIsText;
    ctx.FReadFiles = {{ChangeFileExt(win.Source, ".dfm"), &formBytes}};
    ctx.FReadFormClasses = &classes;
    if (!pair.PasName.empty()) {
        ctx.FReadFiles.emplace_back(ChangeFileExt(win.Source, ".pas"), &unitBytes);
        ctx.FReadUnitUses = &uses;
    }
    ctx.FFormIndex = formIndex;
    ctx.FIndexedPath = pair.DfmPath();
    ctx.DestWrite = PairWrite::DryRun;
    ctx.Preserve = options.Preserve;
    ctx.DropUnknownProperties = options.DropUnknown;
    ctx.Rules = options.Rules;
    RunOutcome outcome;
    try {
        outcome = btnConvertClick(ctx, win);
    } catch (const AlreadyZorvane3Error&) {
        // A descendant whose ancestor makes it a Zorvane 3 form.
        result.State = PairResult::Status::Skipped;
        result.Message = msg::SkipAlreadyZorvane3;
        result.DestUnit.clear();
        result.DestForm.clear();
        return;
    }
    if (outcome == RunOutcome::Refused)
        throw Error(win.Error);
    if (outcome == RunOutcome::NoSourceUnit) {
        result.State = PairResult::Status::Skipped;
        result.Message = msg::SkipUnitMissing;
        return;
    }

    // A pair whose conversion gives it back unchanged (a descendant form
    // whose report objects are all inherited, kept as they are) is already
    // converted: a second run leaves it alone.
    std::string unitScratch, formScratch;
    const std::string_view unitOut = ctx.FConvert.PasOut.TextView(unitScratch);
    const std::string_view formOut = win.FormAsText ? ctx.FConvert.DfmOut.TextView(formScratch)
                                                    : std::string_view(ctx.FDestDfmResource);
    if (unitOut == unitBytes && formOut == formBytes) {
        result.State = PairResult::Status::Skipped;
        result.Message = msg::SkipAlreadyZorvane3;
        result.DestUnit.clear();
        result.DestForm.clear();
        return;
    }

    if (options.PairConverted)
        options.PairConverted(result.Relative, ctx);
    result.Findings = ctx.Review.Take();
    result.RuleHits = std::move(ctx.RuleHits);
    for (auto& f : result.Findings)
        f.File = paths.Apply(f.File);
    const std::string unitPath = pair.PasName.empty() ? std::string() : pair.PasPath();
    result.SourceTexts =
        formIsText ? SourceTexts(result.Findings, pair.DfmPath(), formBytes, unitPath, unitBytes)
                   : SourceTexts(result.Findings, pair.DfmPath(), &ctx.FSourceFormLines, unitPath,
                                 &ctx.FConvert.PasIn);
    if (options.Diff) {
        result.Diff =
            UnifiedDiff(ctx.FConvert.PasIn, ctx.FConvert.PasOut, pair.RelFolder + pair.PasName);
        const std::string formDiff =
            UnifiedDiff(ctx.FConvert.DfmIn, ctx.FConvert.DfmOut, pair.RelFolder + pair.DfmName);
        result.Diff += options.ShowFormText ? options.ShowFormText(formDiff) : formDiff;
    }
    if (write) {
        if (!inPlace && !options.Force)
            RefuseExisting({result.DestUnit, result.DestForm});
        staged.Stage(result.DestUnit, unitOut);
        staged.Stage(result.DestForm, formOut);
        if (inPlace && backupFolders) {
            listed.push_back(backupFolders->Prepare(pair, pair.PasName));
            listed.push_back(backupFolders->Prepare(pair, pair.DfmName));
            StageBackups(staged, {{listed[0], unitBytes, pair.PasPath()},
                                  {listed[1], formBytes, pair.DfmPath()}});
        }
    }
    result.State = PairResult::Status::Converted;
}

} // namespace

PairResult ConvertPair(const FormPair& pair, const MigrateOptions& options,
                       const FormIndex* formIndex, BackupFolders* backups) {
    std::vector<StagedPair> staged;
    staged.push_back(StagePair(pair, options, formIndex, backups));
    CommitPairs(staged, backups);
    return std::move(staged.front().Result);
}

StagedPair StagePair(const FormPair& pair, const MigrateOptions& options,
                     const FormIndex* formIndex, BackupFolders* backups,
                     const KnownClasses* known) {
    StagedPair staged;
    PairResult& result = staged.Result;
    result.Relative = pair.Relative();
    result.SourceUnit = pair.PasPath();
    result.SourceForm = pair.DfmPath();
    if (!pair.Skip.empty()) {
        result.State = PairResult::Status::Skipped;
        result.Message = pair.Skip;
        return staged;
    }
    PathMap paths;
    // Only kept in the handler: a failure for want of memory leaves no
    // memory to say so there, until the conversion's memory is freed.
    std::exception_ptr failure;
    try {
        // In place, the pair replaces its sources: each must still be as it
        // was read when the commit comes.
        const bool replaces = options.Mode == MigrateOptions::Output::InPlace;
        auto read = [&](const std::string& path) {
            if (!replaces)
                return ReadFileBytes(path);
            SourceStamp stamp;
            std::string bytes = ReadStamped(path, stamp);
            staged.Files.Expect(std::move(stamp));
            return bytes;
        };
        const std::string formBytes = read(pair.DfmPath());
        std::string unitBytes;
        if (!pair.PasName.empty())
            unitBytes = read(pair.PasPath());
        const FormClasses classes = known ? known->For(formBytes) : ScanFormClasses(formBytes);
        const UnitUses uses = pair.PasName.empty() ? UnitUses{} : ScanUses(unitBytes);
        const PairKind kind = ClassifyPair(classes, pair.PasName.empty() ? nullptr : &uses);
        if (kind != PairKind::Zorvane1) {
            result.State = PairResult::Status::Skipped;
            result.Message = SkipReason(kind);
            return staged;
        }
        Convert(pair, options, formIndex, backups, formBytes, unitBytes, classes, uses, result,
                staged.Files, paths, staged.Backups);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        staged.Files.Discard();
        std::string message = FailureText(failure);
        try {
            message = paths.Apply(std::move(message));
        } catch (const std::bad_alloc&) {
            message = msg::OutOfMemory;
        }
        MarkFailed(result, std::move(message));
    }
    return staged;
}

} // namespace zv
