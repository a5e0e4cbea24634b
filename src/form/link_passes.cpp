// Detail-link and group passes.
//
// Both passes search the tree for nodes by name, once per detail link or
// header band. A whole-tree walk per search would make large forms
// quadratic, so each pass indexes the nodes by name once and keeps the index
// in step with its own changes to the tree.
#include "form/form_passes.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_findings.h"
#include "form/own_expression.h"
#include "form/preserve.h"
#include "form/written_names.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// Names are compared as views, which a size that differs ends at once.
using namespace std::string_view_literals;

namespace {

std::size_t HashOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

// Nodes by the hash of a name: one sorted array, so that indexing a large
// form costs one allocation. Callers compare the names themselves.
class NameIndex {
  public:
    // Nodes are added in pre-order; equal hashes keep that order.
    void Add(std::size_t hash, TreeNode* node) { entries_.push_back({hash, node}); }
    void Seal() {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
    }
    void Clear() { entries_.clear(); }

    // Calls visit(node) for each live node with this hash, in pre-order,
    // until it returns true; gives that node or none.
    template <class Visit> TreeNode* Find(std::size_t hash, Visit visit) const {
        auto [from, to] = Range(hash);
        for (auto it = from; it != to; ++it)
            if (it->node && visit(it->node))
                return it->node;
        return nullptr;
    }

    // Call before the node is deleted.
    void Remove(std::size_t hash, const TreeNode* node) {
        auto [from, to] = Range(hash);
        for (auto it = from; it != to; ++it)
            if (it->node == node)
                it->node = nullptr;
    }

  private:
    struct Entry {
        std::size_t hash;
        TreeNode* node;
    };
    std::pair<std::vector<Entry>::iterator, std::vector<Entry>::iterator>
    Range(std::size_t hash) const {
        auto& entries = const_cast<std::vector<Entry>&>(entries_);
        return std::equal_range(entries.begin(), entries.end(), Entry{hash, nullptr},
                                [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
    }
    std::vector<Entry> entries_;
};

// The bands by the name that their object line gives, in pre-order; only
// those whose name hashes to one of named (sorted), the names the detail
// links give as their bands, so that a large form's index stays small.
class BandIndex {
  public:
    explicit BandIndex(std::vector<std::size_t> named) : named_(std::move(named)) {
        // A bit per hash, most of them unset, spares most bands the search.
        seen_.resize(std::bit_ceil(4 * named_.size()));
        for (const std::size_t hash : named_)
            seen_[hash & (seen_.size() - 1)] = true;
    }
    void Add(TreeNode* band) {
        if (const std::size_t hash = HashOf(ObjectNameView(band->Lines[0]));
            seen_[hash & (seen_.size() - 1)] &&
            std::binary_search(named_.begin(), named_.end(), hash))
            index_.Add(hash, band);
    }
    void Seal() { index_.Seal(); }
    void Clear() { index_.Clear(); }

    // The first band in pre-order whose object line names it, or none.
    TreeNode* First(const std::string& name) const {
        return index_.Find(HashOf(name),
                           [&](TreeNode* band) { return ObjectNameView(band->Lines[0]) == name; });
    }

    // Call before the node and its subtree are deleted.
    void Forget(TreeNode* node) {
        TreeNode* end = node->NextAfterSubtree();
        for (TreeNode* n = node; n && n != end; n = n->Next())
            if (n->Kind == ckBand)
                index_.Remove(HashOf(ObjectNameView(n->Lines[0])), n);
    }

  private:
    std::vector<std::size_t> named_;
    std::vector<bool> seen_;
    NameIndex index_;
};

// Fills the index with every band of the tree from index 1 on.
void IndexBands(const ComponentTree& tree, BandIndex& index) {
    index.Clear();
    for (TreeNode* n = tree.NodeAt(1); n; n = n->Next())
        if (n->Kind == ckBand)
            index.Add(n);
    index.Seal();
}

bool SubtreeHolds(const TreeNode* top, const TreeNode* node) {
    return node && top->IsSelfOrAncestorOf(node);
}

// Files the removal of a detail link, with the band that takes its settings,
// and the settings it takes over from an earlier detail link.
void ReviewLinkRemoved(ConversionContext& ctx, const TreeNode* link, const ComponentId& id,
                       const std::string& bandName, const TreeNode* band,
                       std::initializer_list<HeldValue*> settings) {
    const int line = SourceLineOf(link->Lines, 0);
    if (!band) {
        // A link that names no band at all is not said to name an empty one.
        if (bandName.empty())
            AddFormFinding(ctx, Finding::Severity::Warning, id, line, msg::ReviewLinkNamesNoBand,
                           {id.Name, id.Class});
        else
            AddFormFinding(ctx, Finding::Severity::Warning, id, line, msg::ReviewLinkWithoutBand,
                           {id.Name, id.Class, bandName});
        return;
    }
    AddFormFinding(ctx, Finding::Severity::Note, id, line, msg::ReviewLinkMoved,
                   {id.Name, id.Class, bandName, std::to_string(SourceLineOf(band->Lines, 0))});
    for (HeldValue* held : settings)
        if (held)
            held->Reach(ctx, link, line, [&] {
                return FillMessage(msg::ReviewToSubDetail, {bandName, id.Name});
            });
}

// Inserts "Name = value" before the band's last line, or, with no value,
// notes that the band got none.
void InsertSetting(ConversionContext& ctx, const ComponentId& linkId, const TreeNode* link,
                   TreeNode* band, const char* name, const std::string& value) {
    if (!value.empty()) {
        band->Lines.Insert(band->Lines.Count() - 1, PropertyLine(name, value));
        NoteWritten(ctx, band, name);
        return;
    }
    AddFormFinding(ctx, Finding::Severity::Note, linkId, SourceLineOf(link->Lines, 0),
                   msg::ReviewSubDetailWithout,
                   {linkId.Name, linkId.Class, name, ObjectNameOf(band->Lines[0])});
}

// The bands once each, in the order first met.
std::vector<TreeNode*> OnceEach(const std::vector<TreeNode*>& bands) {
    std::vector<std::pair<TreeNode*, std::size_t>> sorted;
    sorted.reserve(bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i)
        sorted.emplace_back(bands[i], i);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return std::less<TreeNode*>{}(a.first, b.first) ||
               (a.first == b.first && a.second < b.second);
    });
    std::vector<bool> first(bands.size(), false);
    for (std::size_t k = 0; k < sorted.size(); ++k)
        first[sorted[k].second] = k == 0 || sorted[k - 1].first != sorted[k].first;
    std::vector<TreeNode*> once;
    for (std::size_t i = 0; i < bands.size(); ++i)
        if (first[i])
            once.push_back(bands[i]);
    return once;
}

// A sub-detail band whose master was a detail link (links chain through
// Master) would name a component that is gone: it names the band that link
// became instead, or loses its Master line when that link found no band.
// The removed links come with the band each made a sub-detail band (empty
// when it found none); of two links with one name the later one counts, as
// it was removed last.
void RelinkMasters(ConversionContext& ctx, const std::vector<TreeNode*>& subDetails,
                   ComponentNames& removed) {
    if (removed.Empty())
        return;
    removed.Seal();
    for (TreeNode* band : OnceEach(subDetails)) {
        StringList& lines = band->Lines;
        VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
            if (p.Name != "Master"sv)
                return;
            const std::optional<std::string_view> linkBand = removed.ValueOf(p.Value);
            if (!linkBand)
                return;
            const ComponentId id = IdOf(ctx, lines);
            const int line = SourceLineOf(lines, 0);
            if (linkBand->empty()) {
                AddFormFinding(ctx, Finding::Severity::Note, id, line, msg::ReviewMasterRemoved,
                               {id.Name, id.Class, p.Value});
                lines.Delete(i);
            } else {
                const std::string bandName(*linkBand);
                AddFormFinding(ctx, Finding::Severity::Note, id, line, msg::ReviewMasterRelinked,
                               {id.Name, id.Class, p.Value, bandName});
                lines[i] = PropertyLine("Master", bandName);
            }
        });
    }
}

} // namespace

void ConvertDetailLinks(ConversionContext& ctx) {
    ComponentTree& tree = ctx.Tree;
    // One walk finds the detail links that the pass visits: the pass only
    // deletes detail links, and the walk skips what lies inside them, so the
    // order of everything else stays as it is now. Every band a link looks
    // for is one that some link names, the pass changing no link before it
    // reads it, or the nameless one before any link names one; the bands so
    // named are indexed.
    std::vector<TreeNode*> links;
    std::vector<std::size_t> named{HashOf({})};
    TreeNode* insideUntil = nullptr;
    bool insideLink = false;
    for (TreeNode* n = tree.NodeAt(1); n; n = n->Next()) {
        if (insideLink && n == insideUntil)
            insideLink = false;
        if (n->Kind == ckDetailLink && !insideLink) {
            links.push_back(n);
            VisitBodyLines(n->Lines, [&](std::size_t, const Property& p) {
                if (p.Name == "DetailBand"sv)
                    named.push_back(HashOf(p.Value));
            });
            // Children of a detail link go with it; the walk skips them.
            insideLink = true;
            insideUntil = n->NextAfterSubtree();
        }
    }
    if (links.empty())
        return;
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    BandIndex bands(std::move(named));
    IndexBands(tree, bands);
    // Held for the whole pass: a detail link that lacks a property uses the
    // value that the previous one left.
    std::string bandName, master, dataSet, printBefore;
    std::vector<TreeNode*> subDetails;
    ComponentNames removedLinks;
    // Where each came from, for the review list.
    HeldValue bandFrom, masterFrom, dataSetFrom, printBeforeFrom;
    for (TreeNode* n : links) {
        const ComponentId id = IdOf(ctx, n->Lines);
        HeldLinkLines held;
        VisitBodyLines(n->Lines, [&](std::size_t i, const Property& p) {
            const int line = SourceLineOf(n->Lines, i);
            if (p.Name == "DataSource"sv) {
                dataSetFrom.Hold(ctx, n, line, p, true, &id);
                dataSet = ctx.FDataSources.Values(p.Value);
            } else if (p.Name == "DetailBand"sv) {
                bandFrom.Hold(ctx, n, line, p, true, &id);
                bandName = p.Value;
            } else if (p.Name == "Master"sv) {
                masterFrom.Hold(ctx, n, line, p, true, &id);
                master = p.Value;
            } else if (p.Name == "PrintBefore"sv) {
                printBeforeFrom.Hold(ctx, n, line, p, true, &id);
                printBefore = p.Value;
            } else if (!HoldLinkLine(ctx, held, id, p, line)) {
                ReviewDroppedHandler(ctx, id, line, p);
            }
        });
        TreeNode* band = bands.First(bandName);
        ReviewLinkRemoved(
            ctx, n, id, bandName, band,
            {&bandFrom, &masterFrom, dataSet.empty() ? nullptr : &dataSetFrom, &printBeforeFrom});
        if (band) {
            ctx.FSubDetails.Add(bandName);
            StringList& lines = band->Lines;
            lines[0] = "object " + bandName + ": TZVSubDetail";
            // The new object line gives the same name (a name found this way
            // holds no ":" and has at most 98 characters); should it not,
            // the index is made afresh.
            if (ObjectNameView(lines[0]) != bandName)
                IndexBands(tree, bands);
            VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
                if (p.Name == "BandType"sv)
                    lines.Delete(i);
            });
            // A line without a value would make the form unreadable.
            InsertSetting(ctx, id, n, band, "Master", master);
            if (!dataSet.empty()) {
                lines.Insert(lines.Count() - 1, "  DataSet = " + dataSet);
                NoteWritten(ctx, band, "DataSet");
            }
            InsertSetting(ctx, id, n, band, "PrintBefore", printBefore);
            subDetails.push_back(band);
        }
        PutLinkLines(ctx, held, id, band);
        if (!id.Name.empty())
            removedLinks.Add(id.Name, band ? std::string_view(bandName) : std::string_view());
        ctx.FCodeFacts.Add(CodeFacts::Kind::Link, n->Text,
                           band ? std::string_view(bandName) : std::string_view());
        bands.Forget(n);
        if (SubtreeHolds(n, ctx.FReportNode))
            ctx.FReportNode = nullptr;
        tree.Delete(n);
    }
    RelinkMasters(ctx, subDetails, removedLinks);
}

namespace {

// The hashes of the names the groups of the tree give as their header
// bands, sorted: nothing else is looked for by the group pass, which changes
// no such line before it looks for the band.
std::vector<std::size_t> HeaderBandHashes(const ComponentTree& tree) {
    std::vector<std::size_t> hashes;
    for (TreeNode* n = tree.Root(); n; n = n->Next())
        if (n->Kind == ckGroup)
            VisitBodyLines(n->Lines, [&](std::size_t, const Property& p) {
                if (p.Name == "HeaderBand"sv)
                    hashes.push_back(HashOf(p.Value));
            });
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    return hashes;
}

// The nodes by their text, for the header-band merges of ConvertGroups; only
// those a group may name, so that a large form's index stays small. Texts
// never change; the only nodes that the pass deletes are merged header
// bands, which it takes out of the index first.
class TextIndex {
  public:
    explicit TextIndex(const ComponentTree& tree) {
        const std::vector<std::size_t> named = HeaderBandHashes(tree);
        for (TreeNode* n = tree.Root(); n; n = n->Next())
            if (const std::size_t hash = HashOf(n->Text);
                std::binary_search(named.begin(), named.end(), hash))
                index_.Add(hash, n);
        index_.Seal();
    }

    // Calls visit(node) for each node whose text is text, in no particular
    // order, until it returns true.
    template <class Visit> void ForEach(const std::string& text, Visit visit) const {
        index_.Find(HashOf(text), [&](TreeNode* n) { return n->Text == text && visit(n); });
    }

    void Remove(const TreeNode* node) { index_.Remove(HashOf(node->Text), node); }

  private:
    NameIndex index_;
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
        const ComponentId id = IdOf(ctx, band->Lines);
        AddFormFinding(ctx, Finding::Severity::Note, id, SourceLineOf(band->Lines, 0),
                       msg::ReviewHeaderMerged,
                       {id.Name, id.Class, IdOf(ctx, group->Lines).Name,
                        std::to_string(SourceLineOf(group->Lines, 0))});
        while (TreeNode* child = band->FirstChild())
            ctx.Tree.MoveAsLastChild(child, group);
        VisitBodyLines(band->Lines, [&](std::size_t i, const Property& p) {
            if (p.Name == "BeforePrint"sv || p.Name == "AfterPrint"sv)
                NoteHeaderEventMoved(ctx, id, SourceLineOf(band->Lines, i), p, group);
            if (p.Name == "BeforePrint"sv)
                headerBeforePrint = p.Value;
            else if (p.Name == "AfterPrint"sv)
                headerAfterPrint = p.Value;
            else if (p.Name == "Height"sv)
                headerHeight = p.Value;
            else if (p.Name != "BandType"sv)
                // The group stands for the band type; nothing else goes on.
                ReviewDroppedLine(ctx, id, SourceLineOf(band->Lines, i), p);
        });
        ctx.FDroppedBands.Add(band->Text);
        ctx.FCodeFacts.Add(CodeFacts::Kind::HeaderBand, band->Text, group->Text);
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
        names->ForEach(name, [&](TreeNode* n) {
            if (n == ctx.Tree.Root() || Protected(n, group))
                return false;
            only = n;
            return ++count > 1;
        });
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

// The report a group lies in; one outside every report prints in the first.
TreeNode* ReportHolding(const TreeNode* group, TreeNode* first) {
    for (TreeNode* n = group->Parent(); n; n = n->Parent())
        if (n->Kind == ckReport)
            return n;
    return first;
}

} // namespace

void ConvertGroups(ConversionContext& ctx) {
    TreeNode* first = ctx.Tree.NodeAt(1);
    GroupPass pass{ctx, nullptr, {}, {}, {}};
    TreeNode* report = ctx.FReportNode;
    std::vector<TreeNode*> groups;
    for (TreeNode* g = first; g; g = g->Next()) {
        if (g->Kind != ckGroup)
            continue;
        pass.headerBeforePrint.clear();
        pass.headerAfterPrint.clear();
        pass.headerHeight.clear();
        StringList& lines = g->Lines;
        // Only the group's own field makes its expression.
        const OwnExpressionLines own = FindOwnExpressionLines(lines);
        const bool make = own.Make(false);
        VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
            if (p.Name == "Level"sv) {
                // Without a report there is nothing to name.
                if (const TreeNode* master = ReportHolding(g, report)) {
                    lines[i] = "  Master = " + std::string(master->Text);
                    NoteWritten(ctx, g, "Master");
                }
            } else if (p.Name == "HeaderBand"sv) {
                pass.MergeHeaderBand(p.Value, g);
                lines.Delete(i);
            } else if (p.Name == "OnNeedData"sv || SameTextCI(p.Name, "Left") ||
                       SameTextCI(p.Name, "Top")) {
                // Left and Top place the old component on the form, not a band.
                ReviewDroppedLine(ctx, IdOf(ctx, lines), SourceLineOf(lines, i), p);
                lines.Delete(i);
            } else if (p.Name == "DataSource"sv && make) {
                std::string field = own.FieldText();
                const std::string dataSet = ctx.FDataSources.Values(p.Value);
                if (!dataSet.empty())
                    field = dataSet + "." + field;
                ctx.FCodeFacts.Add(CodeFacts::Kind::GroupDataSet, g->Text, dataSet);
                lines[i] = "  Expression = '" + field + "'";
                NoteWritten(ctx, g, "Expression");
            } else if (p.Name == "DataField"sv || p.Name == "DataSource"sv) {
                // Code may still give the group its field.
                if (p.Name == "DataSource"sv)
                    ctx.FCodeFacts.Add(CodeFacts::Kind::GroupDataSet, g->Text,
                                       ctx.FDataSources.Values(p.Value));
                if (!make)
                    ReviewUnusedExpressionLine(ctx, IdOf(ctx, lines), SourceLineOf(lines, i), p,
                                               own);
                lines.Delete(i);
            }
        });
        groups.push_back(g);
        auto insert = [&](const char* name, const std::string& value) {
            if (value.empty())
                return;
            lines.Insert(1, PropertyLine(name, value));
            NoteWritten(ctx, g, name);
        };
        insert("BeforePrint", pass.headerBeforePrint);
        insert("AfterPrint", pass.headerAfterPrint);
        insert("Height", pass.headerHeight);
    }
    if (!report)
        return;
    for (TreeNode* g : groups)
        ctx.Tree.MoveAsLastChild(g, ReportHolding(g, report));
}

} // namespace zv
