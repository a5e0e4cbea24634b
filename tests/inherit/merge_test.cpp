// A descendant applied to its ancestor and written back, where objects and
// properties are found by name.
#include "base/errors.h"
#include "inherit/descendant_writer.h"
#include "inherit/form_blocks.h"
#include "inherit/merge.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

// Parses an ancestor and a descendant from text, merges them and compares the result with the form
// expected. The other direction is tested too: WriteDescendant takes a converted form and its
// ancestor, gives back the changes alone, and puts what a descendant cannot express into a list.
// The last test joins both, merging the written descendant into the ancestor again and asking
// FirstDifference where the outcome departs from the converted form. Names are matched without
// regard to case throughout, and where a name occurs twice the first one found counts.
FormBlock Parse(const std::string& text) {
    StringList lines;
    lines.LoadFromText(text);
    return ParseFormBlocks(lines);
}

// Shared by the merge tests and parsed afresh for each merge. Lbl sits inside Panel1, so a
// descendant that names it directly under the form can reach it only by a search through all
// levels.
const char* const Ancestor = "object Base: TBase\n"
                             "  Caption = 'base'\n"
                             "  object Panel1: TPanel\n"
                             "    object Lbl: TLabel\n"
                             "      Caption = 'old'\n"
                             "    end\n"
                             "  end\n"
                             "  object Edit1: TEdit\n"
                             "  end\n"
                             "end\n";

// A descendant of the ancestor above and the whole form that merging the two must give.
struct MergeCase {
    const char* name;
    const char* descendant;
    const char* merged;
};

class Merges : public testing::TestWithParam<MergeCase> {};

// The merged root takes its name and class from the descendant but keeps the ancestor's keyword:
// "object Child: TChild". Merged objects keep their keyword in the same way, so an "inherited" in
// the descendant comes out as "object".
TEST_P(Merges, GiveTheFormTheDescendantDescribes) {
    const MergeCase& c = GetParam();
    // The expected text takes the same way through a StringList as the written one, so that both
    // have the same line ends when compared.
    StringList expected;
    expected.LoadFromText(c.merged);
    EXPECT_EQ(WriteFormBlocks(MergeDescendant(Parse(Ancestor), Parse(c.descendant))).Text(),
              expected.Text());
}

// In the first case LBL is found inside Panel1, its Caption is replaced in place and Tag is added
// behind it, while the name keeps the ancestor's spelling. In the second, Box goes in at position
// 0, ahead of Panel1, so the later "inherited Lbl" reaches the label in Box and Panel1's keeps
// 'old'. The index [0] only places the object and is not written into the merged form.
INSTANTIATE_TEST_SUITE_P(ByName, Merges,
                         testing::Values(MergeCase{"DeepObjectInAnyCase",
                                                   "inherited Child: TChild\n"
                                                   "  inherited LBL: TLabel\n"
                                                   "    Caption = 'new'\n"
                                                   "    Tag = 1\n"
                                                   "  end\n"
                                                   "end\n",
                                                   "object Child: TChild\n"
                                                   "  Caption = 'base'\n"
                                                   "  object Panel1: TPanel\n"
                                                   "    object Lbl: TLabel\n"
                                                   "      Caption = 'new'\n"
                                                   "      Tag = 1\n"
                                                   "    end\n"
                                                   "  end\n"
                                                   "  object Edit1: TEdit\n"
                                                   "  end\n"
                                                   "end\n"},
                                         // A new object that stands before the ancestor's of the
                                         // same name is the one found from then on.
                                         MergeCase{"NewObjectOfAnAncestorName",
                                                   "inherited Child: TChild\n"
                                                   "  object Box: TPanel [0]\n"
                                                   "    object Lbl: TLabel\n"
                                                   "    end\n"
                                                   "  end\n"
                                                   "  inherited Lbl: TLabel\n"
                                                   "    Caption = 'which'\n"
                                                   "  end\n"
                                                   "  inherited Box: TPanel\n"
                                                   "    Tag = 2\n"
                                                   "  end\n"
                                                   "end\n",
                                                   "object Child: TChild\n"
                                                   "  Caption = 'base'\n"
                                                   "  object Box: TPanel\n"
                                                   "    Tag = 2\n"
                                                   "    object Lbl: TLabel\n"
                                                   "      Caption = 'which'\n"
                                                   "    end\n"
                                                   "  end\n"
                                                   "  object Panel1: TPanel\n"
                                                   "    object Lbl: TLabel\n"
                                                   "      Caption = 'old'\n"
                                                   "    end\n"
                                                   "  end\n"
                                                   "  object Edit1: TEdit\n"
                                                   "  end\n"
                                                   "end\n"}),
                         [](const testing::TestParamInfo<MergeCase>& info) {
                             return std::string(info.param.name);
                         });

// An inherited object must exist below the root. The second descendant names the form itself, in
// another case, and that is refused just as a missing name is.
TEST(Merge, FailsOnAnObjectTheAncestorLacksOrOnTheFormItself) {
    for (const char* descendant : {"inherited Child: TChild\n"
                                   "  inherited Missing: TLabel\n"
                                   "  end\n"
                                   "end\n",
                                   "inherited Child: TChild\n"
                                   "  inherited child: TChild\n"
                                   "  end\n"
                                   "end\n"})
        EXPECT_THROW(MergeDescendant(Parse(Ancestor), Parse(descendant)), Error) << descendant;
}

// Enough properties to be looked up through an index, one name twice.
std::string ManyProperties(const std::string& header, const std::string& extra) {
    // Gives P0 to P9 with their own numbers as values, then a second P3 with 33, then the extra
    // lines. That makes eleven properties before the extra ones, with the two P3 at positions 3
    // and 10.
    std::string text = header + "\n";
    for (int i = 0; i < 10; ++i)
        text += "  P" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    return text + "  P3 = 33\n" + extra + "end\n";
}

TEST(Merge, PropertiesReplaceTheFirstOfTheirNameOrFollowInOrder) {
    // Changes two properties the ancestor has and adds two it lacks. New is stated twice, so the
    // second must find the one added a moment before.
    const FormBlock merged = MergeDescendant(Parse(ManyProperties("object Base: TBase", "")),
                                             Parse("inherited Child: TChild\n"
                                                   "  p3 = 3a\n"
                                                   "  New = 1\n"
                                                   "  P9 = 9a\n"
                                                   "  NEW = 2\n"
                                                   "  Other = 3\n"
                                                   "end\n"));
    // Eleven from the ancestor, plus New and Other. NEW = 2 replaces New and adds nothing.
    ASSERT_EQ(merged.Props.size(), 13u);
    // A replaced property takes the descendant's lines but keeps the name as the ancestor spelled
    // it.
    EXPECT_EQ(merged.Props[3].Name, "P3");
    EXPECT_EQ(merged.Props[3].Lines.front(), "p3 = 3a");
    EXPECT_EQ(merged.Props[9].Lines.front(), "P9 = 9a");
    // The second P3 is left alone, since p3 replaced the first.
    EXPECT_EQ(merged.Props[10].Lines.front(), "P3 = 33");
    // Here too the first spelling stays as the name, although the line now reads NEW = 2.
    EXPECT_EQ(merged.Props[11].Name, "New");
    EXPECT_EQ(merged.Props[11].Lines.front(), "NEW = 2");
    EXPECT_EQ(merged.Props[12].Name, "Other");
}

TEST(WrittenDescendant, HoldsTheChangedPropertiesAndTellsTheLostOnes) {
    // Gone exists in the ancestor alone, Added in the converted form alone. All else is equal
    // except P5, changed next.
    const FormBlock ancestor = Parse(ManyProperties("object Base: TBase", "  Gone = 1\n"));
    std::string converted = ManyProperties("object Child: TChild", "  Added = 1\n");
    // Replaces the six characters "P5 = 5", so both the value and the case of the name differ from
    // the ancestor. The name still has to match.
    converted.replace(converted.find("P5 = 5"), 6, "p5 = 55");
    std::vector<Unexpressed> lost;
    // The written form holds three of the converted form's twelve properties; those equal to the
    // ancestor's are left out.
    const FormBlock written = WriteDescendant(Parse(converted), ancestor, lost);
    // The second P3 is held against the ancestor's first.
    ASSERT_EQ(written.Props.size(), 3u);
    EXPECT_EQ(written.Props[0].Lines.front(), "p5 = 55");
    // The ancestor has this very line as well, but the comparison is with its first P3, whose
    // value is 3, so 33 counts as a change.
    EXPECT_EQ(written.Props[1].Lines.front(), "P3 = 33");
    EXPECT_EQ(written.Props[2].Name, "Added");
    ASSERT_EQ(lost.size(), 1u);
    // A descendant can set a property but has no way to remove an inherited one, so the loss is
    // reported instead of written.
    EXPECT_EQ(lost.front().What, "property Gone removed");
}

// Siblings the converted form has in another order are written as changes
// of each: loaded back they stand in the ancestor's order, which the check
// tells by the first object that differs.
TEST(WrittenDescendant, LoadedBackIsComparedWithTheConvertedForm) {
    const FormBlock ancestor = Parse("object Base: TBase\n"
                                     "  object A: TLabel\n  end\n"
                                     "  object B: TLabel\n  end\n"
                                     "end\n");
    // The same two labels as in the ancestor, in the opposite order and each with a new Tag.
    const FormBlock converted = Parse("object Child: TChild\n"
                                      "  object B: TLabel\n    Tag = 1\n  end\n"
                                      "  object A: TLabel\n    Tag = 2\n  end\n"
                                      "end\n");
    std::vector<Unexpressed> lost;
    const BlockView written = WriteDescendantView(converted, ancestor, lost);
    // The writer does not report the changed order. It shows only when the result is merged and
    // compared, as below.
    EXPECT_TRUE(lost.empty());
    // Merged, the labels stand as A, B, while the converted form has B, A. The first pair of
    // children already differs in its object line, and the path names the merged form's object.
    EXPECT_EQ(FirstDifference(MergeDescendant(ancestor, written), converted),
              "Child.A (object line)");
    // The view and the FormBlock made from it must merge to the same form, so the answer is the
    // same for both.
    EXPECT_EQ(FirstDifference(MergeDescendant(ancestor, Materialize(written)), converted),
              "Child.A (object line)");
    // A plain merge that leaves the order alone and changes only B's Tag, for the two comparisons
    // that follow.
    const FormBlock same = MergeDescendant(ancestor, Parse("inherited Child: TChild\n"
                                                           "  inherited B: TLabel\n"
                                                           "    Tag = 1\n"
                                                           "  end\n"
                                                           "end\n"));
    // Equal forms give an empty string.
    EXPECT_EQ(FirstDifference(ViewOf(same), same), "");
    // B's Tag differs too, but the root's own line is compared before its children and so is the
    // difference told.
    EXPECT_EQ(FirstDifference(ViewOf(same), ancestor), "Child (object line)");
}

} // namespace
} // namespace zv
