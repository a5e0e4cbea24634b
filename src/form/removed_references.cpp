// References to components that the passes removed (detail links, merged
// header bands): a form that names a missing component does not load.
#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_findings.h"
#include "form/form_passes.h"

#include <array>
#include <string_view>
#include <vector>

namespace zv {

namespace {

constexpr std::array<std::string_view, 6> ReferenceProperties = {
    "Master", "LinkBand", "FooterBand", "HeaderBand", "DataSet", "ParentBand"};

// Whether a body line ("  Name = value") sets a reference property; looks at
// the name only, without taking the line apart.
bool SetsReference(std::string_view line) {
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    // By hand: a search for either of two characters looks each one up in
    // the pair, and this runs over every body line of the form.
    std::size_t end = 0;
    while (end < line.size() && line[end] != ' ' && line[end] != '=')
        ++end;
    if (end == line.size())
        return false;
    const std::string_view name = line.substr(0, end);
    for (std::string_view r : ReferenceProperties)
        if (SameTextCI(name, r))
            return true;
    return false;
}

struct Reference {
    TreeNode* Node;
    std::size_t Index;
    Property Value;
};

} // namespace

ComponentNames DetailLinkNames(const ComponentTree& tree) {
    ComponentNames names;
    for (const TreeNode* n = tree.Root(); n; n = n->Next())
        if (n->Kind == ckDetailLink && !n->Text.empty())
            names.Add(n->Text);
    return names;
}

void ReviewRemovedReferences(ConversionContext& ctx, ComponentNames removed) {
    // The merged header bands in a table of their own: two tables take less
    // room at once than one grown to hold both.
    ComponentNames dropped;
    for (const std::string_view band : ctx.FDroppedBands)
        dropped.Add(band);
    if (removed.Empty() && dropped.Empty())
        return;
    removed.Seal();
    dropped.Seal();
    auto isRemoved = [&](std::string_view name) {
        return removed.Contains(name) || dropped.Contains(name);
    };
    // The references to a removed name; rare, so the names still in the tree
    // are only looked at when there is one.
    std::vector<Reference> found;
    for (TreeNode* n = ctx.Tree.Root(); n; n = n->Next())
        for (std::size_t i = 1; i + 1 < n->Lines.Count(); ++i)
            if (SetsReference(n->Lines[i])) {
                Property p = SplitProperty(n->Lines[i]);
                if (!p.Value.empty() && isRemoved(p.Value))
                    found.push_back({n, i, std::move(p)});
            }
    if (found.empty())
        return;
    for (const TreeNode* n = ctx.Tree.Root(); n; n = n->Next()) {
        removed.Erase(n->Text);
        dropped.Erase(n->Text);
    }
    for (const Reference& r : found) {
        if (!isRemoved(r.Value.Value))
            continue;
        const ComponentId id = IdOf(ctx, r.Node->Lines);
        int line = SourceLineOf(r.Node->Lines, r.Index);
        if (line == 0)
            line = SourceLineOf(r.Node->Lines, 0);
        AddFormFinding(ctx, Finding::Severity::Warning, id, line, msg::ReviewRemovedReference,
                       {id.Name, id.Class, r.Value.Name, r.Value.Value});
    }
}

} // namespace zv
