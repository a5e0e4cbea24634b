// A descendant applied to its ancestor, where objects are found by name.
#include "base/errors.h"
#include "inherit/form_blocks.h"
#include "inherit/merge.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

FormBlock Parse(const std::string& text) {
    StringList lines;
    lines.LoadFromText(text);
    return ParseFormBlocks(lines);
}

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

struct MergeCase {
    const char* name;
    const char* descendant;
    const char* merged;
};

class Merges : public testing::TestWithParam<MergeCase> {};

TEST_P(Merges, GiveTheFormTheDescendantDescribes) {
    const MergeCase& c = GetParam();
    StringList expected;
    expected.LoadFromText(c.merged);
    EXPECT_EQ(WriteFormBlocks(MergeDescendant(Parse(Ancestor), Parse(c.descendant))).Text(),
              expected.Text());
}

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

} // namespace
} // namespace zv
