/*
 * Rebuilds a full form by applying a descendant's blocks to a copy of its ancestor. Inherited
 * blocks are looked up by name in the whole merged tree and changed in place, while other blocks
 * are inserted under the object they stand in. References to blocks are held across insertions,
 * which works because children are kept in a std::list.
 */
#include "inherit/merge.h"

#include "base/errors.h"
#include "base/messages.h"

#include <algorithm>
#include <iterator>

namespace zv {

namespace {

void ApplyProperties(FormBlock& target, const FormBlock& source) {
    for (const FormProperty& prop : source.Props) {
        FormProperty* own = prop.Name.empty() ? nullptr : target.FindProperty(prop.Name);
        if (own)
            own->Lines = prop.Lines;
        else
            target.Props.push_back(prop);
    }
}

// The index counts siblings already inserted. With A, B present, X [0] and then Y [1] give X, Y,
// A, B, so children must be applied in text order. An index at or past the end appends.
void InsertNew(FormBlock& parent, FormBlock block) {
    auto at = parent.Children.end();
    if (block.Index >= 0 && static_cast<std::size_t>(block.Index) < parent.Children.size())
        at = std::next(parent.Children.begin(), block.Index);
    block.Index = -1;
    parent.Children.insert(at, std::move(block));
}

// Applies the descendant block source to target, an object of the merged form.
void Apply(FormBlock& root, FormBlock& target, const FormBlock& source) {
    ApplyProperties(target, source);
    for (const FormBlock& child : source.Children) {
        if (child.IsInherited()) {
            FormBlock* own = FindBlock(root, child.Name);
            // A match on the root is refused, as the child's properties would otherwise be applied
            // to the form itself.
            if (!own || own == &root)
                throw Error(FormatMessage(msg::AncestorNotFound, child.Name));
            Apply(root, *own, child);
        } else {
            InsertNew(target, child);
        }
    }
}

void CollectInline(const FormBlock& block, std::vector<const FormBlock*>& out) {
    for (const FormBlock& child : block.Children) {
        if (child.IsInline())
            out.push_back(&child);
        CollectInline(child, out);
    }
}

} // namespace

FormBlock MergeDescendant(const FormBlock& ancestor, const FormBlock& descendant) {
    FormBlock merged = ancestor;
    merged.Keyword = "object";
    merged.Name = descendant.Name;
    merged.Class = descendant.Class;
    merged.Index = -1;
    merged.Line = descendant.Line;
    Apply(merged, merged, descendant);
    return merged;
}

std::vector<const FormBlock*> InlineBlocks(const FormBlock& root) {
    std::vector<const FormBlock*> out;
    CollectInline(root, out);
    return out;
}

} // namespace zv
