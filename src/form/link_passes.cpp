// Detail-link and group passes.
//
// Both passes search the tree for nodes by name, once per detail link or
// header band. A whole-tree walk per search would make large forms
// quadratic, so each pass indexes the nodes by name once and keeps the index
// in step with its own changes to the tree.
#include "form/form_passes.h"

#include "base/text.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zv {

namespace {

// The bands by the name that their object line gives, each name's bands in
// pre-order. ConvertDetailLinks moves no node, so the pre-order ranks taken
// when the index is built keep their order to the end of the pass.
class BandIndex {
  public:
    explicit BandIndex(const ComponentTree& tree) {
        std::size_t rank = 0;
        for (TreeNode* n = tree.Root(); n; n = n->Next(), ++rank) {
            if (n->Kind != ckBand)
                continue;
            ranks_.emplace(n, rank);
            byName_[ObjectNameOf(n->Lines[0])].push_back(n);
        }
    }

    // The first band in pre-order whose object line names it, or none.
    TreeNode* First(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() || it->second.empty() ? nullptr : it->second.front();
    }

    // Call after a band's object line changed from one giving oldName.
    void Renamed(TreeNode* band, const std::string& oldName) {
        std::string newName = ObjectNameOf(band->Lines[0]);
        if (newName == oldName)
            return;
        Remove(band, oldName);
        std::vector<TreeNode*>& list = byName_[newName];
        std::size_t rank = ranks_.at(band);
        auto at = std::lower_bound(list.begin(), list.end(), rank,
                                   [&](TreeNode* n, std::size_t r) { return ranks_.at(n) < r; });
        list.insert(at, band);
    }

    // Call before the node and its subtree are deleted.
    void Forget(TreeNode* node) {
        TreeNode* end = node->NextAfterSubtree();
        for (TreeNode* n = node; n && n != end; n = n->Next()) {
            if (n->Kind != ckBand)
                continue;
            Remove(n, ObjectNameOf(n->Lines[0]));
            ranks_.erase(n);
        }
    }

  private:
    void Remove(TreeNode* band, const std::string& name) {
        auto it = byName_.find(name);
        if (it == byName_.end())
            return;
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), band), list.end());
    }

    std::unordered_map<std::string, std::vector<TreeNode*>> byName_;
    std::unordered_map<const TreeNode*, std::size_t> ranks_;
};

bool SubtreeHolds(const TreeNode* top, const TreeNode* node) {
    return node && top->IsSelfOrAncestorOf(node);
}

} // namespace

void ConvertDetailLinks(ConversionContext& ctx) {
    ComponentTree& tree = ctx.Tree;
    // Held for the whole pass: a detail link that lacks a property uses the
    // value that the previous one left.
    std::string bandName, master, dataSet, printBefore;
    TreeNode* n = tree.NodeAt(1);
    std::unique_ptr<BandIndex> bands;
    while (n) {
        if (n->Kind != ckDetailLink) {
            n = n->Next();
            continue;
        }
        VisitBodyLines(n->Lines, [&](std::size_t, const Property& p) {
            if (p.Name == "DataSource")
                dataSet = ctx.FDataSources.Values(p.Value);
            else if (p.Name == "DetailBand")
                bandName = p.Value;
            else if (p.Name == "Master")
                master = p.Value;
            else if (p.Name == "PrintBefore")
                printBefore = p.Value;
        });
        if (!bands)
            bands = std::make_unique<BandIndex>(tree);
        if (TreeNode* band = bands->First(bandName)) {
            ctx.FSubDetails.Add(bandName);
            StringList& lines = band->Lines;
            std::string oldName = ObjectNameOf(lines[0]);
            lines[0] = "object " + bandName + ": TZVSubDetail";
            bands->Renamed(band, oldName);
            VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
                if (p.Name == "BandType")
                    lines.Delete(i);
            });
            lines.Insert(lines.Count() - 1, "  Master = " + master);
            if (!dataSet.empty())
                lines.Insert(lines.Count() - 1, "  DataSet = " + dataSet);
            lines.Insert(lines.Count() - 1, "  PrintBefore = " + printBefore);
        }
        // Children of a detail link go with it; the walk skips them.
        TreeNode* next = n->NextAfterSubtree();
        bands->Forget(n);
        if (SubtreeHolds(n, ctx.FReportNode))
            ctx.FReportNode = nullptr;
        tree.Delete(n);
        n = next;
    }
}

namespace {

// The nodes by their text, for the header-band merges of ConvertGroups.
// Texts never change; the only nodes that the pass deletes are merged header
// bands, which it takes out of the index first.
class TextIndex {
  public:
    explicit TextIndex(const ComponentTree& tree) {
        for (TreeNode* n = tree.Root(); n; n = n->Next())
            byText_[n->Text].push_back(n);
    }

    const std::vector<TreeNode*>& Nodes(const std::string& text) const {
        static const std::vector<TreeNode*> none;
        auto it = byText_.find(text);
        return it == byText_.end() ? none : it->second;
    }

    void Remove(TreeNode* node) {
        auto& list = byText_[node->Text];
        list.erase(std::remove(list.begin(), list.end(), node), list.end());
    }

  private:
    std::unordered_map<std::string, std::vector<TreeNode*>> byText_;
};

struct GroupPass {
    ConversionContext& ctx;
    // Built at the first header band; until then the pass deletes no node.
    std::unique_ptr<TextIndex> names;
    // Header settings of the group in hand.
    std::string headerBeforePrint, headerAfterPrint, headerHeight;

    // A node that must not be merged into group: merging the group itself or
    // one of its ancestors would never end, and the report and the groups
    // are still in use.
    bool Protected(const TreeNode* node, const TreeNode* group) const {
        return node->Kind == ckGroup || node == ctx.FReportNode || node->IsSelfOrAncestorOf(group);
    }

    // Moves the band's children to the group, takes its settings and deletes
    // it. Returns the node after it in pre-order.
    TreeNode* MergeOne(TreeNode* band, TreeNode* group) {
        while (TreeNode* child = band->FirstChild())
            ctx.Tree.MoveAsLastChild(child, group);
        VisitBodyLines(band->Lines, [&](std::size_t, const Property& p) {
            if (p.Name == "BeforePrint")
                headerBeforePrint = p.Value;
            else if (p.Name == "AfterPrint")
                headerAfterPrint = p.Value;
            else if (p.Name == "Height")
                headerHeight = p.Value;
        });
        ctx.FDroppedBands.Add(band->Text);
        TreeNode* next = band->Next();
        names->Remove(band);
        ctx.Tree.Delete(band);
        return next;
    }

    // Merges every node whose text is name into group, in the order of a
    // pre-order walk from index 1 over the changing tree.
    void MergeHeaderBand(const std::string& name, TreeNode* group) {
        if (!names)
            names = std::make_unique<TextIndex>(ctx.Tree);
        TreeNode* only = nullptr;
        std::size_t count = 0;
        for (TreeNode* n : names->Nodes(name)) {
            if (n == ctx.Tree.Root() || Protected(n, group))
                continue;
            only = n;
            if (++count > 1)
                break;
        }
        if (count == 0)
            return;
        // A single candidate is the only node that such a walk merges. Names
        // are unique in a form, so only nameless or odd forms take the walk.
        if (count == 1) {
            MergeOne(only, group);
            return;
        }
        for (TreeNode* n = ctx.Tree.NodeAt(1); n;)
            n = (n->Text == name && !Protected(n, group)) ? MergeOne(n, group) : n->Next();
    }
};

} // namespace

void ConvertGroups(ConversionContext& ctx) {
    TreeNode* first = ctx.Tree.NodeAt(1);
    GroupPass pass{ctx, nullptr, {}, {}, {}};
    TreeNode* report = ctx.FReportNode;
    // Held for the whole pass, not cleared between groups.
    std::string fieldText;
    std::vector<TreeNode*> groups;
    for (TreeNode* g = first; g; g = g->Next()) {
        if (g->Kind != ckGroup)
            continue;
        pass.headerBeforePrint.clear();
        pass.headerAfterPrint.clear();
        pass.headerHeight.clear();
        StringList& lines = g->Lines;
        VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
            if (p.Name == "Level") {
                // Without a report there is nothing to name.
                if (report)
                    lines[i] = "  Master = " + report->Text;
            } else if (p.Name == "HeaderBand") {
                pass.MergeHeaderBand(p.Value, g);
                lines.Delete(i);
            } else if (p.Name == "OnNeedData") {
                lines.Delete(i);
            } else if (p.Name == "DataField") {
                fieldText = Copy(p.Value, 2, static_cast<long long>(p.Value.size()) - 2);
                lines.Delete(i);
            } else if (p.Name == "DataSource") {
                std::string dataSet = ctx.FDataSources.Values(p.Value);
                if (!dataSet.empty())
                    fieldText = dataSet + "." + fieldText;
                lines[i] = "  Expression = '" + fieldText + "'";
            }
        });
        groups.push_back(g);
        if (!pass.headerBeforePrint.empty())
            lines.Insert(1, "  BeforePrint = " + pass.headerBeforePrint);
        if (!pass.headerAfterPrint.empty())
            lines.Insert(1, "  AfterPrint = " + pass.headerAfterPrint);
        if (!pass.headerHeight.empty())
            lines.Insert(1, "  Height = " + pass.headerHeight);
    }
    if (!report)
        return;
    for (TreeNode* g : groups)
        ctx.Tree.MoveAsLastChild(g, report);
}

} // namespace zv
