#include "core/run.h"

#include "base/commit_journal.h"
#include "base/errors.h"
#include "base/file_io.h"
#include "base/free_memory.h"
#include "base/messages.h"
#include "base/os_file.h"
#include "base/paths.h"
#include "base/run_lock.h"
#include "codecheck/code_check.h"
#include "core/source_lines.h"
#include "core/vocabulary_check.h"
#include "form/form_file_text.h"
#include "form/form_passes.h"
#include "form/form_stream.h"
#include "form/report_classes.h"
#include "form/source_nesting.h"
#include "form/tree_build.h"
#include "inherit/descendant_run.h"
#include "rules/apply_rules.h"
#include "state/quiet_window.h"
#include "unit/unit_passes.h"

#include <memory>
#include <optional>

namespace zv {

namespace {

// Stages one destination file unless the run writes nothing.
template <typename Bytes>
void StageDestFile(ConversionContext& ctx, const std::string& path, const Bytes& bytes) {
    if (ctx.DestWrite != PairWrite::DryRun)
        ctx.StagedPair.Stage(path, bytes);
}

// A run that writes keeps other runs out of the destination folder until it
// is done, and first finishes or rolls back any commit a killed run left
// there, so that the question and the conversion see whole pairs.
std::unique_ptr<RunLock> GuardDestFolder(ConversionContext& ctx, IConvertWindow& win) {
    if (ctx.DestWrite == PairWrite::DryRun)
        return nullptr;
    const std::string folder = ExtractFilePath(ChangeFileExt(win.DestText(), ".pas"));
    auto lock =
        std::make_unique<RunLock>(std::vector<std::string>{folder}, [&](const std::string& f) {
            win.SetStatus(FormatMessage(msg::WaitingForRun, f));
        });
    std::vector<std::string> recovered;
    const bool trusted = RecoverFolder(folder, recovered);
    if (!trusted)
        throw Error(recovered.front());
    for (const std::string& message : recovered)
        win.ShowNotice(message);
    return lock;
}

// The bytes of a source file the caller has read already, else null.
const std::string* HandedOver(const ConversionContext& ctx, const std::string& path) {
    for (const auto& [readPath, bytes] : ctx.FReadFiles)
        if (readPath == path && bytes)
            return bytes;
    return nullptr;
}

// The bytes of a source file, from the caller when it has read them.
std::string SourceBytes(ConversionContext& ctx, const std::string& path) {
    if (const std::string* bytes = HandedOver(ctx, path))
        return *bytes;
    if (ctx.DestWrite == PairWrite::DryRun)
        return ReadFileBytes(path);
    SourceStamp stamp;
    std::string bytes = ReadStamped(path, stamp);
    ctx.FSourceStamps.push_back(std::move(stamp));
    return bytes;
}

// A destination that is a source under another name (a link, a folder
// reached another way, letter case) replaces it: the commit then checks
// that no source was saved since it was read.
void ExpectSourcesWhereReplaced(ConversionContext& ctx) {
    for (const std::string& dest : {ctx.FDestPasName, ctx.FDestDfmName}) {
        const os::FileStamp target = os::Stamp(dest);
        for (const SourceStamp& source : ctx.FSourceStamps) {
            if (target.SameFile(os::Stamp(source.Path)) || target.SameFile(source.Before)) {
                for (const SourceStamp& each : ctx.FSourceStamps)
                    ctx.StagedPair.Expect(each);
                return;
            }
        }
    }
}

RunOutcome RunSteps(ConversionContext& ctx, IConvertWindow& win) {
    ctx.StagedPair.Discard();
    ctx.FSourceStamps.clear();
    ctx.Review.Clear();
    ctx.RuleHits.clear();
    ctx.FRuleClassChanges.clear();
    ctx.FCodeRules = {};
    ctx.FSourceFormLines.Clear();
    ctx.FUnitUses.reset();
    ctx.FFormClasses.reset();
    RefuseFolderDestination(win.DestText());
    RefuseMissingSourceForm(ctx, win.SourceText(), win.DestText());
    const auto destGuard = GuardDestFolder(ctx, win);
    if (!ValidateFileNames(ctx, win))
        return RunOutcome::Refused;

    ctx.FDataSources.Clear();
    ctx.FSubDetails.Clear();
    ctx.FBandImages.Clear();
    ctx.FDroppedBands.Clear();
    ctx.FCodeFacts = {};

    win.SetProgress(5);
    win.SetStatus(msg::StatusReading + ctx.FSrcDfmName);
    ReadSourceDfm(ctx, win, ctx.FSrcDfmName);
    win.SetProgress(10);

    if (!FileExists(ctx.FSrcPasName))
        return RunOutcome::NoSourceUnit;

    win.SetStatus(msg::StatusReading + ctx.FSrcPasName);
    ReadSourcePas(ctx);
    win.SetProgress(15);
    win.ShowInMemo(ctx.FConvert.PasIn, Pane::SrcPas);
    win.SetProgress(20);

    win.SetStatus(msg::StatusConverting + ctx.FSrcDfmName);
    ConvertDfm(ctx, win);
    win.SetProgress(50);
    win.SetStatus(msg::StatusConverting + ctx.FSrcPasName);
    ConvertPas(ctx, win);
    // Form findings first, then unit findings, each by line.
    ctx.Review.SortByFileAndLine({ctx.FSrcDfmName, ctx.FSrcPasName});
    win.SetProgress(80);
    win.ScrollToTop(Pane::DestPas);
    win.SetStatus(msg::StatusSaving + ctx.FDestPasName);
    SaveDestPas(ctx);
    if (ctx.DestWrite == PairWrite::Commit) {
        ExpectSourcesWhereReplaced(ctx);
        ctx.StagedPair.Commit();
    }
    win.SetProgress(100);
    return RunOutcome::Converted;
}

void CleanUp(IConvertWindow& win) {
    win.SetProgress(0);
    win.SetStatus(msg::StatusReady);
    win.SetConvertEnabled(true);
}

} // namespace

RunOutcome btnConvertClick(ConversionContext& ctx, IConvertWindow& win) {
    ReturnLargeFreedMemoryAtOnce();
    win.SetConvertEnabled(false);
    RunOutcome outcome;
    try {
        outcome = RunSteps(ctx, win);
    } catch (...) {
        ctx.StagedPair.Discard();
        CleanUp(win);
        throw;
    }
    CleanUp(win);
    return outcome;
}

bool ValidateFileNames(ConversionContext& ctx, IConvertWindow& win) {
    const std::string src = win.SourceText();
    const std::string dest = win.DestText();
    ctx.FSrcPasName = ChangeFileExt(src, ".pas");
    ctx.FSrcDfmName = ChangeFileExt(src, ".dfm");
    ctx.FDestPasName = ChangeFileExt(dest, ".pas");
    ctx.FDestDfmName = ChangeFileExt(dest, ".dfm");

    if (ctx.FSrcPasName == ctx.FDestPasName || ctx.FSrcDfmName == ctx.FDestDfmName) {
        win.ShowError(msg::SameFileNames);
        return false;
    }
    RefuseUnitName(dest);
    if (FileExists(ctx.FDestPasName))
        return win.AskOverwrite(FormatMessage(msg::OverwriteQuestion, ctx.FDestPasName));
    // The form alone would otherwise be replaced without a word.
    if (FileExists(ctx.FDestDfmName))
        return win.AskOverwrite(FormatMessage(msg::OverwriteQuestion, ctx.FDestDfmName));
    return true;
}

void ReadSourceDfm(ConversionContext& ctx, IConvertWindow& win, const std::string& path) {
    // Classes the caller found in the text of the bytes it hands over are
    // the classes of the lines read here.
    ctx.FFormClasses.reset();
    if (ctx.FReadFormClasses && ctx.FReadFormClasses->OfFormText && HandedOver(ctx, path))
        ctx.FFormClasses = *ctx.FReadFormClasses;
    // Bytes the caller holds are read where they are: a binary form is
    // decoded from them, form text copied once.
    const std::string* const handed = HandedOver(ctx, path);
    std::string read;
    if (!handed)
        read = SourceBytes(ctx, path);
    const std::string_view bytes = handed ? std::string_view(*handed) : std::string_view(read);
    // Form text when it opens an object (descendants begin with "inherited"),
    // else a binary resource. Text holding a character 0 would be cut short there.
    const bool isText = IsFormText(bytes);
    if (isText)
        RejectNulCharacter(path, bytes);
    std::string text;
    try {
        if (bytes.size() < 2)
            throw Error(msg::StreamReadError);
        if (!isText)
            text = ObjectResourceToText(bytes);
        else if (handed)
            text = std::string(FormTextOf(bytes));
        else
            text = FormFileText(std::move(read));
    } catch (const Error& e) {
        throw Error(FillMessage(msg::UnreadableSourceBytes, {path, e.what()}));
    }
    // Read first, as the platform would load it: a form that does not read
    // is not converted, though it is shown, for its line to be found.
    std::optional<Error> unreadable;
    try {
        ctx.FSourceNesting = ReadSourceNesting(path, text);
    } catch (const Error& e) {
        unreadable = e;
    }
    if (!ctx.KeepSourceForm)
        TrimForTree(text);
    ctx.FConvert.DfmIn.LoadFromText(std::move(text));
    if (ctx.KeepSourceLines)
        ctx.FSourceFormLines = ctx.FConvert.DfmIn;
    win.ShowInMemo(ctx.FConvert.DfmIn, Pane::SrcDfm);
    if (unreadable)
        throw *unreadable;
}

void ConvertDfm(ConversionContext& ctx, IConvertWindow& win) {
    // A descendant is converted as its ancestor with it applied, and written
    // back as a descendant of the converted ancestor.
    const std::optional<DescendantJob> descendant = StartDescendant(ctx);
    CollectUnitFields(ctx);
    RefuseZorvane3Form(ctx, descendant         ? ScanFormTextClasses(descendant->MergedText)
                            : ctx.FFormClasses ? *ctx.FFormClasses
                                               : ScanFormTextClasses(ctx.FConvert.DfmIn));
    const std::size_t passFindings = ctx.Review.Findings().size();
    if (descendant)
        ConvertTree(ctx, win, descendant->MergedText);
    else
        ConvertTree(ctx, win, ctx.FConvert.DfmIn, &ctx.FSourceNesting);
    if (descendant)
        MoveFindingsToSource(ctx, passFindings, *descendant);
    RecordConvertedComponents(ctx);
    ctx.FConvert.DfmOut.Clear();
    win.ClearPane(Pane::DestDfm);
    QuietWindow quiet;
    WriteTree(ctx, quiet);
    if (descendant) {
        // Written back as a descendant: no longer the tree's own text.
        ctx.FWrittenNesting = {};
        FinishDescendant(ctx, *descendant);
    }
    const auto sourceLine = [&](std::size_t objectLine) {
        const int line = ctx.FConvert.DfmOut.Number(objectLine);
        return line > 0 ? line : 1;
    };
    ApplyFormRules(ctx, ctx.FConvert.DfmOut, sourceLine);
    CheckDestinationForm(ctx, sourceLine);
    win.ShowInMemo(ctx.FConvert.DfmOut, Pane::DestDfm);
    win.ShowConversionPage();
    SaveDestDfm(ctx, win);
    win.ScrollToTop(Pane::DestDfm);
}

void ReadSourcePas(ConversionContext& ctx) {
    // The caller's scan of the uses clauses holds for the bytes it hands over.
    ctx.FUnitUses.reset();
    if (ctx.FReadUnitUses && HandedOver(ctx, ctx.FSrcPasName))
        ctx.FUnitUses = *ctx.FReadUnitUses;
    std::string bytes = SourceBytes(ctx, ctx.FSrcPasName);
    RejectNulCharacter(ctx.FSrcPasName, bytes);
    ctx.FConvert.PasIn.LoadFromText(std::move(bytes));
}

void SaveDestDfm(ConversionContext& ctx, IConvertWindow& win) {
    // What the binary destination goes through anyway: text that our own
    // reader cannot read would not load in Delphi either.
    // A form saved as text is only read so, writing no resource.
    const bool keepResource = !win.SaveDfmAsText();
    std::string resource;
    FormNesting read;
    try {
        std::string scratch;
        const std::string_view text = ctx.FConvert.DfmOut.TextView(scratch);
        if (keepResource)
            resource = ObjectTextToResource(text, &read);
        else
            read = ReadFormNesting(text);
    } catch (const FormTextError& e) {
        throw UnreadableDestination(ctx, e);
    }
    // Objects that read back nested otherwise than the tree wrote them would
    // load into another form than the one converted.
    if (!ctx.FWrittenNesting.Objects.empty() && !SameNesting(read, ctx.FWrittenNesting))
        throw UnnestedDestination(ctx, read);
    ctx.FDestDfmResource.clear();
    if (ctx.DestWrite == PairWrite::DryRun && keepResource)
        ctx.FDestDfmResource = std::move(resource);
    // Staged only: the old pair stays in place until the unit is staged too.
    if (!keepResource)
        StageDestFile(ctx, ctx.FDestDfmName, ctx.FConvert.DfmOut);
    else
        StageDestFile(ctx, ctx.FDestDfmName, resource);
}

void ConvertPas(ConversionContext& ctx, IConvertWindow& win) {
    ctx.FConvert.PasOut = ctx.FConvert.PasIn;
    // Each line keeps the number of the source line it came from, for the
    // findings of the code check.
    std::vector<int> numbers(ctx.FConvert.PasOut.Count());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = static_cast<int>(i) + 1;
    ctx.FConvert.PasOut.SetNumbers(std::move(numbers));
    ApplyUnitAliases(ctx);
    RunUnitPasses(ctx);
    ApplyUnitRules(ctx);
    ApplyMemberRules(ctx);
    CheckUnitCode(ctx);
    win.ShowInMemo(ctx.FConvert.PasOut, Pane::DestPas);
}

void SaveDestPas(ConversionContext& ctx) {
    StageDestFile(ctx, ctx.FDestPasName, ctx.FConvert.PasOut);
}

} // namespace zv
