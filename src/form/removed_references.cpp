// References to components that the passes removed (detail links, merged
// header bands): a form that names a missing component does not load.
#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_findings.h"
#include "form/form_passes.h"

#include <array>
#include <string_view>

namespace zv {

namespace {

constexpr std::array<std::string_view, 6> ReferenceProperties = {
    "Master", "LinkBand", "FooterBand", "HeaderBand", "DataSet", "ParentBand"};

bool IsReference(const std::string& name) {
    for (std::string_view r : ReferenceProperties)
        if (SameTextCI(name, r))
            return true;
    return false;
}

} // namespace

ComponentNames NamesInTree(const ComponentTree& tree) {
    ComponentNames names;
    for (const TreeNode* n = tree.Root(); n; n = n->Next())
        if (!n->Text.empty())
            names.insert(LowerAZ(n->Text));
    return names;
}

void ReviewRemovedReferences(ConversionContext& ctx, const ComponentNames& before) {
    const ComponentNames after = NamesInTree(ctx.Tree);
    if (after.size() == before.size())
        return;
    for (TreeNode* n = ctx.Tree.Root(); n; n = n->Next()) {
        VisitBodyLines(n->Lines, [&](std::size_t i, const Property& p) {
            if (p.Value.empty() || !IsReference(p.Name))
                return;
            const std::string name = LowerAZ(p.Value);
            if (!before.contains(name) || after.contains(name))
                return;
            const ComponentId id = IdOf(ctx, n->Lines);
            int line = SourceLineOf(n->Lines, i);
            if (line == 0)
                line = SourceLineOf(n->Lines, 0);
            AddFormFinding(
                ctx, Finding::Severity::Warning, id, line,
                FillMessage(msg::ReviewRemovedReference, {id.Name, id.Class, p.Name, p.Value}));
        });
    }
}

} // namespace zv
