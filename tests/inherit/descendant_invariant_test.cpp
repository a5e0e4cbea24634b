// Generated ancestor and descendant pairs: the written descendant loads back
// to the form it was written from, before and after conversion.
#include "base/text.h"
#include "inherit/descendant_run.h"
#include "inherit/descendant_writer.h"
#include "inherit/merge.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zv {
namespace {

class Generator {
  public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // Gives 0 to n - 1. The count n must be at least 1, since the distribution needs a range that
    // is not empty.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // A property value of one of the shapes form text has. The band pass
    // takes the continuation lines of a band's values for properties of
    // their own, so bands and reports get one-line values.
    FormProperty Value(const std::string& name, bool oneLine = false) {
        const std::string n = std::to_string(Pick(1000));
        FormProperty prop;
        prop.Name = name;
        switch (oneLine ? Pick(2) : Pick(5)) {
        case 0:
            prop.Lines = {name + " = " + n};
            break;
        case 1:
            prop.Lines = {name + " = 'text " + n + "'"};
            break;
        case 2:
            prop.Lines = {name + " = 'long ' +", "'text " + n + "'"};
            break;
        case 3:
            prop.Lines = {name + " = (", "'a'", "'" + n + "')"};
            break;
        default: {
            // Whole bytes only: an odd digit does not read.
            const std::string digits = n.size() % 2 ? "0" + n : n;
            prop.Lines = {name + " = {", "0A0B", digits + "}"};
            break;
        }
        }
        return prop;
    }

    static bool OneLine(const FormBlock& block) {
        return block.Class == "TZVBand" || block.Class == "TZorvane";
    }

    void AddProperties(FormBlock& block, int count) {
        static const char* const names[] = {"Left",  "Top",  "Tag",   "Caption", "Hint",
                                            "Items", "Data", "Width", "Height",  "Color"};
        for (int i = 0; i < count; ++i) {
            // The bound must match the length of names. A name drawn twice is skipped, as a block
            // holds a property once, so count is an upper limit. OneLine reads the class, which
            // therefore has to be set before this is called.
            const std::string name = names[Pick(10)];
            if (!block.FindProperty(name))
                block.Props.push_back(Value(name, OneLine(block)));
        }
    }

    FormBlock Object(const std::string& prefix, int depth) {
        static const char* const classes[] = {"TPanel",   "TEdit",    "TGroupBox",
                                              "TZVLabel", "TZVShape", "TZVDBCalc"};
        FormBlock block;
        block.Keyword = "object";
        block.Name = prefix + std::to_string(++counter_);
        block.Class = classes[Pick(6)];
        AddProperties(block, Pick(4));
        // Calls start at depth 1 for objects of the ancestor and at 2 for new ones, and blocks at
        // depth 3 get no children, which bounds the recursion.
        if (depth < 3 && block.Class != "TEdit")
            for (int i = Pick(3); i > 0; --i)
                block.Children.push_back(Object(prefix, depth + 1));
        return block;
    }

    FormBlock Ancestor() {
        FormBlock root;
        root.Keyword = "object";
        root.Name = "Base";
        root.Class = "TBase";
        AddProperties(root, 1 + Pick(3));
        for (int i = 1 + Pick(4); i > 0; --i)
            root.Children.push_back(Object("Obj", 1));
        if (Chance(50)) {
            FormBlock report;
            report.Keyword = "object";
            report.Name = "Rep";
            report.Class = "TZorvane";
            for (int i = Pick(3); i > 0; --i) {
                FormBlock band;
                band.Keyword = "object";
                band.Name = "Band" + std::to_string(++counter_);
                band.Class = "TZVBand";
                band.Props.push_back({"Height", {"Height = " + std::to_string(Pick(50))}, 0});
                report.Children.push_back(band);
            }
            root.Children.push_back(report);
        }
        return root;
    }

    // The ancestor with changed and added properties and new objects, as a
    // descendant can state them.
    FormBlock Descendant(const FormBlock& ancestor) {
        // What is returned is the complete form the descendant should load as, not the
        // descendant's own text; WriteDescendant works that out by comparing it with the ancestor.
        FormBlock merged = ancestor;
        merged.Name = "Desc";
        merged.Class = "TDesc";
        std::vector<FormBlock*> blocks;
        Collect(merged, blocks);
        for (FormBlock* block : blocks) {
            if (!Chance(40))
                continue;
            // Either an existing property keeps its name and gets a new value, or one more
            // property is added. Neither removes anything, because a descendant has no way to
            // state that.
            if (!block->Props.empty() && Chance(50)) {
                FormProperty& prop = block->Props[Pick(static_cast<int>(block->Props.size()))];
                prop.Lines = Value(prop.Name, OneLine(*block)).Lines;
            } else {
                AddProperties(*block, 1);
            }
        }
        for (int i = Pick(4); i > 0; --i) {
            FormBlock* parent = blocks[Pick(static_cast<int>(blocks.size()))];
            auto at = parent->Children.begin();
            std::advance(at, Pick(static_cast<int>(parent->Children.size()) + 1));
            parent->Children.insert(at, Object("New", 2));
        }
        return merged;
    }

  private:
    static void Collect(FormBlock& block, std::vector<FormBlock*>& out) {
        out.push_back(&block);
        for (FormBlock& child : block.Children)
            Collect(child, out);
    }

    std::mt19937 rng_;
    // Shared by all objects and bands of one generator, so an object new in the descendant cannot
    // get the number of one in the ancestor.
    int counter_ = 0;
};

// Names of inherited objects in another letter case, as a descendant may
// write them.
void ShuffleCase(FormBlock& block, Generator& gen) {
    // Only blocks opened with "inherited" are changed, as their names refer to objects of the
    // ancestor. The merge must still match them, so BAND3 has to find Band3.
    if (block.IsInherited() && gen.Chance(30))
        block.Name = UpperAZ(block.Name);
    for (FormBlock& child : block.Children)
        ShuffleCase(child, gen);
}

TEST(DescendantInvariant, HoldsOnGeneratedPairs) {
    int converted = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generator gen(seed);
        const FormBlock ancestor = gen.Ancestor();
        const FormBlock expected = gen.Descendant(ancestor);

        std::vector<Unexpressed> unexpressed;
        FormBlock descendant = WriteDescendant(expected, ancestor, unexpressed);
        // The generator changes values and adds properties and objects but never removes or moves
        // any, so a descendant can state all of it.
        ASSERT_TRUE(unexpressed.empty());
        ShuffleCase(descendant, gen);
        const StringList text = WriteFormBlocks(descendant);
        ASSERT_EQ(WriteFormBlocks(ParseFormBlocks(text)), text);
        ASSERT_EQ(FirstDifference(MergeDescendant(ancestor, ParseFormBlocks(text)), expected), "");

        // The same after the passes converted both forms.
        const FormBlock convertedAncestor = ConvertFormAlone(ancestor);
        // Merging comes before converting here, while the check below converts first and merges
        // afterwards; both ways must end in the same form.
        const FormBlock convertedMerged = ConvertFormAlone(MergeDescendant(ancestor, descendant));
        std::vector<Unexpressed> lost;
        const FormBlock written = WriteDescendant(convertedMerged, convertedAncestor, lost);
        // Conversion may remove or move inherited objects, which a descendant cannot state. Such a
        // pair cannot load back to the same form, so it is left out of the second check and of the
        // count.
        if (!lost.empty())
            continue;
        ++converted;
        EXPECT_EQ(FirstDifference(
                      MergeDescendant(convertedAncestor, ParseFormBlocks(WriteFormBlocks(written))),
                      convertedMerged),
                  "");
    }
    // Most pairs are ones a descendant can state after conversion too;
    // otherwise the second half of the check would prove little.
    EXPECT_GT(converted, 150);
}

} // namespace
} // namespace zv
