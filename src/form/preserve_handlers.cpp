// --preserve: which handlers that the form wires to bands and detail links
// stay wired. A handler stays only when its headings can follow it: found in
// the class declaration and the implementation section with the stock
// parameters of its event, wired to nothing else, and named nowhere else.
#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_passes.h"
#include "form/preserve.h"
#include "handlers/handler_headings.h"

#include <memory>
#include <optional>
#include <set>

namespace zv {

// Names are compared as views, which a size that differs ends at once.
using namespace std::string_view_literals;

namespace {

// Child bands share ckOther with other components, so only the class on the object line tells them
// apart.
bool IsChildBand(const ConversionContext& ctx, const TreeNode* n) {
    return n->Kind == ckOther && n->Lines.Count() > 1 &&
           IdOf(ctx, n->Lines).Class == "TZVChildBand";
}

// The event a line wires, for the kinds whose handlers can be kept.
std::optional<HandlerEvent> WiredEvent(const ConversionContext& ctx, const TreeNode* n,
                                       const std::string& name) {
    if (n->Kind == ckBand || IsChildBand(ctx, n)) {
        if (name == "BeforePrint")
            return HandlerEvent::BandBeforePrint;
        if (name == "AfterPrint")
            return HandlerEvent::BandAfterPrint;
    }
    if (n->Kind == ckDetailLink && name == "OnNeedData")
        return HandlerEvent::NeedData;
    // No value also means something to the planner: a handler wired to such an event as well as to
    // a band's is not kept.
    return std::nullopt;
}

// One event line that names a handler. Node is borrowed from the tree, and Wired is empty where
// the event is not one whose handler can be kept.
struct Wiring {
    const TreeNode* Node;
    std::string Property;
    std::string Value;
    std::optional<HandlerEvent> Wired;
};

// Measures one handler against the units it may live in: the form's own
// unit first, then its ancestors'.
void Measure(HandlerPlan& plan, const std::string& name,
             const std::vector<std::unique_ptr<UnitSource>>& units) {
    const EventShape& shape = ShapeOf(plan.Wired);
    std::optional<HandlerFit> first;
    for (std::size_t u = 0; u < units.size(); ++u) {
        HandlerFit fit = FitHandler(*units[u], name, shape);
        // One unfit unit decides against the handler, even if an earlier unit fitted: a fit in the
        // form's unit and a misfit in an ancestor's gives no Keep, with the ancestor's reason.
        if (fit.Result == HandlerFit::Verdict::Unfit) {
            plan.Why = u == 0 ? fit.Why : FormatMessage(msg::NotKeptInAncestor, fit.Why);
            return;
        }
        // The first fit supplies the message, but the loop goes on because a later unit can still
        // rule the handler out.
        if (fit.Kept() && !first)
            first = std::move(fit);
    }
    if (!first) {
        plan.Why = FillMessage(msg::NotKeptNoHeading, {name, shape.OldParams()});
        return;
    }
    plan.Keep = true;
    if (first->Result == HandlerFit::Verdict::AlreadyNew) {
        plan.Headings = FillMessage(msg::KeptHeadingsAlready, {name, shape.NewParams()});
        return;
    }
    plan.Headings = FillMessage(msg::KeptHeadingsRewritten, {name, shape.NewParams()});
    std::string removed;
    for (const std::string& r : first->Removed)
        removed += (removed.empty() ? "" : ", ") + r;
    if (!removed.empty())
        plan.Headings += FormatMessage(msg::KeptParameterGone, removed);
}

// Looks up by the same upper-case key that PlanPreservedHandlers stores under. The pointer leads
// into the plan itself, so a change made through it lasts.
HandlerPlan* FindPlan(ConversionContext& ctx, const std::string& handler) {
    auto found = ctx.FPreservePlan.Handlers.find(UpperAZ(handler));
    return found == ctx.FPreservePlan.Handlers.end() ? nullptr : &found->second;
}

} // namespace

void PlanPreservedHandlers(ConversionContext& ctx) {
    ctx.FPreservePlan = {};
    if (!ctx.Preserve || ctx.Tree.Empty())
        return;
    std::map<std::string, std::vector<Wiring>> wirings;
    std::set<std::string> names;
    for (const TreeNode* n = ctx.Tree.Root(); n; n = n->Next()) {
        // Detail links are left out, so a reference to one is never taken for a reference to a
        // band that stays.
        if (n->Kind != ckDetailLink)
            names.emplace(n->Text);
        // Skips the object line and the closing line; adding to i instead of subtracting from the
        // count keeps this right for an empty node.
        for (std::size_t i = 1; i + 1 < n->Lines.Count(); ++i) {
            const Property p = SplitProperty(n->Lines[i]);
            if (n->Kind == ckGroup && p.Name == "HeaderBand"sv)
                ctx.FPreservePlan.HeaderBands.insert(p.Value);
            if (!BeginsProperty(p) || !IsEventProperty(p.Name) || p.Value.empty())
                continue;
            // Spellings that differ only in case fall under one key, so Detail1Print and
            // DETAIL1PRINT are judged together.
            wirings[UpperAZ(p.Value)].push_back({n, p.Name, p.Value, WiredEvent(ctx, n, p.Name)});
        }
    }
    // This waits for the whole walk, since a group may name its header band before or after that
    // band's own node comes up.
    for (const std::string& name : names)
        if (!ctx.FPreservePlan.HeaderBands.count(name))
            ctx.FPreservePlan.Kept.insert(name);
    // The form's unit must come first: Measure takes index 0 for it and words the reasons from
    // later units as an ancestor's.
    std::vector<std::unique_ptr<UnitSource>> units;
    units.push_back(std::make_unique<UnitSource>(ctx.FConvert.PasIn));
    if (ctx.FAncestorUnits)
        for (const StringList& unit : ctx.FAncestorUnits->Units)
            units.push_back(std::make_unique<UnitSource>(unit));
    for (const auto& [key, list] : wirings) {
        std::optional<HandlerEvent> wired;
        for (const Wiring& w : list)
            if (w.Wired) {
                wired = w.Wired;
                break;
            }
        // A handler wired only to other events gets no plan, and its lines are then treated as
        // ordinary ones.
        if (!wired)
            continue;
        HandlerPlan& plan = ctx.FPreservePlan.Handlers[key];
        plan.Wired = *wired;
        plan.Name = list.front().Value;
        // Each wiring must be of the same event. Two bands sharing a BeforePrint handler pass; one
        // handler for BeforePrint and AfterPrint, or for a button's click as well, does not.
        for (const Wiring& w : list)
            if (w.Wired != wired) {
                plan.Why = FillMessage(msg::NotKeptOtherWiring,
                                       {IdOf(ctx, w.Node->Lines).Name, w.Property});
                break;
            }
        // An empty Why means that no wiring spoke against the handler; Measure then sets either
        // Keep or a reason.
        if (plan.Why.empty())
            Measure(plan, list.front().Value, units);
    }
}

void ReviewDroppedHandler(ConversionContext& ctx, const ComponentId& id, int line,
                          const Property& p) {
    if (!ctx.Preserve || p.Value.empty()) {
        ReviewDroppedLine(ctx, id, line, p);
        return;
    }
    // Comes before the handler lookup because the value here names a component, not a handler.
    if (SameTextCI(p.Name, "LinkBand") && !ctx.FPreservePlan.Kept.count(p.Value)) {
        AddFormFinding(ctx, Finding::Severity::Warning, id, line, msg::ReviewDroppedReference,
                       {id.Name, id.Class, p.Name, p.Value});
        return;
    }
    const HandlerPlan* plan = FindPlan(ctx, p.Value);
    // The reason is given only where it belongs to this line: the plan must have refused the
    // handler, and for this very event.
    if (!plan || plan->Keep || p.Name != EventProperty(plan->Wired)) {
        ReviewDroppedLine(ctx, id, line, p);
        return;
    }
    AddFormFinding(ctx, Finding::Severity::Warning, id, line, msg::ReviewDroppedEventWhy,
                   {id.Name, id.Class, p.Name, p.Value, plan->Why});
}

bool KeepHandlerLine(ConversionContext& ctx, const ComponentId& id, int line, const Property& p,
                     const std::string& where) {
    // Without the option the plan is empty, so nothing is found here. A match marks the plan as
    // used and files the note, so call this only for a line that does stay.
    HandlerPlan* plan = FindPlan(ctx, p.Value);
    if (!ctx.Preserve || p.Value.empty() || !plan || !plan->Keep ||
        p.Name != EventProperty(plan->Wired))
        return false;
    plan->Used = true;
    AddFormFinding(ctx, Finding::Severity::Note, id, line, msg::ReviewKeptEvent,
                   {id.Name, id.Class, p.Name, p.Value, where, plan->Headings});
    return true;
}

void KeepChildBandEvents(ConversionContext& ctx) {
    if (!ctx.Preserve)
        return;
    // Starts behind the root, which is the form itself and no child band.
    for (TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        if (!IsChildBand(ctx, n))
            continue;
        const ComponentId id = IdOf(ctx, n->Lines);
        VisitBodyLines(n->Lines, [&](std::size_t i, const Property& p) {
            if ((p.Name != "BeforePrint"sv && p.Name != "AfterPrint"sv) || p.Value.empty())
                return;
            // The source line is fetched before the deletion below, while index i still belongs to
            // this property.
            const int line = SourceLineOf(n->Lines, i);
            if (KeepHandlerLine(ctx, id, line, p, ""))
                return;
            ReviewDroppedHandler(ctx, id, line, p);
            // Deleting inside the visit works because it runs from the bottom up: only lines
            // already visited move.
            n->Lines.Delete(i);
        });
    }
}

} // namespace zv
