/*
 * Compares a converted form with its converted ancestor and builds a view that holds only the
 * differences. The ancestor's objects are first indexed by name; one recursive walk over the
 * converted form then looks up each child, marks those it finds and decides between an "inherited"
 * block and a full one. Whatever stays unmarked is reported as removed, so that step has to come
 * after the walk. The resulting view points into the converted form, and reports are appended to
 * the caller's list without clearing it.
 */
#include "inherit/descendant_writer.h"

#include "base/text.h"

#include <unordered_map>

namespace zv {

namespace {

// An object of the ancestor and the block it stands in; both pointers go into the ancestor's tree,
// so places can be compared by address.
struct Placed {
    const FormBlock* Block;
    const FormBlock* Parent;
    // Whether an object of the converted form has its name.
    bool Kept = false;
};

class Writer {
  public:
    Writer(const FormBlock& ancestor, std::vector<Unexpressed>& unexpressed)
        : ancestor_(ancestor), unexpressed_(unexpressed) {
        Index(ancestor);
    }

    BlockView Root(const FormBlock& converted) {
        BlockView out;
        out.Keyword = "inherited";
        out.Name = converted.Name;
        out.Class = converted.Class;
        out.Props = ChangedProperties(converted, ancestor_);
        Children(converted, &ancestor_, out);
        NoteLost(converted);
        return out;
    }

  private:
    void Index(const FormBlock& parent) {
        for (const FormBlock& child : parent.Children) {
            // The first object of a name in depth-first order wins; a later duplicate is neither
            // indexed nor listed, though its children still are.
            if (!child.Name.empty())
                if (byName_.emplace(child.Name, Placed{&child, &parent, false}).second)
                    order_.push_back(&child);
            Index(child);
        }
    }

    Placed* Find(const std::string& name) {
        if (name.empty())
            return nullptr;
        const auto found = byName_.find(name);
        return found == byName_.end() ? nullptr : &found->second;
    }

    std::vector<PropertyView> ChangedProperties(const FormBlock& own, const FormBlock& base) {
        std::vector<PropertyView> out;
        for (const FormProperty& prop : own.Props) {
            const FormProperty* old = prop.Name.empty() ? nullptr : base.FindProperty(prop.Name);
            // Lines are compared exactly, so a mere change of case counts as a change. A property
            // without a name has nothing to be matched with and is written each time.
            if (!old || old->Lines != prop.Lines)
                out.push_back({&prop, &prop.Lines});
        }
        for (const FormProperty& old : base.Props)
            if (!old.Name.empty() && !own.FindProperty(old.Name))
                unexpressed_.push_back({own.Name, "property " + old.Name + " removed"});
        return out;
    }

    // Writes the children of own (an object of the converted form) into out;
    // base is where own stands in the ancestor, null when it is new.
    void Children(const FormBlock& own, const FormBlock* base, BlockView& out) {
        // 1-based position of the last child the ancestor has; 0 when none.
        std::size_t lastInherited = 0;
        // A first pass over the children, because whether a new child needs a position depends on
        // siblings that come after it.
        std::size_t position = 0;
        std::vector<Placed*> places;
        places.reserve(own.Children.size());
        for (const FormBlock& child : own.Children) {
            ++position;
            places.push_back(Find(child.Name));
            if (places.back()) {
                places.back()->Kept = true;
                lastInherited = position;
            }
        }
        position = 0;
        for (const FormBlock& child : own.Children) {
            const Placed* placed = places[position];
            if (!placed) {
                // Its children are written one by one below.
                BlockView written = ViewOf(child, false);
                // With children New1, Old, New2, lastInherited is 2: New1 gets index 0 since 0 + 1
                // < 2, while New2 at position 2 gets -1 and is written without one.
                written.Index = position + 1 < lastInherited ? static_cast<int>(position) : -1;
                // With a null base, an ancestor object found anywhere directly under a new one
                // counts as moved.
                Children(child, nullptr, written);
                out.Children.push_back(std::move(written));
            } else {
                BlockView written;
                written.Keyword = "inherited";
                written.Name = child.Name;
                written.Class = child.Class;
                const bool moved = placed->Parent != base;
                const bool reclassed = placed->Block->Class != child.Class;
                if (moved || reclassed) {
                    // One entry per object: when both class and parent differ, only the class is
                    // told.
                    unexpressed_.push_back(
                        {child.Name,
                         reclassed ? "class " + placed->Block->Class + " became " + child.Class
                                   : "moved from " + ParentName(*placed) + " to " + own.Name});
                    written.Props = ViewOf(child, false).Props;
                } else {
                    written.Props = ChangedProperties(child, *placed->Block);
                }
                // The base follows the object to its place in the ancestor, so children that moved
                // along with it are not reported as moved themselves.
                Children(child, placed->Block, written);
                if (!written.Props.empty() || !written.Children.empty() || moved || reclassed)
                    out.Children.push_back(std::move(written));
            }
            ++position;
        }
    }

    std::string ParentName(const Placed& placed) const {
        return placed.Parent == &ancestor_ ? std::string("the form") : placed.Parent->Name;
    }

    // Objects of the ancestor that the converted form no longer has.
    void NoteLost(const FormBlock& converted) {
        // Every object below the converted root was looked up by its name.
        for (const FormBlock* block : order_)
            if (!byName_.find(block->Name)->second.Kept && !SameTextCI(converted.Name, block->Name))
                unexpressed_.push_back({block->Name, "object removed"});
    }

    const FormBlock& ancestor_;
    std::vector<Unexpressed>& unexpressed_;
    std::unordered_map<std::string_view, Placed, NameHashCI, NameSameCI> byName_;
    // The map has no order of its own; this list makes the removed objects come out in the
    // ancestor's order.
    std::vector<const FormBlock*> order_;
};

} // namespace

BlockView WriteDescendantView(const FormBlock& converted, const FormBlock& ancestor,
                              std::vector<Unexpressed>& unexpressed) {
    return Writer(ancestor, unexpressed).Root(converted);
}

FormBlock WriteDescendant(const FormBlock& converted, const FormBlock& ancestor,
                          std::vector<Unexpressed>& unexpressed) {
    // Copies the text out of the view, so the result no longer depends on converted.
    return Materialize(WriteDescendantView(converted, ancestor, unexpressed));
}

} // namespace zv
