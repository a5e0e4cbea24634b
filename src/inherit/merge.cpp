#include "inherit/merge.h"

#include "base/errors.h"
#include "base/messages.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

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

// Finds the objects of the merged form by name. The ancestor's are indexed
// once; a name that a new object brought in is looked up the long way, since
// the new object may come first.
class MergedBlocks {
  public:
    explicit MergedBlocks(FormBlock& root) : root_(root), index_(root) {}

    FormBlock* Find(std::string_view name) {
        if (added_.count(name))
            return FindBlock(root_, name);
        return index_.Find(root_, name);
    }

    void InsertNew(FormBlock& parent, const FormBlock& block) {
        auto at = parent.Children.end();
        if (block.Index >= 0 && static_cast<std::size_t>(block.Index) < parent.Children.size())
            at = std::next(parent.Children.begin(), block.Index);
        parent.Children.insert(at, block)->Index = -1;
        NoteNames(block);
    }

  private:
    void NoteNames(const FormBlock& block) {
        added_.insert(block.Name);
        for (const FormBlock& child : block.Children)
            NoteNames(child);
    }

    FormBlock& root_;
    BlockIndex index_;
    // Views of the descendant's names, which outlive the merge.
    std::unordered_set<std::string_view, NameHashCI, NameSameCI> added_;
};

// Applies the descendant block source to target, an object of the merged form.
void Apply(MergedBlocks& blocks, FormBlock& root, FormBlock& target, const FormBlock& source) {
    ApplyProperties(target, source);
    for (const FormBlock& child : source.Children) {
        if (child.IsInherited()) {
            FormBlock* own = blocks.Find(child.Name);
            if (!own || own == &root)
                throw Error(FormatMessage(msg::AncestorNotFound, child.Name));
            Apply(blocks, root, *own, child);
        } else {
            blocks.InsertNew(target, child);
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
    MergedBlocks blocks(merged);
    Apply(blocks, merged, merged, descendant);
    return merged;
}

std::vector<const FormBlock*> InlineBlocks(const FormBlock& root) {
    std::vector<const FormBlock*> out;
    CollectInline(root, out);
    return out;
}

} // namespace zv
