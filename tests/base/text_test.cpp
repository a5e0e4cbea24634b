/*
 * Pins the exact results of the byte-level text helpers and of the line list that loads a text.
 * Positions, folding and trimming are checked on plain bytes, among them control codes and bytes
 * above 0x7F. The tests share no state: each compares with literal results, except that the
 * folding test takes UpperAZ as its reference.
 */
#include "base/string_list.h"
#include "base/text.h"

#include <gtest/gtest.h>

namespace zv {

TEST(Text, CopyClampsAndPosIsOneBased) {
    // Positions count from 1, so 2 and 3 take "bcd". A length past the end is cut to what is left,
    // and a start of 0 acts as 1.
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Copy("abcdef", 5, 99), "ef");
    EXPECT_EQ(Copy("abc", 4, 1), "");
    EXPECT_EQ(Copy("abc", 0, 2), "ab");
    EXPECT_EQ(Pos("cd", "abcdcd"), 3u);
    EXPECT_EQ(Pos("x", "abc"), 0u);
}

TEST(Text, TrimRemovesEveryControlCode) {
    EXPECT_EQ(Trim("\t\x01 a b \r\n"), "a b");
    EXPECT_EQ(TrimRight("  a \x1f"), "  a");
    EXPECT_EQ(UpperAZ("object \xe9z"), "OBJECT \xe9Z");
    // Indents of eight blanks and more, with other codes after them.
    EXPECT_EQ(TrimView("        x"), "x");
    // Split in two because a hex escape takes in every hex digit after it: joined, "\x01a" would
    // be the one byte 0x1A.
    EXPECT_EQ(TrimView("          \t\x01"
                       "a b\r\n"),
              "a b");
    EXPECT_EQ(TrimView(std::string(17, ' ')), "");
    // Where char is signed, 0x80 is negative, yet it must not count as a code below the blank.
    EXPECT_EQ(TrimView("        \x80"), "\x80");
}

// Only "a" to "z" fold: every pair of bytes, within a longer text too.
TEST(Text, SameTextFoldsOnlyAsciiLetters) {
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) {
            const char a = static_cast<char>(x), b = static_cast<char>(y);
            const bool same = UpperAZ(a) == UpperAZ(b);
            ASSERT_EQ(SameTextCI(std::string("Key") + a + "x", std::string("kEY") + b + "X"), same)
                << x << " " << y;
        }
    // Past an equal word, at a word's edge and beyond it, with the rest
    // written alike or in the other case.
    for (const char* other : {"LongPropertyNames", "lONGpROPERTYnAMES"})
        for (const std::size_t at : {0u, 7u, 8u, 9u, 16u})
            for (int x = 0; x < 256; ++x)
                for (int y = 0; y < 256; ++y) {
                    // 17 letters: in words of eight bytes, 7 ends the first, 8 starts the second
                    // and 16 is the single byte left over.
                    std::string a = "LongPropertyNames", b = other;
                    a[at] = static_cast<char>(x);
                    b[at] = static_cast<char>(y);
                    ASSERT_EQ(SameTextCI(a, b), UpperAZ(a) == UpperAZ(b))
                        << other << " " << at << " " << x << " " << y;
                }
    EXPECT_FALSE(SameTextCI("end", "ends"));
    EXPECT_TRUE(SameTextCI("", ""));
}

TEST(Text, ReplaceIsLeftToRightWithoutOverlapOrRescan) {
    EXPECT_EQ(ReplaceFirst("aXbXc", "X", "YY"), "aYYbXc");
    // Matches at 0 and 2 give "aa"; scanning the result again would shrink it to "a".
    EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "aa");
    EXPECT_EQ(ReplaceAllCI("OpenString openstring OPENSTRING", "OpenString", "String"),
              "String String String");
    EXPECT_EQ(ReplaceFirstCI("uses ZORVAN, zorvan;", "Zorvan", "Z3"), "uses Z3, zorvan;");
    // Only ASCII letters fold.
    EXPECT_EQ(ReplaceAllCI("\xc9t\xe9", "\xe9", "e"), "\xc9te");
    EXPECT_EQ(FindCI("a OpenSTRING", "openstring"), 2u);
    EXPECT_EQ(FindCI("\xc9t\xe9", "\xe9"), 2u);
    EXPECT_EQ(FindCI("aXbx", "x", 2), 3u);
    EXPECT_EQ(FindCI("ab", "abc"), std::string_view::npos);
    // The search starts at 2, past the match at 1, but the result still counts from the start of
    // the text.
    EXPECT_EQ(FindCI("xAbaB", "ab", 2), 3u);
    EXPECT_EQ(FindCI("ab", "", 1), 1u);
}

TEST(StringList, LoadSplitsAtAnyLineBreakAndStopsAtNul) {
    StringList l;
    l.LoadFromText("a\r\nb\rc\nd\n");
    EXPECT_EQ(l.Strings(), (std::vector<std::string>{"a", "b", "c", "d"}));
    l.LoadFromText("a\n\nb");
    EXPECT_EQ(l.Strings(), (std::vector<std::string>{"a", "", "b"}));
    // The length is passed because a bare literal would end at its character 0.
    l.LoadFromText(std::string("x\ny\0z\n", 6));
    EXPECT_EQ(l.Strings(), (std::vector<std::string>{"x", "y"}));
    l.LoadFromText("");
    EXPECT_TRUE(l.Empty());
    l.LoadFromText("a\nb");
    EXPECT_EQ(l.Text(), "a\r\nb\r\n");
}

TEST(StringList, ValuesFindsFirstNameWithoutRegardToCase) {
    StringList l;
    l.LoadFromText("noequals\nDataSource1=Table1=x\ndatasource1=Other\n");
    EXPECT_EQ(l.Values("DATASOURCE1"), "Table1=x");
    EXPECT_EQ(l.Values("missing"), "");
}

TEST(EndsWith, ComparesTheTailExactly) {
    EXPECT_TRUE(EndsWith("  L: TZVDetailLink;", "TZVDetailLink;"));
    EXPECT_TRUE(EndsWith("TZVDetailLink;", "TZVDetailLink;"));
    // The tail is one byte longer than the text here.
    EXPECT_FALSE(EndsWith("ZVDetailLink;", "TZVDetailLink;"));
    EXPECT_FALSE(EndsWith("  L: TZVDETAILLINK;", "TZVDetailLink;"));
    EXPECT_FALSE(EndsWith("  L: TZVDetailLink; ", "TZVDetailLink;"));
    EXPECT_TRUE(EndsWith("", ""));
}

} // namespace zv
