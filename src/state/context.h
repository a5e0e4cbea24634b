#pragma once

#include "base/staged_files.h"
#include "base/string_list.h"
#include "state/ancestor_units.h"
#include "state/code_facts.h"
#include "state/component_tree.h"
#include "state/form_classes.h"
#include "state/form_nesting.h"
#include "state/preserve_plan.h"
#include "state/review.h"
#include "state/unit_uses.h"
#include "state/written_properties.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zv {

class FormIndex;
class RuleSet;

// The four document buffers of one conversion.
class TZVConvert {
  public:
    StringList DfmIn;
    StringList PasIn;
    StringList DfmOut;
    StringList PasOut;
};

// One row of the event table, or of a property table (where only the third
// and fourth fields are used, as the old and the new property name).
struct TEventRec {
    std::string EventName;
    std::string HandlerName;
    std::string OldParams;
    std::string NewParams;

    const std::string& OldName() const { return OldParams; }
    const std::string& NewName() const { return NewParams; }
};

using TEventTable = std::array<TEventRec, 4>;

// What a run does with the destination pair it makes.
enum class PairWrite {
    Commit, // staged as the run goes, both put in place together at its end
    Stage,  // staged and left in StagedPair for the caller to commit or discard
    DryRun, // converted in memory only; nothing is written
};

// The four report events whose handler headings change; only HandlerName
// changes while the program runs.
TEventTable MakeEventTable();

// Everything one conversion reads, builds and hands on. The window keeps one
// for its whole life (so captured handler names carry over between runs);
// the command line keeps one per conversion.
struct ConversionContext {
    TZVConvert FConvert;
    std::string FSrcDfmName;
    std::string FSrcPasName;
    std::string FDestDfmName;
    std::string FDestPasName;
    // The ancestor form of a descendant, as given by the user; empty: search
    // FFormIndex, else the forms in the source form's folder.
    std::string FAncestorDfmName;
    // Forms already read by a batch, shared read-only; not owned, may be null.
    const FormIndex* FFormIndex = nullptr;
    // The path FFormIndex knows the source form by, when the run reads it
    // under another name; the nearest ancestor is the one nearest to it.
    std::string FIndexedPath;
    StringList FDroppedBands;
    StringList FBandImages;
    StringList FSubDetails;
    StringList FDataSources;
    // The properties the form passes wrote, each as the component's name and
    // the property's, upper case, joined by a line feed: a name the rules
    // write counts as published only on the objects where they wrote it.
    // Only names that some class's rules write and its vocabulary lacks are
    // kept (a large form would otherwise cost an entry per property line);
    // FWrittenNames caches which names those are, upper case.
    WrittenProperties FWrittenProperties;
    std::unordered_map<std::string, bool> FWrittenNames;
    // The first report node of the current form conversion; not owned.
    TreeNode* FReportNode = nullptr;
    TEventTable EventTable = MakeEventTable();
    // The report event handlers of every report component of the form but
    // the last (whose handlers HandlerName holds): their headings change
    // too. Set by each form conversion that converts a report.
    struct ReportHandler {
        std::size_t Row; // in EventTable
        std::string Report;
        std::string Name;
    };
    std::vector<ReportHandler> FEarlierReportHandlers;
    // The component tree of the last form conversion.
    ComponentTree Tree;
    // Whether Tree outlives the writing of the converted form, for a window
    // that shows it; without a window its memory goes as soon as it can.
    bool KeepTree = true;
    // Whether DfmIn outlives the building of the tree, for a caller that
    // compares it with the written form; else its lines go once the tree
    // has them.
    bool KeepSourceForm = true;
    // Whether the run keeps the source form's lines as it read them in
    // FSourceFormLines, for a caller that quotes them once it is done. They
    // share DfmIn's bytes: trimmed as the tree reads them, unless
    // KeepSourceForm.
    bool KeepSourceLines = false;
    StringList FSourceFormLines;
    // What the last conversion asks a person to review.
    ReviewList Review;
    PairWrite DestWrite = PairWrite::Commit;
    // Source files the caller has read already, by path; not owned. The run
    // takes their bytes from here rather than reading them again.
    std::vector<std::pair<std::string, const std::string*>> FReadFiles;
    // What the caller found in the uses clauses of the unit it hands over
    // there, when it scanned it; not owned.
    const UnitUses* FReadUnitUses = nullptr;
    // What the run knows of the uses clauses of the unit it read, when it
    // took it from the caller.
    std::optional<UnitUses> FUnitUses;
    // The same for the classes of the form the caller hands over, and what
    // the run takes of them: only those found in its form text.
    const FormClasses* FReadFormClasses = nullptr;
    std::optional<FormClasses> FFormClasses;
    // With DryRun: the destination form as a binary resource, as it would
    // have been written.
    std::string FDestDfmResource;
    // Removes from the destination form the properties that Zorvane 3 does
    // not publish (each with a note), instead of warning of them.
    bool DropUnknownProperties = false;
    // The destination files staged by the run and not yet committed.
    StagedFiles StagedPair;
    // The source files the run read itself, as it read them.
    std::vector<SourceStamp> FSourceStamps;
    // The object lines of the form text the form passes read, by their
    // 1-based numbers there, which the tree nodes keep: findings name a
    // component as the text had it, whatever a pass made of it since. Set
    // for the time of the passes; the tree keeps the bytes.
    struct ObjectLine {
        std::uint32_t Number;
        std::uint32_t Size;
        const char* Bytes;
        std::string_view Text() const { return {Bytes, Size}; }
    };
    std::vector<ObjectLine> FPassObjectLines;
    // The nesting the reader found in DfmIn, as read from the source form.
    FormNesting FSourceNesting;
    // The objects of DfmOut by their lines there and their levels, as the tree
    // wrote them; empty where DfmOut is not the tree's own text.
    FormNesting FWrittenNesting;
    // --preserve: keep what the newer library can carry (band event
    // handlers with their headings rewritten, group header events, a detail
    // link's OnNeedData, band fonts and links). Off, every output is what it
    // is without it.
    bool Preserve = false;
    // The units of a descendant's ancestors, nearest first, where the
    // handlers of inherited wirings live and the fields its code may name;
    // set by the descendant run, null for a form of its own.
    std::shared_ptr<const AncestorUnits> FAncestorUnits;
    // With Preserve: the form's band and detail-link handlers, planned
    // before the form passes and read by the unit passes.
    PreservePlan FPreservePlan;
    // What the form passes did, for the code check of the unit; cleared by
    // each run.
    CodeFacts FCodeFacts;
    // What a project's rules tell the code check.
    CodeRules FCodeRules;
    // The project's rules file, applied to what the passes wrote; not
    // owned, may be null.
    const RuleSet* Rules = nullptr;
    // How often each of its rules applied in this conversion.
    std::vector<std::uint32_t> RuleHits;
    // The objects whose class a rule changed, for their field declarations.
    struct RuleClassChange {
        std::string Object;
        std::string Was;
        std::size_t Rule;
    };
    std::vector<RuleClassChange> FRuleClassChanges;
};

} // namespace zv
