// Form text cut into object blocks and written back.
#include "base/errors.h"
#include "form/form_file_text.h"
#include "form/form_stream.h"
#include "inherit/form_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// Feeds small form texts to the parser and compares the resulting tree, or the text written from
// it, with values spelled out by hand. Lines() turns a string into the StringList that
// ParseFormBlocks takes, so most tests run from text to FormBlock and, for the writer, back
// through WriteFormBlocks to text. One table covers how many lines a property's value takes in.
// The last test holds the quick look at a form's first line against a parse of the whole form, for
// text and binary bytes alike. The tests share no state, so they can run in any order.
StringList Lines(const std::string& text) {
    StringList lines;
    lines.LoadFromText(text);
    return lines;
}

// One property as it stands in a form, with the name that the generator at the end of the table
// gives to the test. GoogleTest needs these names to be unique and made of letters, digits and
// underscores.
struct ValueCase {
    const char* name;
    const char* text;
    // The lines of the one property, trimmed.
    std::vector<std::string> lines;
};

class PropertyValues : public testing::TestWithParam<ValueCase> {};

TEST_P(PropertyValues, TakeTheirContinuationLines) {
    const ValueCase& c = GetParam();
    // The property under test stands between the object line and a plain "Last = 1". A value that
    // takes in too much would swallow Last, and one that stops too early would leave extra
    // properties behind.
    const FormBlock root =
        ParseFormBlocks(Lines(std::string("object F: TF\n") + c.text + "\n  Last = 1\nend\n"));
    // An assertion that ends the test, because the lines below index both properties.
    ASSERT_EQ(root.Props.size(), 2u);
    EXPECT_EQ(root.Props[0].Lines, c.lines);
    // Lines are counted from 1: the object line is 1, so the property starts on 2 however many
    // lines it goes on for.
    EXPECT_EQ(root.Props[0].Line, 2);
    EXPECT_EQ(root.Props[1].Lines, std::vector<std::string>{"Last = 1"});
}

// A value goes on after a trailing + outside quotes, after an = with nothing behind it, or until
// its opening bracket is closed. Brackets and plus signs inside quotes do not count, so 'x)'
// leaves the list open and 'a +' ends at once. Inside < > an "end" belongs to an item and must not
// close the object. Text behind a closing bracket stays on that line, as in "1 2 3) 4 5".
INSTANTIATE_TEST_SUITE_P(
    Inherit, PropertyValues,
    testing::Values(
        ValueCase{"single", "  Caption = 'a'", {"Caption = 'a'"}},
        ValueCase{"joined_string",
                  "  Hint = 'one ' +\n    'two ' +\n    'three'",
                  {"Hint = 'one ' +", "'two ' +", "'three'"}},
        ValueCase{"plus_inside_quotes", "  Caption = 'a +'", {"Caption = 'a +'"}},
        ValueCase{"list",
                  "  Items.Strings = (\n    'x)'\n    'y (')",
                  {"Items.Strings = (", "'x)'", "'y (')"}},
        ValueCase{"collection_with_item_ends",
                  "  Params = <\n    item\n      Name = 'A'\n    end\n    item\n      "
                  "Values = (\n        1)\n    end>",
                  {"Params = <", "item", "Name = 'A'", "end", "item", "Values = (", "1)", "end>"}},
        ValueCase{"binary",
                  "  Picture.Data = {\n    0A0B0C\n    0D0E}",
                  {"Picture.Data = {", "0A0B0C", "0D0E}"}},
        // Past sixteen bytes, where lines are scanned a block at a time.
        ValueCase{"long_list_opens_late",
                  "  Lines.Strings = ('the first item, long enough to pass a block'\n"
                  "    'second')",
                  {"Lines.Strings = ('the first item, long enough to pass a block'", "'second')"}},
        ValueCase{"long_quotes_hold_brackets",
                  "  Hint = 'a hint that runs past sixteen bytes (open {' +\n    'x'",
                  {"Hint = 'a hint that runs past sixteen bytes (open {' +", "'x'"}},
        ValueCase{"long_binary_lines",
                  "  Picture.Data = {\n"
                  "    00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF\n"
                  "    00112233445566778899AABBCCDD}",
                  {"Picture.Data = {",
                   "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF",
                   "00112233445566778899AABBCCDD}"}},
        ValueCase{"long_value_closes_in_a_block",
                  "  Values = (\n    1 2 3) 4 5 6 7 8 9 10 11 12 13 14 15",
                  {"Values = (", "1 2 3) 4 5 6 7 8 9 10 11 12 13 14 15"}},
        ValueCase{"empty_value_then_string",
                  "  Title =\n    'on the next line'",
                  {"Title =", "'on the next line'"}}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// The first line holds nothing but a byte order mark, so the root has to be found past it.
// Keywords are mixed in case to show that INHERITED and END are read like their lower-case forms.
TEST(FormBlocks, ReadObjectLinesOfEveryKeyword) {
    const FormBlock root = ParseFormBlocks(Lines("\xEF\xBB\xBF"
                                                 "\n"
                                                 "INHERITED Main: TMain\n"
                                                 "  object New1: TPanel [2]\n"
                                                 "  end\n"
                                                 "  inline Frame1: TFrame1\n"
                                                 "    inherited Edit1: TEdit\n"
                                                 "    end\n"
                                                 "  end\n"
                                                 "  object TUnnamed\n"
                                                 "  END\n"
                                                 "end\n"));
    // The keyword is kept in lower case, whatever the text had.
    EXPECT_EQ(root.Keyword, "inherited");
    EXPECT_EQ(root.Name, "Main");
    EXPECT_EQ(root.Line, 2);
    ASSERT_EQ(root.Children.size(), 3u);
    auto child = root.Children.begin();
    EXPECT_EQ(child->Name, "New1");
    EXPECT_EQ(child->Class, "TPanel");
    // The number in brackets behind the class, here [2].
    EXPECT_EQ(child->Index, 2);
    ++child;
    // The frame has a child of its own, so its "end" must be matched to the right object for the
    // next sibling to come out at this level.
    EXPECT_TRUE(child->IsInline());
    EXPECT_EQ(child->Children.front().Name, "Edit1");
    EXPECT_TRUE(child->Children.front().IsInherited());
    ++child;
    // With no colon on the object line, the single word is the class and the name stays empty.
    EXPECT_EQ(child->Name, "");
    EXPECT_EQ(child->Class, "TUnnamed");
}

TEST(FormBlocks, WriteGivesTheTextBackInItsOwnLayout) {
    // The text already has the writer's layout: two spaces for each level, and two more for the
    // lines that continue a value. The parser trims property lines, so the indentation in the
    // result is made anew and not copied.
    const std::string text = "inherited Main: TMain\r\n"
                             "  Hint = 'a' +\r\n"
                             "    'b'\r\n"
                             "  object New1: TPanel [0]\r\n"
                             "    Items = (\r\n"
                             "      1\r\n"
                             "      2)\r\n"
                             "  end\r\n"
                             "  inherited Old: TEdit\r\n"
                             "  end\r\n"
                             "end\r\n";
    EXPECT_EQ(WriteFormBlocks(ParseFormBlocks(Lines(text))).Text(), text);
}

// A line holding a line break stays one line, and numbered lines keep their
// numbers, whichever way the text is made.
TEST(FormBlocks, WrittenLinesAreTheBlocksLines) {
    // Built by hand, because loading from text would split the value at its line break.
    FormBlock root;
    root.Keyword = "object";
    root.Name = "A";
    root.Class = "TA";
    // Name, then the trimmed lines, then the line number in the source.
    root.Props.push_back({"Hint", {"Hint = 'a\r\nb'"}, 2});
    for (const bool numbered : {false, true}) {
        // The callback gives each written line its number. Returning the length shows which text
        // it was handed.
        const StringList lines =
            numbered ? WriteFormBlocks(root, [](std::string_view line) { return int(line.size()); })
                     : WriteFormBlocks(root);
        // Object line, property and end. A break treated as a line end would make four.
        ASSERT_EQ(lines.Count(), 3u);
        EXPECT_EQ(lines[1], "  Hint = 'a\r\nb'");
        // The property line is 13 characters with its break, plus 2 of indentation, which gives
        // 15: the callback sees the line as written. Without a callback the number is 0.
        EXPECT_EQ(lines.Number(1), numbered ? 15 : 0);
    }
    // Lone breaks, one at a line's end and one at the next line's start.
    root.Props.front().Lines = {"Hint = 'a\r' +", "'\nb\n'"};
    // The first line ends in + after a lone carriage return, and the second begins with a quote
    // and a line feed. Neither break may split or join lines, so the count is four.
    const StringList lone = WriteFormBlocks(root);
    ASSERT_EQ(lone.Count(), 4u);
    EXPECT_EQ(lone[1], "  Hint = 'a\r' +");
    EXPECT_EQ(lone[2], "    '\nb\n'");
    root.Props.front().Lines = {"Hint = 'a'"};
    // Numbers only the closing line, to show that a number stays with its own line and does not
    // leak into the text.
    const StringList lines =
        WriteFormBlocks(root, [](std::string_view line) { return line == "end" ? 7 : 0; });
    EXPECT_EQ(lines.Text(), "object A: TA\r\n  Hint = 'a'\r\nend\r\n");
    EXPECT_EQ(lines.Number(0), 0);
    EXPECT_EQ(lines.Number(2), 7);
}

TEST(FormBlocks, UnbalancedTextFails) {
    // In turn: no text at all, a property outside any object, an outer object without its end, an
    // index that is no number, and an index too large for 32 bits.
    for (const char* text : {"", "  Left = 1\n", "object A: TA\n  object B: TB\n  end\n",
                             "object A: TA [x]\nend\n", "object A: TA [99999999999]\nend\n"}) {
        EXPECT_THROW(ParseFormBlocks(Lines(text)), Error) << text;
    }
}

TEST(FormBlocks, FindsObjectsByNameWithoutRegardToCase) {
    const FormBlock root = ParseFormBlocks(Lines("object A: TA\n"
                                                 "  object B: TB\n"
                                                 "    object Deep: TC\n"
                                                 "    end\n"
                                                 "  end\n"
                                                 "end\n"));
    // Deep lies two levels below the root, so the search has to go into children of children. The
    // check ends the test on null because the next line dereferences the result.
    ASSERT_NE(FindBlock(root, "DEEP"), nullptr);
    EXPECT_EQ(FindBlock(root, "deep")->Class, "TC");
    EXPECT_EQ(FindBlock(root, "Missing"), nullptr);
}

// What the first line tells, keyword and class, must be what reading the
// whole form gives, or nothing, since a search passes over forms by it.
TEST(FormBlocks, RootClassFromTheFirstLineAgreesWithTheWholeForm) {
    const std::string inherited = "inherited Child: TChild\r\n  Left = 1\r\nend\r\n";
    // The bytes of a form file and the class its first object line tells, empty when it tells
    // none.
    struct Case {
        std::string bytes;
        std::string rootClass;
    };
    // Covers a byte order mark, blank lines, lone carriage returns as line ends, and the binary
    // form made by ObjectTextToResource. A bad index makes the whole form unreadable, so the first
    // line must tell nothing there either.
    const Case cases[] = {
        {"object Form1: TForm1\r\n  Left = 1\r\nend\r\n", "TForm1"},
        {"\xEF\xBB\xBF\r\n\r\n  OBJECT Form1 : TForm1 [0]\r\nend\r\n", "TForm1"},
        {"\n\rinline Frame: TFrame1\rend\r", "TFrame1"},
        {inherited, "TChild"},
        {ObjectTextToResource(inherited), "TChild"},
        {ObjectTextToResource("object TForm2\r\nend\r\n"), "TForm2"},
        // Told plainly, though the rest does not read.
        {"object Broken: TBroken\r\n  Left = 1\r\n", "TBroken"},
        // Nothing told.
        {"  \r\nobject\r\nend\r\n", ""},
        {"\xFF\x0A\x00garbage", ""},
        {"object A: TA [x]\r\nend\r\n", ""},
        {"object A: TA [99999999999]\r\nend\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(RootClassOfFormFile(c.bytes), c.rootClass);
        const FormRoot root = RootOfFormFile(c.bytes);
        EXPECT_EQ(root.Class, c.rootClass);
        // Keyword and class are told together or not at all.
        EXPECT_EQ(root.Keyword.empty(), c.rootClass.empty());
        // These forms cannot be compared with a full parse: TBroken lacks its end, and the others
        // told nothing.
        if (c.rootClass.empty() || c.rootClass == "TBroken")
            continue;
        // FormFileText gives text for both kinds of file, so text and binary cases go through the
        // same parser here.
        StringList whole;
        whole.LoadFromText(FormFileText(c.bytes));
        EXPECT_EQ(ParseFormBlocks(whole).Class, c.rootClass);
        EXPECT_EQ(ParseFormBlocks(whole).Keyword, root.Keyword);
    }
}

} // namespace
} // namespace zv
