#include "base/messages.h"
#include "form/form_findings.h"
#include "form/form_passes.h"
#include "form/preserve.h"

namespace zv {

void ConvertTree(ConversionContext& ctx, IConvertWindow& win, const StringList& lines) {
    // Lets findings name a component as the text has it; cleared on the way
    // out, whether the passes end or fail.
    struct PassText {
        ConversionContext& ctx;
        ~PassText() { ctx.FPassText = nullptr; }
    } passText{ctx};
    ctx.FPassText = &lines;
    BuildTree(ctx, win, lines);
    win.SetProgress(25);
    TidyNodes(ctx);
    ReviewKeptObjects(ctx);
    PlanPreservedHandlers(ctx);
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
    win.ExpandTree(ctx.Tree);
}

} // namespace zv
