// What the converted tree holds that Zorvane 3 would not print or load as
// it stands: band types it has no band for, printables outside every band.
#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_findings.h"
#include "form/form_passes.h"

#include <algorithm>

namespace zv {

// Names are compared as views, which a size that differs ends at once.
using namespace std::string_view_literals;

namespace {

// Bands of every kind the newer library prints (groups are bands there),
// also those a descendant takes over, whose nodes are of no kind; a class
// of another name that ends in "Band" is given the benefit of the doubt.
bool PrintsChildren(const ConversionContext& ctx, const TreeNode* n) {
    if (n->Kind == ckBand || n->Kind == ckGroup)
        return true;
    if (n->Lines.Empty())
        return false;
    std::string cls = IdOf(ctx, n->Lines).Class;
    cls.resize(std::min(cls.size(), cls.find(' ')));
    const std::string upper = UpperAZ(cls);
    return upper == "TZVGROUP" || upper == "TZVSUBDETAIL" ||
           (upper.size() > 4 && upper.compare(upper.size() - 4, 4, "BAND") == 0);
}

} // namespace

void ReviewBandTypes(ConversionContext& ctx) {
    for (TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        // Sub-detail bands lost their BandType line to the detail-link pass.
        if (n->Kind != ckBand || n->Lines.Count() <= 2)
            continue;
        VisitBodyLines(n->Lines, [&](std::size_t i, const Property& p) {
            if (p.Name != "BandType"sv)
                return;
            const char* instead = SameTextCI(p.Value, "rbSubDetail")    ? msg::UseSubDetail
                                  : SameTextCI(p.Value, "rbEOFSummary") ? msg::UseSummary
                                                                        : nullptr;
            if (!instead)
                return;
            const ComponentId id = IdOf(ctx, n->Lines);
            AddFormFinding(ctx, Finding::Severity::Warning, id, SourceLineOf(n->Lines, i),
                           msg::ReviewBandType, {id.Name, id.Class, p.Value, instead});
        });
    }
}

void ReviewPrintablesOutsideBands(ConversionContext& ctx) {
    for (TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        if ((n->Kind != ckPrintable && n->Kind != ckCalc) || n->Lines.Empty())
            continue;
        const TreeNode* up = n->Parent();
        while (up && !PrintsChildren(ctx, up))
            up = up->Parent();
        if (up)
            continue;
        const ComponentId id = IdOf(ctx, n->Lines);
        const TreeNode* on = n->Parent();
        AddFormFinding(ctx, Finding::Severity::Note, id, SourceLineOf(n->Lines, 0),
                       msg::ReviewOutsideBands,
                       {id.Name, id.Class, on ? IdOf(ctx, on->Lines).Name : ""});
    }
}

} // namespace zv
