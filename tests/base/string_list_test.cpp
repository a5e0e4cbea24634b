#include "base/string_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

namespace zv {
namespace {

std::vector<int> Numbers(const StringList& list) {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.Count(); ++i)
        out.push_back(list.Number(i));
    return out;
}

TEST(StringListNumbers, StayWithTheirLines) {
    StringList list;
    list.Add("a", 10);
    list.Add("b", 11);
    list.Add("c", 12);
    // The inserted line gets 0 and pushes b and c down, so Delete(3) removes c. Assigning list[0]
    // changes the text but keeps 10, which leaves 10, 0, 11, 0.
    list.Insert(1, "new");
    list.Delete(3);
    list[0] = "a2";
    list.Add("end");
    EXPECT_EQ(list.Strings(), (std::vector<std::string>{"a2", "new", "b", "end"}));
    EXPECT_EQ(Numbers(list), (std::vector<int>{10, 0, 11, 0}));

    StringList copy = list;
    EXPECT_EQ(Numbers(copy), Numbers(list));
    list.Clear();
    // Clear drops the numbers too: the new first line must not inherit the old 10.
    list.Add("x");
    EXPECT_EQ(Numbers(list), (std::vector<int>{0}));
}

TEST(StringListNumbers, DeletedInOneSweepKeepTheirLines) {
    StringList list;
    for (int i = 0; i < 5; ++i)
        list.Add(std::string(1, static_cast<char>('a' + i)), 20 + i);
    // The end of the range is exclusive, so indexes 1 to 3 are tested. Line e lies outside it but
    // still moves from index 4 to 2 and must bring its 24 along.
    list.DeleteIf(1, 4, [](std::string_view l) { return l == "b" || l == "d"; });
    EXPECT_EQ(list.Strings(), (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(Numbers(list), (std::vector<int>{20, 22, 24}));
}

// Every change keeps each line's number, whatever the list keeps them as
// (a run, a run with gaps, a number per line): checked against a plain
// vector over random changes, on lists of a few lines to some hundreds.
TEST(StringListNumbers, FollowTheirLinesThroughRandomChanges) {
    // The fixed seed makes each run repeat the same changes, so the round and step printed on a
    // failure are enough to find it again.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        StringList list;
        std::vector<std::string> lines;
        std::vector<int> numbers;
        const int first = 1 + static_cast<int>(random() % 50);
        // Every third round allows up to 199 lines, the others up to 69. A length of 0 is
        // possible, so the changes also meet empty lists.
        const int length = static_cast<int>(random() % (round % 3 == 0 ? 200 : 70));
        for (int i = 0; i < length; ++i) {
            list.Add("L" + std::to_string(i), first + i);
            lines.push_back("L" + std::to_string(i));
            numbers.push_back(first + i);
        }
        for (int step = 0; step < 40; ++step) {
            const std::size_t count = lines.size();
            const std::size_t at = count ? random() % count : 0;
            switch (random() % 7) {
            case 0:
            case 1:
                if (count) {
                    list.Delete(at);
                    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
                    numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(at));
                }
                break;
            case 2: {
                // The range spans 0 to 8 lines and may reach past the end of the list, which
                // DeleteIf has to accept.
                const std::size_t to = at + random() % 9;
                auto gone = [&](std::size_t i) { return i >= at && i < to && (i * 7 + step) % 3; };
                std::size_t i = 0;
                // The predicate sees only the text, so i counts its calls to recover the index.
                // This relies on DeleteIf asking once per line, in order from at.
                list.DeleteIf(at, to, [&](std::string_view) { return gone(i++ + at); });
                // The same deletion on the plain vectors: kept lines slide forward over the gaps,
                // then both vectors are cut to the number kept.
                std::size_t kept = 0;
                for (std::size_t j = 0; j < lines.size(); ++j)
                    if (!gone(j)) {
                        lines[kept] = lines[j];
                        numbers[kept++] = numbers[j];
                    }
                lines.resize(kept);
                numbers.resize(kept);
                break;
            }
            case 3:
                list.Insert(at, "new");
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), "new");
                numbers.insert(numbers.begin() + static_cast<std::ptrdiff_t>(at), 0);
                break;
            case 4: {
                // Numbered on from the last numbered line when it is last.
                const bool onFromLast = step % 2 && !numbers.empty() && numbers.back() != 0;
                // With a last number of 57, step 3 adds 58 and carries the run on, while step 4
                // adds 904 and leaves a gap.
                const int number = onFromLast ? numbers.back() + 1 : 900 + step;
                list.Add("more", number);
                lines.push_back("more");
                numbers.push_back(number);
                break;
            }
            case 5:
                list.Add("end");
                lines.push_back("end");
                numbers.push_back(0);
                break;
            default:
                if (count) {
                    list[at] = "changed";
                    lines[at] = "changed";
                }
            }
            // Compared after every change and stopped at the first difference, since later steps
            // build on this state.
            ASSERT_EQ(list.Strings(), lines) << round << " " << step;
            ASSERT_EQ(Numbers(list), numbers) << round << " " << step;
        }
        const StringList copy = list;
        ASSERT_EQ(Numbers(copy), numbers);
    }
}

// Lines share the bytes they came from; a change to one list, or to a copy,
// never shows in another.
TEST(StringListBlocks, CopiesAndSharedLinesChangeApart) {
    StringList source;
    source.LoadFromText(std::string("  object A: T\r\n    Left = 1\r\n  end\r\n"));
    StringList node;
    // The blocks are shared before any line is added, because AddShared takes lines that lie in
    // them. They must stay readable after source.Clear() below.
    node.ShareBlocks(source.Blocks());
    for (std::size_t i = 0; i < source.Count(); ++i)
        node.AddShared(source[i], static_cast<int>(i) + 1);
    node[0] = "object A: T"; // trimmed: still the source's bytes
    node[1] = "  Top = 2";
    // Compares addresses, not text: the assigned string matches the old line without its two
    // leading blanks, so the line now starts 2 bytes further on in the same block.
    EXPECT_EQ(node[0].View().data(), source[0].View().data() + 2);

    StringList copy = node;
    copy[1] = "  Width = 3";
    node.Add("end");
    copy.Add("last");
    source.Clear();
    EXPECT_EQ(node.Strings(),
              (std::vector<std::string>{"object A: T", "  Top = 2", "  end", "end"}));
    EXPECT_EQ(copy.Strings(),
              (std::vector<std::string>{"object A: T", "  Width = 3", "  end", "last"}));
    EXPECT_EQ(Numbers(copy), (std::vector<int>{1, 2, 3, 0}));

    StringList moved = std::move(copy);
    // The moved list must still take new text of its own, here 5000 bytes, while the list it came
    // from is empty.
    moved[3] = std::string(5000, 'x');
    EXPECT_EQ(moved[3].View().size(), 5000u);
    EXPECT_TRUE(copy.Empty());
}

// A text splits at CR, LF and CR LF wherever the breaks fall against the
// words the split reads, bytes that differ from a break by one bit (LF, CR,
// high bytes) are no breaks, and a character 0 ends the text: checked
// against a byte at a time on random texts.
TEST(StringListBlocks, LoadedTextSplitsAsReadAByteAtATime) {
    auto byByte = [](std::string_view text) {
        text = text.substr(0, text.find('\0'));
        std::vector<std::string> lines;
        std::size_t start = 0, i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c != '\r' && c != '\n') {
                ++i;
                continue;
            }
            lines.emplace_back(text.substr(start, i - start));
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            start = i;
        }
        if (start < text.size())
            lines.emplace_back(text.substr(start));
        return lines;
    };
    const char alphabet[] = {'a', ' ', '\r', '\n', '\x0B', '\x0C', '\x8A', '\x8D', '\x0E', '\0'};
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 70, 'x');
        for (char& c : text)
            if (random() % 3 == 0)
                c = alphabet[random() % (round % 4 == 0 ? 10 : 9)];
        StringList list;
        list.LoadFromText(std::string(text));
        ASSERT_EQ(list.Strings(), byByte(text)) << round;
    }
}

// Lines of 65,535 bytes and more do not fit a line's length bits and are
// kept aside; they read back whole through every change.
TEST(StringListBlocks, VeryLongLinesReadBackWhole) {
    const std::string longest(70000, 'y');
    const std::string justFits(65534, 'a');
    const std::string justNot(65535, 'b');
    const std::string text = "first\r\n" + longest + "\r\n" + justFits + "\r\n" + justNot + "\r\n";
    StringList list;
    list.LoadFromText(std::string(text));
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list[1].View(), longest);
    EXPECT_EQ(list[2].View(), justFits);
    EXPECT_EQ(list[3].View(), justNot);
    std::string scratch;
    EXPECT_EQ(list.TextView(scratch), text);

    list.Insert(1, std::string(100000, 'z'));
    list.Delete(0);
    // After the insertion and deletion the lines are z, longest, justFits and justNot. These two
    // assignments put a long line where a fitting one was, and a short one where a long one was.
    list[2] = std::string(80000, 'w');
    list[3] = "short";
    StringList copy = list;
    list.Clear();
    EXPECT_EQ(copy.Strings(), (std::vector<std::string>{std::string(100000, 'z'), longest,
                                                        std::string(80000, 'w'), "short"}));
    // The 5 is the length of "short", and the 8 is a CR LF for each of the four lines.
    EXPECT_EQ(copy.Text().size(), 100000u + 70000u + 80000u + 5u + 8u);
    StringList same;
    same.Assign(copy.Strings());
    EXPECT_TRUE(same == copy);
    // Both strings consist of the same letter and differ only in length, 69999 against 70000, so
    // the comparison must use the full length of a long line.
    same[1] = longest.substr(1);
    EXPECT_FALSE(same == copy);
}

// Text made by Text() reads back as the same lines, without a copy.
TEST(StringListBlocks, CrLfTextReadsBackAsItsLines) {
    // Only the pair CR LF ends a line here; a lone CR or LF and a NUL stay inside it, and a last
    // line without a break still counts.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\nb\rc\r\nd", {"a\nb\rc", "d"}},
        {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
    };
    for (const Case& c : cases) {
        StringList list;
        list.LoadFromCrLfText(std::string(c.text));
        EXPECT_EQ(list.Strings(), c.lines) << c.text;
        // The first case has no lines, so this also asks for a number past the end, which must be
        // 0.
        EXPECT_EQ(list.Number(0), 0);
    }
    StringList list;
    list.LoadFromCrLfText("unit A;\r\nend.\r\n");
    std::string scratch;
    EXPECT_EQ(list.TextView(scratch), "unit A;\r\nend.\r\n");
    // An untouched scratch string shows that the view came from the list's own bytes instead of
    // being put together anew.
    EXPECT_TRUE(scratch.empty());
}

TEST(StringListBlocks, ListsSharingAStoreChangeApartOnTwoThreads) {
    StringList source;
    source.LoadFromText(std::string("object A: T\r\n  Left = 1\r\nend\r\n"));
    const Hold store = MakeHeld<LineStore>(source.Blocks());
    StringList first;
    first.UseStore(store);
    for (std::size_t i = 0; i < source.Count(); ++i)
        first.AddShared(source[i], static_cast<int>(i) + 1);
    source.Clear();
    StringList second = first;

    auto change = [](StringList& list, const std::string& tag) {
        for (int i = 0; i < 2000; ++i) {
            list[1] = "  " + tag + " = " + std::to_string(i);
            list.Add(tag + std::to_string(i));
        }
    };
    std::thread other([&] { change(second, "Top"); });
    change(first, "Width");
    other.join();

    EXPECT_EQ(first[1].View(), "  Width = 1999");
    EXPECT_EQ(second[1].View(), "  Top = 1999");
    EXPECT_EQ(first[0].View(), "object A: T");
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(first[3 + static_cast<std::size_t>(i)].View(), "Width" + std::to_string(i));
        ASSERT_EQ(second[3 + static_cast<std::size_t>(i)].View(), "Top" + std::to_string(i));
    }
    EXPECT_EQ(Numbers(second)[1], 2);
}

// Lists whose room lies side by side in one arena: one that grows past its
// room takes room of its own and leaves its neighbour's lines alone, and
// copies and moves keep their lines after the arena is gone.
TEST(StringListBlocks, RoomFromAnArenaIsLeftWhenAListGrows) {
    StringList copy, moved, kept;
    {
        WordArena arena;
        StringList a, b;
        a.Reserve(2, arena);
        b.Reserve(2, arena);
        a.Add("a1", 1);
        a.Add("a2", 2);
        b.Add("b1");
        b.Add("b2");
        a.Add("a3", 3); // past its room
        a.Insert(0, "a0");
        EXPECT_EQ(b.Strings(), (std::vector<std::string>{"b1", "b2"}));
        EXPECT_EQ(a.Strings(), (std::vector<std::string>{"a0", "a1", "a2", "a3"}));
        EXPECT_EQ(Numbers(a), (std::vector<int>{0, 1, 2, 3}));
        copy = b;
        copy[0] = "c1";
        EXPECT_EQ(b[0], "b1");
        // Larger than the arena's pieces, and a list that has lines already
        // takes no room from it.
        StringList large;
        large.Reserve(100000, arena);
        for (int i = 0; i < 100000; ++i)
            large.Add("x");
        large.Add("y");
        EXPECT_EQ(large.Count(), 100001u);
        EXPECT_EQ(large[99999], "x");
        a.Reserve(50, arena);
        kept = std::move(a);
        moved = std::move(b);
        moved.Add("b3"); // grows out of the arena before it goes
    }
    EXPECT_EQ(copy.Strings(), (std::vector<std::string>{"c1", "b2"}));
    EXPECT_EQ(moved.Strings(), (std::vector<std::string>{"b1", "b2", "b3"}));
    kept.Add("a4");
    EXPECT_EQ(kept.Strings(), (std::vector<std::string>{"a0", "a1", "a2", "a3", "a4"}));
}

} // namespace
} // namespace zv
