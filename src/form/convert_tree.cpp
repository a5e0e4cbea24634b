#include "base/messages.h"
#include "form/form_findings.h"
#include "form/form_passes.h"
#include "form/form_stream.h"
#include "form/preserve.h"
#include "form/source_nesting.h"

#include <cstdint>
#include <utility>

namespace zv {

namespace {

// The kinds whose object line some pass rewrites, each with a new class:
// reports, bands (those that become sub-details), calculations and images.
bool ObjectLineRenamed(int kind) {
    return kind == ckReport || kind == ckBand || kind == ckCalc || kind == ckImage;
}

} // namespace

void BuildReadTree(ConversionContext& ctx, IConvertWindow& win, const StringList& lines,
                   const FormNesting* nesting) {
    // The tree nests as the reader reads the text, whatever its indentation.
    FormNesting read;
    if (!nesting) {
        std::string scratch;
        read = ReadSourceNesting(ctx.FSrcDfmName, lines.TextView(scratch));
        nesting = &read;
    }
    if (LaidOutByLine(lines, *nesting)) {
        BuildTree(ctx, win, lines, nesting);
    } else {
        // Objects that share lines are cut apart as the form is written anew.
        StringList anew;
        {
            std::string scratch;
            anew.LoadFromText(ObjectResourceToText(ObjectTextToResource(lines.TextView(scratch))));
        }
        std::string scratch;
        read = ReadFormNesting(anew.TextView(scratch));
        AddFormFinding(ctx, Finding::Severity::Note,
                       ObjectIdOf(anew.Empty() ? std::string_view() : std::as_const(anew)[0]), 1,
                       msg::ReviewFormLaidOutAnew, {});
        BuildTree(ctx, win, anew, &read);
    }
}

void ConvertTree(ConversionContext& ctx, IConvertWindow& win, const StringList& lines,
                 const FormNesting* nesting) {
    // Lets findings name a component as the text has it; cleared on the way
    // out, whether the passes end or fail.
    struct PassText {
        ConversionContext& ctx;
        ~PassText() { std::vector<ConversionContext::ObjectLine>().swap(ctx.FPassObjectLines); }
    } passText{ctx};
    ctx.FWrittenProperties.Clear();
    ctx.FWrittenNames.clear();
    BuildReadTree(ctx, win, lines, nesting);
    // The passes read the tree only, whose lines keep the text's bytes.
    if (!ctx.KeepSourceForm)
        ctx.FConvert.DfmIn.Clear();
    // Nor the reader's nesting, which only built the tree.
    ctx.FSourceNesting = {};
    // Each node's first line is still its object line as the text has it, and
    // a fresh tree's pre-order is the text's order, so the lines come sorted.
    // Only the kinds whose class a pass renames need it kept: the others
    // keep their object line as it was read.
    for (const TreeNode* n = ctx.Tree.Root(); n; n = n->Next())
        if (const int number = n->Lines.Number(0); number > 0 && ObjectLineRenamed(n->Kind)) {
            const std::string_view line = n->Lines[0];
            // A line too long to count is left out: findings then read the node's own.
            if (line.size() <= UINT32_MAX)
                ctx.FPassObjectLines.push_back({static_cast<std::uint32_t>(number),
                                                static_cast<std::uint32_t>(line.size()),
                                                line.data()});
        }
    win.SetProgress(25);
    TidyNodes(ctx);
    ReviewKeptObjects(ctx);
    PlanPreservedHandlers(ctx);
    ComponentNames links = DetailLinkNames(ctx.Tree);
    BuildDataSourceMap(ctx);
    win.SetStatus(msg::StatusConvertingObjects);
    ConvertReports(ctx);
    win.SetProgress(30);
    MoveBandsToReport(ctx);
    win.SetProgress(35);
    ConvertBands(ctx);
    KeepChildBandEvents(ctx);
    ConvertPrintables(ctx);
    ConvertCalcs(ctx);
    win.SetProgress(40);
    ConvertImages(ctx);
    win.SetProgress(45);
    ConvertDetailLinks(ctx);
    ConvertGroups(ctx);
    ReviewRemovedReferences(ctx, std::move(links));
    ReviewBandTypes(ctx);
    ReviewPrintablesOutsideBands(ctx);
    win.ExpandTree(ctx.Tree);
}

} // namespace zv
