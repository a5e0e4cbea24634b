// The detail-link and group passes find nodes through indexes; here they are
// checked against plain whole-tree walks on random forms full of repeated
// names, nested links and groups, and header bands in every position.
#include "base/errors.h"
#include "base/text.h"
#include "form/form_passes.h"
#include "form/pass_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zv {
namespace {

// Rewrites detail links and groups by plain searches over the whole tree, as a yardstick for the
// passes under test. A random form is converted twice through the same earlier passes, once with
// ConvertDetailLinks and ConvertGroups and once with the two walks here, and the resulting texts
// must agree. Links go before groups, and both come after the report and band passes, which settle
// FReportNode and where the bands sit. The strings a link fills outlive it, so a link lacking a
// line takes that value from an earlier one.
void WalkDetailLinks(ConversionContext& ctx) {
    std::string bandName, master, dataSet, printBefore;
    std::vector<TreeNode*> subDetails;
    std::vector<std::pair<std::string, std::string>> removed;
    for (TreeNode* n = ctx.Tree.NodeAt(1); n;) {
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
        TreeNode* band = ctx.Tree.NodeAt(1);
        // The first band in tree order with exactly this name wins. A rewritten band keeps its
        // Kind, so a second link with the same DetailBand finds it again and adds its own lines.
        while (band && !(band->Kind == ckBand && ObjectNameOf(band->Lines[0]) == bandName))
            band = band->Next();
        if (band) {
            ctx.FSubDetails.Add(bandName);
            StringList& lines = band->Lines;
            lines[0] = "object " + bandName + ": TZVSubDetail";
            VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
                if (p.Name == "BandType")
                    lines.Delete(i);
            });
            // Inserting at Count() - 1 puts a line in front of the last one, so the three come out
            // in the order Master, DataSet, PrintBefore.
            if (!master.empty())
                lines.Insert(lines.Count() - 1, "  Master = " + master);
            if (!dataSet.empty())
                lines.Insert(lines.Count() - 1, "  DataSet = " + dataSet);
            if (!printBefore.empty())
                lines.Insert(lines.Count() - 1, "  PrintBefore = " + printBefore);
            // A band reached by two links is listed once; mapping its Master line a second time
            // could translate the new name again.
            if (std::find(subDetails.begin(), subDetails.end(), band) == subDetails.end())
                subDetails.push_back(band);
        }
        // An empty second half marks a link that found no band. The link's name has to be read
        // before its node goes.
        removed.emplace_back(ObjectNameOf(n->Lines[0]), band ? bandName : "");
        TreeNode* next = n->NextAfterSubtree();
        ctx.Tree.Delete(n);
        n = next;
    }
    // A Master naming a removed link names the band it became, or goes.
    for (TreeNode* band : subDetails) {
        VisitBodyLines(band->Lines, [&](std::size_t i, const Property& p) {
            if (p.Name != "Master")
                return;
            // Searched from the back, so of two removed links with one name the later decides. If
            // link L became band B, "Master = l" turns into "Master = B"; if L found no band, the
            // line goes.
            for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
                if (it->first.empty() || !SameTextCI(it->first, p.Value))
                    continue;
                if (it->second.empty())
                    band->Lines.Delete(i);
                else
                    band->Lines[i] = "  Master = " + it->second;
                return;
            }
        });
    }
}

// The report a group lies in, or the first.
TreeNode* Holding(const TreeNode* group, TreeNode* first) {
    for (TreeNode* n = group->Parent(); n; n = n->Parent())
        if (n->Kind == ckReport)
            return n;
    return first;
}

void WalkGroups(ConversionContext& ctx) {
    TreeNode* report = ctx.FReportNode;
    std::string before, after, height;
    std::vector<TreeNode*> groups;
    for (TreeNode* g = ctx.Tree.NodeAt(1); g; g = g->Next()) {
        if (g->Kind != ckGroup)
            continue;
        before.clear(), after.clear(), height.clear();
        StringList& lines = g->Lines;
        // The group's own field, the upper line of two.
        std::string field;
        bool source = false;
        for (std::size_t i = 1; i + 1 < lines.Count(); ++i) {
            const Property p = SplitProperty(lines[i]);
            if (p.Name == "DataSource")
                source = true;
            if (p.Name == "DataField" && field.empty())
                field = p.Value.size() > 2 ? p.Value.substr(1, p.Value.size() - 2) : "";
        }
        const bool make = source && !field.empty();
        VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
            if (p.Name == "Level") {
                if (TreeNode* master = Holding(g, report))
                    lines[i] = "  Master = " + std::string(master->Text);
            } else if (p.Name == "HeaderBand") {
                for (TreeNode* m = ctx.Tree.NodeAt(1); m;) {
                    if (m->Text != p.Value || m->Kind == ckGroup || m == report ||
                        m->IsSelfOrAncestorOf(g)) {
                        m = m->Next();
                        continue;
                    }
                    while (m->FirstChild())
                        ctx.Tree.MoveAsLastChild(m->FirstChild(), g);
                    VisitBodyLines(m->Lines, [&](std::size_t, const Property& q) {
                        if (q.Name == "BeforePrint")
                            before = q.Value;
                        else if (q.Name == "AfterPrint")
                            after = q.Value;
                        else if (q.Name == "Height")
                            height = q.Value;
                    });
                    ctx.FDroppedBands.Add(m->Text);
                    TreeNode* next = m->Next();
                    ctx.Tree.Delete(m);
                    m = next;
                }
                lines.Delete(i);
            } else if (p.Name == "OnNeedData" || p.Name == "Left" || p.Name == "Top" ||
                       p.Name == "DataField" || (p.Name == "DataSource" && !make)) {
                lines.Delete(i);
            } else if (p.Name == "DataSource") {
                std::string ds = ctx.FDataSources.Values(p.Value);
                lines[i] = "  Expression = '" + (ds.empty() ? field : ds + "." + field) + "'";
            }
        });
        groups.push_back(g);
        if (!before.empty())
            lines.Insert(1, "  BeforePrint = " + before);
        if (!after.empty())
            lines.Insert(1, "  AfterPrint = " + after);
        if (!height.empty())
            lines.Insert(1, "  Height = " + height);
    }
    if (report)
        for (TreeNode* g : groups)
            ctx.Tree.MoveAsLastChild(g, Holding(g, report));
}

std::string RandomForm(std::mt19937& rng) {
    const char* classes[] = {"TZVBand",  "TZVBand",  "TZVGroup",    "TZVDetailLink", "TPanel",
                             "TZVLabel", "TZorvane", "TDataSource", "TZVChildBand"};
    const char* names[] = {"A", "B", "C", "D", ""};
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::string form = "object F: TForm\n";
    int depth = 1;
    int count = 5 + pick(30);
    for (int i = 0; i < count; ++i) {
        std::string pad(2 * depth, ' ');
        form += pad + "object " + names[pick(5)] + ": " + classes[pick(9)] + "\n";
        int props = pick(5);
        for (int j = 0; j < props; ++j) {
            const char* keys[] = {"HeaderBand",  "DetailBand", "Height", "Master",
                                  "DataSource",  "DataField",  "Level",  "BandType",
                                  "PrintBefore", "AfterPrint", "Left"};
            std::string key = keys[pick(11)];
            std::string value = key == "DataField" ? "'f'" : names[pick(5)];
            form += pad + "  " + key + " = " + value + "\n";
        }
        int move = pick(3);
        if (move == 0)
            ++depth;
        else if (move == 1 && depth > 1)
            --depth;
    }
    return form;
}

// The two name lists are part of the result, so a pass that gets the tree right but records other
// bands still differs. An Error's message stands in for the result, so both ways must fail alike.
std::string Convert(const std::string& form, bool plainWalks, ConversionContext& ctx) {
    test::LoadTree(ctx, form);
    BuildDataSourceMap(ctx);
    ConvertReports(ctx);
    MoveBandsToReport(ctx);
    ConvertBands(ctx);
    try {
        if (plainWalks) {
            WalkDetailLinks(ctx);
            WalkGroups(ctx);
        } else {
            ConvertDetailLinks(ctx);
            ConvertGroups(ctx);
        }
    } catch (const Error& e) {
        // A form of detail links alone leaves no node 1 for the group walk.
        return e.what();
    }
    test::RecordingWindow win;
    WriteTree(ctx, win);
    return ctx.FConvert.DfmOut.Text() + "--\n" + ctx.FSubDetails.Text() + "--\n" +
           ctx.FDroppedBands.Text();
}

TEST(LinkPassWalks, IndexesFindWhatWholeTreeWalksFind) {
    // The fixed seed repeats the same forms on the next run, and a mismatch prints the form that
    // caused it.
    std::mt19937 rng(20240611);
    for (int i = 0; i < 3000; ++i) {
        std::string form = RandomForm(rng);
        ConversionContext indexed, walked;
        ASSERT_EQ(Convert(form, false, indexed), Convert(form, true, walked)) << form;
    }
}

} // namespace
} // namespace zv
