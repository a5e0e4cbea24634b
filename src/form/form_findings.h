#pragma once

#include "base/string_list.h"
#include "form/component_names.h"
#include "form/tree_build.h"
#include "state/context.h"
#include "state/review.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// A component as the source form names it.
struct ComponentId {
    std::string Name;
    std::string Class;
};

// Name and class of a node, read from its object line as the form text the
// passes read has it, so that a class a pass has renamed shows as it was.
ComponentId IdOf(const ConversionContext& ctx, const StringList& lines);
// Name and class of an object line ("KEYWORD NAME: CLASS"); either may be empty.
ComponentId ObjectIdOf(std::string_view line);

// The 1-based line of the source form text that a node line came from; 0 for
// a line a pass made.
inline int SourceLineOf(const StringList& lines, std::size_t index) {
    return lines.Number(index);
}

// Files a finding about a node line against the source form, its message
// filled from messageTemplate with values.
void AddFormFinding(ConversionContext& ctx, Finding::Severity level, const ComponentId& id,
                    int line, const char* messageTemplate,
                    std::initializer_list<std::string_view> values);

// Whether a body line begins a property, as opposed to a line that goes on
// with the value of the property above it.
bool BeginsProperty(const Property& p);

// BeforePrint, AfterPrint and every On... property.
bool IsEventProperty(const std::string& name);

// Files what a pass deletes without carrying its value anywhere: an event
// handler is a warning, any other property a note; a line that goes on with
// the value above it files nothing of its own.
void ReviewDroppedLine(ConversionContext& ctx, const ComponentId& id, int line, const Property& p);

// A value that a pass holds from one node for the nodes after it. It files
// a note when it goes into another node, and a warning when a new value
// replaces it, or the pass ends, before it went anywhere.
class HeldValue {
  public:
    // From now on the pass holds p of node, read on line. With reached the
    // value already went where it belongs. id names the node when the node
    // may be gone by the time a finding is filed.
    void Hold(ConversionContext& ctx, const TreeNode* node, int line, Property p,
              bool reached = false, const ComponentId* id = nullptr);

    // The held value went into something of node, on line; to() describes
    // where, and is only asked for when the value came from another node.
    template <class To> void Reach(ConversionContext& ctx, const TreeNode* node, int line, To to) {
        if (!node_)
            return;
        reached_ = true;
        if (node_ != node)
            NoteCarried(ctx, to(), line);
    }

    // The pass ends.
    void Drop(ConversionContext& ctx);

  private:
    void NoteCarried(ConversionContext& ctx, const std::string& to, int line);
    const ComponentId& Id(const ConversionContext& ctx);

    const TreeNode* node_ = nullptr;
    std::optional<ComponentId> id_;
    int line_ = 0;
    Property property_;
    bool reached_ = false;
};

// The names of the detail links of the tree, which ConvertDetailLinks
// removes.
ComponentNames DetailLinkNames(const ComponentTree& tree);

// Warns of every reference property (Master, LinkBand, FooterBand,
// HeaderBand, DataSet, ParentBand) that names a component the passes removed:
// one of removed or of the header bands ConvertGroups merged away
// (FDroppedBands) that no component left in the tree is named.
void ReviewRemovedReferences(ConversionContext& ctx, ComponentNames removed);

// Warns of every band whose BandType is one no Zorvane 3 band takes
// (rbSubDetail on a band no detail link made a sub-detail band,
// rbEOFSummary), saying what to use instead.
void ReviewBandTypes(ConversionContext& ctx);

// Notes every printable that no band holds, on the form or the report:
// it never printed.
void ReviewPrintablesOutsideBands(ConversionContext& ctx);

// Files the objects kept as they are: those opened with "inherited" or
// "inline", and those of a Zorvane class that no pass converts and Zorvane 3
// does not publish.
void ReviewKeptObjects(ConversionContext& ctx);

} // namespace zv
