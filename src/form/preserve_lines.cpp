// --preserve: band, detail-link and calculation lines that the newer
// library publishes too, kept as they are instead of deleted.
#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_passes.h"
#include "form/preserve.h"
#include "form/written_names.h"

namespace zv {

// Names are compared as views, which a size that differs ends at once.
using namespace std::string_view_literals;

// True for "Font.Name" or "font.size", false for "Font" or a bare "Font.": the size test asks for
// something after the dot before the prefix is compared. Other names must match a whole entry of
// the table, letter case aside.
bool PreservedBandProperty(std::string_view name) {
    static const char* const names[] = {"ParentFont", "LinkBand",    "Tag",
                                        "Enabled",    "Frame.Color", "Frame.Width"};
    if (name.size() > 5 && SameTextCI(name.substr(0, 5), "Font."))
        return true;
    for (const char* kept : names)
        if (SameTextCI(name, kept))
            return true;
    return false;
}

// ConvertBands passes this to ConvertBandNode, which asks it only about names missing from
// BandPropTable. True leaves the line as it stands; false gets it handed to the dropped-line
// callback and deleted.
bool KeepBandLine(ConversionContext& ctx, const TreeNode* band, int line, const Property& p) {
    if (!ctx.Preserve || !BeginsProperty(p))
        return false;
    const ComponentId id = IdOf(ctx, band->Lines);
    // Events are settled before the HeaderBands test below. Moved after it, a merged header band's
    // handlers would never reach KeepHandlerLine.
    if (p.Name == "BeforePrint"sv || p.Name == "AfterPrint"sv)
        return KeepHandlerLine(ctx, id, line, p, "");
    // A group's header band is merged away; only its events go on.
    if (!PreservedBandProperty(p.Name) ||
        ctx.FPreservePlan.HeaderBands.count(std::string(band->Text)))
        return false;
    // One that names a band the passes remove goes, with a warning.
    if (SameTextCI(p.Name, "LinkBand") && !ctx.FPreservePlan.Kept.count(p.Value))
        return false;
    AddFormFinding(ctx, Finding::Severity::Note, id, line, msg::ReviewKeptProperty,
                   {id.Name, id.Class, p.Name, p.Value, ""});
    return true;
}

// True means the line is dealt with here: either held for PutLinkLines or reported as a dropped
// reference. False records nothing and leaves the line to the caller.
bool HoldLinkLine(ConversionContext& ctx, HeldLinkLines& held, const ComponentId& link,
                  const Property& p, int line) {
    if (!ctx.Preserve || p.Value.empty())
        return false;
    if (p.Name == "OnNeedData"sv) {
        // The plan is looked up by the upper-cased handler name, so "DetailNeedData" is sought as
        // "DETAILNEEDDATA". A handler with no entry, or one whose entry does not say Keep, is not
        // held.
        auto plan = ctx.FPreservePlan.Handlers.find(UpperAZ(p.Value));
        if (plan == ctx.FPreservePlan.Handlers.end() || !plan->second.Keep)
            return false;
    } else if (p.Name != "FooterBand"sv && p.Name != "HeaderBand"sv) {
        return false;
    } else if (!ctx.FPreservePlan.Kept.count(p.Value)) {
        // The named band is not among the kept ones, so the line is not held. It still returns
        // true, since this warning already accounts for it.
        AddFormFinding(ctx, Finding::Severity::Warning, link, line, msg::ReviewDroppedReference,
                       {link.Name, link.Class, p.Name, p.Value});
        return true;
    }
    // The source line travels with the property, so that later findings still point at the link's
    // own line and not at the band's.
    held.Lines.push_back({p, line});
    return true;
}

void PutLinkLines(ConversionContext& ctx, const HeldLinkLines& held, const ComponentId& link,
                  TreeNode* band) {
    // Held from the bottom up; they go on in the order of the link.
    for (auto it = held.Lines.rbegin(); it != held.Lines.rend(); ++it) {
        const Property& p = it->Value;
        // With no band to receive them, the held lines are each reported as dropped.
        if (!band) {
            ReviewDroppedLine(ctx, link, it->SourceLine, p);
            continue;
        }
        // Inserting at Count() - 1 puts the line just above the closing "end": in a band of three
        // lines it becomes index 2 and "end" moves to 3. The next one lands below it, which keeps
        // the order of the loop.
        band->Lines.Insert(band->Lines.Count() - 1, PropertyLine(p.Name, p.Value));
        NoteWritten(ctx, band, p.Name);
        const std::string where =
            FillMessage(msg::KeptOnSubDetail, {ObjectNameOf(band->Lines[0]),
                                               std::to_string(SourceLineOf(band->Lines, 0))});
        if (p.Name == "OnNeedData"sv)
            KeepHandlerLine(ctx, link, it->SourceLine, p, where);
        else
            AddFormFinding(ctx, Finding::Severity::Note, link, it->SourceLine,
                           msg::ReviewKeptProperty,
                           {link.Name, link.Class, p.Name, p.Value, where});
    }
}

// Only reports, changing no line. The group is dereferenced once the first test is passed, so it
// must not be null for a preserved, non-empty value.
void NoteHeaderEventMoved(ConversionContext& ctx, const ComponentId& band, int line,
                          const Property& p, const TreeNode* group) {
    if (!ctx.Preserve || p.Value.empty())
        return;
    AddFormFinding(ctx, Finding::Severity::Note, band, line, msg::ReviewCarriedValue,
                   {band.Name, band.Class, p.Name, p.Value,
                    FormatMessage(msg::ReviewToGroup, IdOf(ctx, group->Lines).Name),
                    std::to_string(SourceLineOf(group->Lines, 0))});
}

// Overwrites the line in place, so the list keeps its length and the index stays good for the
// caller's visit: "PrintMask = '0.00'" becomes "Mask = '0.00'". On false the line is untouched.
bool KeepCalcLine(ConversionContext& ctx, TreeNode* calc, std::size_t index, const Property& p) {
    if (!ctx.Preserve || !SameTextCI(p.Name, "PrintMask"))
        return false;
    calc->Lines[index] = PropertyLine("Mask", p.Value);
    const ComponentId id = IdOf(ctx, calc->Lines);
    AddFormFinding(ctx, Finding::Severity::Note, id, SourceLineOf(calc->Lines, index),
                   msg::ReviewKeptMask, {id.Name, id.Class, p.Name, p.Value});
    return true;
}

} // namespace zv
