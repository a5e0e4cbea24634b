#pragma once

// --preserve on the form side: which band and detail-link handlers stay
// wired, and the band, detail-link and calculation lines kept as they are.
// Each is called from its pass and does nothing without the option.
#include "form/form_findings.h"
#include "form/tree_build.h"
#include "state/context.h"

#include <string>
#include <vector>

namespace zv {

// Before the passes: measures each handler that the form wires to a band or
// a detail link against its headings in the unit (and in the ancestors'
// units of a descendant). Empties the plan without the option.
void PlanPreservedHandlers(ConversionContext& ctx);

// Files a removed line; an event whose handler was not kept says why.
void ReviewDroppedHandler(ConversionContext& ctx, const ComponentId& id, int line,
                          const Property& p);

// Whether an event line stays because its handler is kept; files the note,
// where telling where the line went, if anywhere.
bool KeepHandlerLine(ConversionContext& ctx, const ComponentId& id, int line, const Property& p,
                     const std::string& where);

// Whether a band line that the band pass would delete stays as it is: a
// handler that fits, or a property the newer band publishes. Files the note.
bool KeepBandLine(ConversionContext& ctx, const TreeNode* band, int line, const Property& p);

// A child band's BeforePrint and AfterPrint: kept when their handler fits,
// else removed, so that no handler is wired to a heading that does not fit.
void KeepChildBandEvents(ConversionContext& ctx);

// The lines of one detail link that go to the band it names.
struct HeldLinkLines {
    struct Line {
        Property Value;
        int SourceLine;
    };
    std::vector<Line> Lines;
};

// Holds a detail-link line for its band (OnNeedData whose handler fits,
// FooterBand, HeaderBand naming a band that stays); false when the line is
// not handled. A band reference that cannot be kept is handled: it goes,
// with its warning.
bool HoldLinkLine(ConversionContext& ctx, HeldLinkLines& held, const ComponentId& link,
                  const Property& p, int line);

// Puts the held lines at the end of the band, or files them as removed
// when the detail link named no band.
void PutLinkLines(ConversionContext& ctx, const HeldLinkLines& held, const ComponentId& link,
                  TreeNode* band);

// A header band's event going to its group.
void NoteHeaderEventMoved(ConversionContext& ctx, const ComponentId& band, int line,
                          const Property& p, const TreeNode* group);

// A calculation's PrintMask becomes the expression's Mask; false for any
// other line.
bool KeepCalcLine(ConversionContext& ctx, TreeNode* calc, std::size_t index, const Property& p);

} // namespace zv
