/*
 * Merges form trees by editing a view of the ancestor in place: the descendant's properties and
 * children are applied block by block, and the same step recurses into each inherited child
 * wherever the ancestor keeps it. A name index over the ancestor's blocks is built before that
 * walk, after the root has taken the descendant's name. The index holds pointers into the tree
 * being changed, so inserting a child must not move its siblings.
 */
#include "inherit/merge.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"

#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace zv {

namespace {

PropertyView* FindProperty(BlockView& block, std::string_view name) {
    // A nameless property matches nothing, so ApplyProperties appends it instead of overwriting
    // another.
    if (name.empty())
        return nullptr;
    for (PropertyView& prop : block.Props)
        if (prop.Name().size() == name.size() && SameTextCI(prop.Name(), name))
            return &prop;
    return nullptr;
}

void ApplyProperties(BlockView& target, const BlockView& source) {
    // The lines are replaced whole and the property keeps its place: Left, Top merged with Top,
    // Width gives Left, the new Top, Width. A name repeated in source finds the entry just pushed,
    // so its last value wins.
    for (const PropertyView& prop : source.Props) {
        if (PropertyView* own = FindProperty(target, prop.Name()))
            own->Lines = prop.Lines;
        else
            target.Props.push_back(prop);
    }
}

BlockView* FindView(BlockView& root, std::string_view name) {
    if (SameTextCI(root.Name, name))
        return &root;
    for (BlockView& child : root.Children)
        if (BlockView* found = FindView(child, name))
            return found;
    return nullptr;
}

// Finds the objects of the merged form by name, as a search depth first in
// order would. The ancestor's are indexed once; a name that a new object
// brought in is looked up the long way, since the new object may come first.
class MergedBlocks {
  public:
    explicit MergedBlocks(BlockView& root) : root_(root) { Index(root); }

    BlockView* Find(std::string_view name) {
        if (SameTextCI(root_.Name, name))
            return &root_;
        if (added_.count(name))
            return FindView(root_, name);
        const auto found = byName_.find(name);
        return found == byName_.end() ? nullptr : found->second;
    }

    void InsertNew(BlockView& parent, const BlockView& block) {
        auto at = parent.Children.end();
        // With children A, B, C an index of 1 gives A, new, B, C; -1, or 3 and above, appends.
        if (block.Index >= 0 && static_cast<std::size_t>(block.Index) < parent.Children.size())
            at = std::next(parent.Children.begin(), block.Index);
        parent.Children.insert(at, block)->Index = -1;
        NoteNames(block);
    }

  private:
    void Index(BlockView& parent) {
        for (BlockView& child : parent.Children) {
            // emplace keeps the first block of a repeated name, and a parent goes in before its
            // children, which is the order FindView searches in.
            byName_.emplace(child.Name, &child);
            Index(child);
        }
    }

    void NoteNames(const BlockView& block) {
        added_.insert(block.Name);
        for (const BlockView& child : block.Children)
            NoteNames(child);
    }

    BlockView& root_;
    std::unordered_map<std::string_view, BlockView*, NameHashCI, NameSameCI> byName_;
    std::unordered_set<std::string_view, NameHashCI, NameSameCI> added_;
};

// Applies the descendant block source to target, an object of the merged form.
void Apply(MergedBlocks& blocks, BlockView& root, BlockView& target, const BlockView& source) {
    ApplyProperties(target, source);
    for (const BlockView& child : source.Children) {
        if (child.IsInherited()) {
            BlockView* own = blocks.Find(child.Name);
            // Finding the root counts as not found: it already bears the descendant's name, and an
            // inherited child may not stand for the form itself.
            if (!own || own == &root)
                throw Error(FormatMessage(msg::AncestorNotFound, child.Name));
            Apply(blocks, root, *own, child);
        } else {
            // The whole subtree is copied as it stands; inherited objects nested in it are not
            // looked up.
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

BlockView MergeDescendant(const FormBlock& ancestor, const BlockView& descendant) {
    BlockView merged = ViewOf(ancestor);
    merged.Keyword = "object";
    merged.Name = descendant.Name;
    merged.Class = descendant.Class;
    merged.Index = -1;
    merged.Line = descendant.Line;
    MergedBlocks blocks(merged);
    Apply(blocks, merged, merged, descendant);
    return merged;
}

FormBlock MergeDescendant(const FormBlock& ancestor, const FormBlock& descendant) {
    return Materialize(MergeDescendant(ancestor, ViewOf(descendant)));
}

std::vector<const FormBlock*> InlineBlocks(const FormBlock& root) {
    std::vector<const FormBlock*> out;
    CollectInline(root, out);
    return out;
}

} // namespace zv
