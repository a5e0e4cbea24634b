// --preserve on the unit side: the headings of the handlers that the form
// passes kept wired take the newer library's parameters.
#include "handlers/handler_headings.h"
#include "unit/unit_passes.h"

namespace zv {

void KeepHandlerHeadings(ConversionContext& ctx) {
    if (!ctx.Preserve)
        return;
    std::vector<HeadingRewrite> kept;
    for (const auto& [key, plan] : ctx.FPreservePlan.Handlers)
        if (plan.Keep && plan.Used)
            kept.push_back({plan.Name, &ShapeOf(plan.Wired)});
    if (!kept.empty())
        RewriteHeadings(ctx.FConvert.PasOut, kept);
}

} // namespace zv
