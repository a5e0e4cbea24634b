#include "inherit/descendant_run.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/text.h"
#include "form/form_passes.h"
#include "form/tree_build.h"
#include "inherit/ancestor_search.h"
#include "inherit/descendant_writer.h"
#include "inherit/merge.h"
#include "state/finding_kinds.h"
#include "state/quiet_window.h"

#include <iterator>
#include <set>

namespace zv {

namespace {

// Depth first, and it does not descend into a frame it takes out, so whatever is nested in one
// travels with it.
void Detach(FormBlock& block, bool isRoot, std::vector<DetachedFrame>& out) {
    std::size_t position = 0;
    // The position advances for detached children too, so it is the index in the original list.
    // With children A, F1, B, F2, where F1 and F2 are inline, it records 1 and 3, not 1 and 2;
    // AttachFrames relies on this.
    for (auto it = block.Children.begin(); it != block.Children.end(); ++position) {
        if (it->IsInline()) {
            out.push_back({block.Name, isRoot, position, std::move(*it)});
            out.back().Block.Index = -1;
            it = block.Children.erase(it);
        } else {
            Detach(*it, false, out);
            ++it;
        }
    }
}

// The same for a merged form on its way to text: the frames leave as blocks
// of their own.
void Detach(BlockView& block, bool isRoot, std::vector<DetachedFrame>& out) {
    std::size_t position = 0;
    for (auto it = block.Children.begin(); it != block.Children.end(); ++position) {
        if (it->IsInline()) {
            out.push_back({std::string(block.Name), isRoot, position, Materialize(*it)});
            out.back().Block.Index = -1;
            it = block.Children.erase(it);
        } else {
            Detach(*it, false, out);
            ++it;
        }
    }
}

} // namespace

FormBlock ConvertFormAlone(const FormBlock& form, const std::vector<StringList>* preserveUnits,
                           const std::string& path) {
    FormBlock plain = form;
    const std::vector<DetachedFrame> frames = DetachFrames(plain);
    ConversionContext own;
    own.FSrcDfmName = path;
    if (preserveUnits && !preserveUnits->empty()) {
        own.Preserve = true;
        own.FConvert.PasIn = preserveUnits->front();
        auto ancestors = std::make_shared<AncestorUnits>();
        ancestors->Units.assign(preserveUnits->begin() + 1, preserveUnits->end());
        own.FAncestorUnits = std::move(ancestors);
    }
    QuietWindow quiet;
    ConvertTree(own, quiet, WriteFormBlocks(plain));
    WriteTree(own, quiet);
    FormBlock converted = ParseFormBlocks(own.FConvert.DfmOut);
    AttachFrames(converted, frames);
    return converted;
}

namespace {

// The line of the named object in the descendant's source; an object it
// takes from its ancestor unchanged is told at the descendant's first line.
int SourceLineOf(const DescendantJob& job, const std::string& name) {
    const FormBlock* block = job.FindInSource(name);
    return block ? block->Line : job.Source.Line;
}

Finding MakeFinding(const ConversionContext& ctx, Finding::Severity level, int line,
                    const FormBlock* block, const char* messageTemplate, std::string_view value) {
    Finding finding;
    finding.Level = level;
    finding.File = ctx.FSrcDfmName;
    finding.Line = line;
    if (block) {
        finding.Component = block->Name;
        finding.Class = block->Class;
    }
    finding.Message = FillMessage(messageTemplate, {value});
    finding.Kind = &KindMadeBy(messageTemplate);
    return finding;
}

std::string Joined(const std::vector<std::string>& paths) {
    std::string out;
    for (const std::string& path : paths)
        out += (out.empty() ? "" : ", ") + path;
    return out;
}

} // namespace

std::vector<DetachedFrame> DetachFrames(FormBlock& root) {
    std::vector<DetachedFrame> out;
    Detach(root, true, out);
    return out;
}

// Frames must come in the order DetachFrames recorded them, since each position counts the earlier
// siblings already put back. For A, B with F1 at 1 and F2 at 3, the first insert gives A, F1, B;
// then 3 is no longer below the size, so F2 goes to the end. Frames are copied in, so the list
// stays usable.
void AttachFrames(FormBlock& root, const std::vector<DetachedFrame>& frames) {
    for (const DetachedFrame& frame : frames) {
        // When no block of the converted form has the parent's name any more, the frame goes under
        // the root rather than being lost.
        FormBlock* parent = frame.UnderRoot ? &root : FindBlock(root, frame.ParentName);
        if (!parent)
            parent = &root;
        auto at = parent->Children.end();
        if (frame.Position < parent->Children.size())
            at = std::next(parent->Children.begin(), static_cast<long>(frame.Position));
        parent->Children.insert(at, frame.Block);
    }
}

// The first line that is not blank decides. The length test comes first so that text[9], the
// character after the nine letters, exists; a longer word that merely starts with "inherited" does
// not count.
bool IsDescendantText(const StringList& formText) {
    for (const std::string_view line : formText) {
        const std::string text = Trim(line);
        if (!text.empty())
            return text.size() > 9 && SameTextCI(text.substr(0, 9), "inherited") &&
                   (text[9] == ' ' || text[9] == '\t');
    }
    return false;
}

const std::string& IndexedPath(const ConversionContext& ctx) {
    return ctx.FIndexedPath.empty() ? ctx.FSrcDfmName : ctx.FIndexedPath;
}

std::optional<AncestorChain> FindAncestorOf(const ConversionContext& ctx, const FormBlock& source) {
    const std::string ancestorClass = DeclaredAncestor(ctx.FConvert.PasIn, source.Class);
    if (!ctx.FAncestorDfmName.empty()) {
        std::vector<std::string> paths{ctx.FAncestorDfmName};
        for (const std::string& path : FormFilesIn(ExtractFilePath(ctx.FAncestorDfmName)))
            if (path != ctx.FAncestorDfmName && path != ctx.FSrcDfmName)
                paths.push_back(path);
        const FormIndex index(paths);
        const IndexedForm* given = index.FindPath(ctx.FAncestorDfmName);
        if (!given)
            return std::nullopt;
        return ResolveAncestor(index, *given);
    }
    if (ctx.FFormIndex)
        return ResolveAncestor(*ctx.FFormIndex, ancestorClass, IndexedPath(ctx));
    return SearchAncestor(ctx.FSrcDfmName, ancestorClass);
}

std::optional<AncestorChain> SearchAncestor(const std::string& formPath,
                                            const std::string& ancestorClass) {
    // Level by level, so that the nearest folders are looked at first and
    // the farther ones only when the chain is not complete yet; of each
    // level only the forms of the chain's classes are read whole.
    NearbyForms nearby;
    for (const std::vector<std::string>& level : AncestorSearchLevels(formPath)) {
        nearby.Add(level);
        // The index is new for each level while nearby keeps growing, so the chain is walked again
        // from its start. If TB is in the first level and its ancestor TA only in the second, the
        // first pass stops after TB and resolves nothing; the second adds both.
        FormIndex index;
        std::set<std::string> asked;
        // The set ends the walk when a class comes round again. The forms of the cycle are in the
        // index by then, so ResolveAncestor reports it.
        for (std::string wanted = ancestorClass;
             !wanted.empty() && asked.insert(UpperAZ(wanted)).second;) {
            const IndexedForm* form = nearby.Find(wanted);
            if (!form)
                break;
            index.Add(*form);
            if (!form->Root.IsInherited())
                break;
            wanted = form->AncestorClass;
        }
        if (std::optional<AncestorChain> found = ResolveAncestor(index, ancestorClass))
            return found;
    }
    return std::nullopt;
}

namespace {

// The ancestor converted alone, with the units of its chain.
std::shared_ptr<const SharedAncestor> ConvertAncestor(AncestorChain chain, bool preserve) {
    auto shared = std::make_shared<SharedAncestor>();
    shared->Chain = std::move(chain);
    // The handlers of inherited wirings live in the ancestors' units, and
    // the fields that the descendant's code names.
    const AncestorChain& kept = shared->Chain;
    auto units = std::make_shared<AncestorUnits>();
    for (std::size_t i = 0; i < kept.Paths.size(); ++i) {
        StringList unit;
        if (i < kept.Units.size() && kept.Units[i])
            unit = *kept.Units[i];
        else if (const std::string unitPath = UnitBeside(kept.Paths[i]); !unitPath.empty()) {
            // Only --preserve needs it whole; the code check then sees fewer fields.
            try {
                unit.LoadFromFile(unitPath);
            } catch (const Error&) {
                if (preserve)
                    throw;
                unit.Clear();
            }
        }
        units->Units.push_back(std::move(unit));
    }
    shared->Units = units;
    // A failure (an ancestor that does not read) names the nearest ancestor,
    // whose descendants fail with it.
    shared->Converted = ConvertFormAlone(shared->Chain.Merged, preserve ? &units->Units : nullptr,
                                         kept.Paths.empty() ? std::string() : kept.Paths.front());
    return shared;
}

DescendantJob StartWith(ConversionContext& ctx, FormBlock source,
                        std::shared_ptr<const SharedAncestor> ancestor) {
    DescendantJob job;
    job.Source = std::move(source);
    job.SourceBlocks = BlockIndex(job.Source);
    job.Ancestor = std::move(ancestor);
    ctx.Review.Add(MakeFinding(ctx, Finding::Severity::Note, job.Source.Line, &job.Source,
                               msg::ReviewAncestorUsed, Joined(job.Ancestor->Chain.Paths)));
    ctx.FAncestorUnits = job.Ancestor->Units;
    // Made of the ancestor and the source without a copy of either: only its
    // text and its frames are kept.
    const BlockView sourceView = ViewOf(job.Source);
    BlockView merged = MergeDescendant(job.Ancestor->Chain.Merged, sourceView);
    Detach(merged, true, job.Frames);
    for (const DetachedFrame& frame : job.Frames)
        ctx.Review.Add(MakeFinding(ctx, Finding::Severity::Warning,
                                   SourceLineOf(job, frame.Block.Name), &frame.Block,
                                   msg::ReviewInlineKept, frame.Block.Name));
    job.MergedText = WriteFormBlocks(merged);
    return job;
}

} // namespace

std::optional<DescendantJob> StartDescendant(ConversionContext& ctx) {
    ctx.FAncestorUnits.reset();
    if (!IsDescendantText(ctx.FConvert.DfmIn))
        return std::nullopt;
    FormBlock source = ParseFormBlocks(ctx.FConvert.DfmIn);
    std::shared_ptr<const SharedAncestor> ancestor;
    if (ctx.FFormIndex && ctx.FAncestorDfmName.empty()) {
        // A run over many forms: each ancestor is converted once for all of
        // its descendants.
        const FormIndex& index = *ctx.FFormIndex;
        const std::string ancestorClass = DeclaredAncestor(ctx.FConvert.PasIn, source.Class);
        const std::string& near = IndexedPath(ctx);
        const bool preserve = ctx.Preserve;
        // Keyed by the forms of the chain, since two copies of a tree hold
        // ancestors of the same class.
        if (const std::string key = ChainKey(index, ancestorClass, near); !key.empty())
            ancestor = index.Shared(key, preserve, [&]() -> std::shared_ptr<const SharedAncestor> {
                std::optional<AncestorChain> chain = ResolveAncestor(index, ancestorClass, near);
                if (!chain)
                    return nullptr;
                return ConvertAncestor(std::move(*chain), preserve);
            });
    } else if (std::optional<AncestorChain> chain = FindAncestorOf(ctx, source)) {
        ancestor = ConvertAncestor(std::move(*chain), ctx.Preserve);
    }
    if (!ancestor) {
        const std::string ancestorClass = DeclaredAncestor(ctx.FConvert.PasIn, source.Class);
        ctx.Review.Add(MakeFinding(ctx, Finding::Severity::Warning, source.Line, &source,
                                   msg::ReviewNoAncestor,
                                   ancestorClass.empty() ? source.Class : ancestorClass));
        return std::nullopt;
    }
    return StartWith(ctx, std::move(source), std::move(ancestor));
}

// Converts the ancestor anew on each call and does not look at DfmIn; the caller vouches that
// source descends from this ancestor.
DescendantJob StartDescendant(ConversionContext& ctx, FormBlock source, AncestorChain ancestor) {
    return StartWith(ctx, std::move(source), ConvertAncestor(std::move(ancestor), ctx.Preserve));
}

void FinishDescendant(ConversionContext& ctx, const DescendantJob& job) {
    FormBlock converted = ParseFormBlocks(ctx.FConvert.DfmOut);
    AttachFrames(converted, job.Frames);
    std::vector<Unexpressed> unexpressed;
    const BlockView written = WriteDescendantView(converted, job.Ancestor->Converted, unexpressed);
    for (const Unexpressed& u : unexpressed) {
        const FormBlock* block = FindBlock(converted, u.Object);
        ctx.Review.Add(MakeFinding(ctx, Finding::Severity::Warning, SourceLineOf(job, u.Object),
                                   block, msg::ReviewNotExpressible, u.Object + ": " + u.What));
    }
    if (unexpressed.empty()) {
        // Loading the written descendant over the converted ancestor must give
        // the converted form back.
        const std::string difference =
            FirstDifference(MergeDescendant(job.Ancestor->Converted, written), converted);
        if (!difference.empty())
            ctx.Review.Add(MakeFinding(ctx, Finding::Severity::Warning, job.Source.Line,
                                       &job.Source, msg::ReviewNotExpressible, difference));
    }
    // Object lines get the lines of their objects in the source; objects it
    // does not name, its first line.
    const std::function<int(std::string_view)> numberOf = [&](std::string_view line) {
        if (!IsObjectHeader(TrimView(line)))
            return 0;
        const FormBlock* block = job.FindInSource(ObjectLineName(line));
        return block ? block->Line : job.Source.Line;
    };
    ctx.FConvert.DfmOut = WriteFormBlocks(written, &numberOf);
}

} // namespace zv
