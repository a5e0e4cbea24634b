// The unit's tokens, read a window at a time over a unit far longer than
// the window, against the tokens of the whole text read at once.
#include "codecheck/unit_tokens.h"
#include "handlers/pascal_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

TEST(UnitTokens, AWindowOverALongUnitReadsAsTheWholeText) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "  A" + std::to_string(i) + ".B := 'it''s'; { open\r\n  still } (* x *) C" +
                std::to_string(i) + "(1); // done\r\n";
    StringList lines;
    lines.LoadFromText(text);
    const std::vector<PascalToken> whole = PascalTokens(text);
    ASSERT_GT(whole.size(), 30000u);

    UnitTokens t(lines);
    const CodeToken* held = nullptr;
    std::size_t heldAt = 0;
    std::size_t k = 0;
    for (; t.Has(k); ++k) {
        ASSERT_LT(k, whole.size());
        // Looking back and far ahead, as the code check does.
        t.Release(k > 40 ? k - 40 : 0);
        ASSERT_EQ(t[k].Text, whole[k].Text) << k;
        ASSERT_EQ(t[k].IsWord(), whole[k].IsWord()) << k;
        if (k >= 40) {
            ASSERT_EQ(t[k - 40].Text, whole[k - 40].Text) << k;
        }
        ASSERT_EQ(t[k + 2500].Text, k + 2500 < whole.size() ? whole[k + 2500].Text : "") << k;
        if (k % 1500 == 0) {
            held = &t[k];
            heldAt = k;
        }
        // A token handed out stays put while more are read, until released.
        if (heldAt + 40 >= k) {
            ASSERT_EQ(held->Text, whole[heldAt].Text) << k;
        }
    }
    EXPECT_EQ(k, whole.size());
    // Released tokens, and the one before the first, read as none.
    EXPECT_FALSE(t.Has(0));
    EXPECT_TRUE(t[0].Text.empty());
    EXPECT_FALSE(t.Has(static_cast<std::size_t>(-1)));
    // Lines and columns name where each token stands.
    UnitTokens again(lines);
    const StringList& read = lines;
    EXPECT_EQ(again[6].Text, "C0");
    EXPECT_EQ(again[6].Line, 1u);
    EXPECT_EQ(read[again[6].Line].substr(again[6].Column, 2), "C0");
}

TEST(UnitTokens, KeywordsAreToldLetterCaseAside) {
    const struct {
        const char* Word;
        Keyword Is;
    } cases[] = {
        {"uses", Keyword::Uses},
        {"IMPLEMENTATION", Keyword::Implementation},
        {"Initialization", Keyword::Initialization},
        {"finalizatioN", Keyword::Finalization},
        {"BeGiN", Keyword::Begin},
        {"end", Keyword::End},
        {"As", Keyword::As},
        {"DO", Keyword::Do},
        {"Property", Keyword::Property},
        {"constructor", Keyword::Constructor},
        {"ends", Keyword::None},
        {"en", Keyword::None},
        {"wit\xe8", Keyword::None},
        {"_with", Keyword::None},
        {"", Keyword::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeywordOf(c.Word), c.Is) << c.Word;
    // A sign or a word in a comment is no keyword.
    StringList lines;
    lines.LoadFromText("begin { end } 'do' Begin2 (");
    UnitTokens t(lines);
    EXPECT_TRUE(t[0].Is(Keyword::Begin));
    EXPECT_EQ(t[1].Text, "Begin2");
    EXPECT_TRUE(t[1].Is(Keyword::None));
    EXPECT_TRUE(t[2].Is('('));
    EXPECT_TRUE(t[2].Is(Keyword::None));
}

} // namespace
} // namespace zv
