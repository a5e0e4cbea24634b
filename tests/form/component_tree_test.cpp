/*
 * Takes form text through its whole path: BuildTree makes one node per object line, TidyNodes
 * brings each node's own lines into a common shape, and WriteTree turns the nodes back into
 * indented text in FConvert.DfmOut. The tests share a ConversionContext per case, which holds the
 * tree, the line lists and the switches that decide whether tree and source lines are kept. Most
 * of them compare the tree as a short string such as "R(A(B),C)", or the written text as a whole.
 * The later tests change large trees by adding, moving and deleting nodes, and check that indexes,
 * walks and written text still agree.
 */
#include "base/errors.h"
#include "form/tree_build.h"
#include "state/context.h"
#include "support/recording_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {

namespace {

// Builds and tidies the tree of a form text given with LF line ends.
void Build(ConversionContext& ctx, const std::string& text, test::RecordingWindow* win = nullptr) {
    // Stands in when the caller does not care about window calls, as BuildTree takes a window by
    // reference. The line list is local as well, so the nodes have to hold up after it is gone.
    test::RecordingWindow local;
    StringList lines;
    lines.LoadFromText(text);
    BuildTree(ctx, win ? *win : local, lines);
    TidyNodes(ctx);
}

// "name(child,child)" for the shape of the tree; "!" where the children
// read from the last back, or their count, say otherwise.
std::string Shape(const TreeNode* n) {
    // Calls itself once per level, so it suits the shallow trees here but not the very deep ones
    // further down.
    std::string s(n->Text);
    std::vector<const TreeNode*> forward, backward;
    for (const TreeNode* c = n->FirstChild(); c; c = c->NextSibling())
        forward.push_back(c);
    // Inserting at the front turns the backward reading round, so both lists run from first to
    // last and can be compared directly. A wrong back link, which a forward walk alone would miss,
    // then shows as "!" behind the node's name.
    for (const TreeNode* c = n->LastChild(); c; c = c->PrevSibling())
        backward.insert(backward.begin(), c);
    if (forward != backward || forward.size() != n->ChildCount())
        s += "!";
    if (n->HasChildren()) {
        s += "(";
        for (const TreeNode* c = n->FirstChild(); c; c = c->NextSibling())
            s += Shape(c) + (c->NextSibling() ? "," : "");
        s += ")";
    }
    return s;
}

std::string Written(ConversionContext& ctx) {
    test::RecordingWindow win;
    // Cleared first so that the text returned comes from this call alone. With KeepTree off,
    // writing uses the tree up, so such a context can be written once.
    ctx.FConvert.DfmOut.Clear();
    WriteTree(ctx, win);
    return ctx.FConvert.DfmOut.Text();
}

} // namespace

TEST(BuildTree, ParentIsTheLatestComponentOneLevelShallower) {
    ConversionContext ctx;
    test::RecordingWindow win;
    // Upper and Form2 start in the first column but still hang under Form1, which stays the single
    // root. Jump follows Upper and goes to Form1 as well, not to Upper. Deep is indented by ten
    // blanks, four levels past Jump, and becomes Jump's child, so a gap in the indentation does
    // not lose the object. The empty first line makes no node.
    Build(ctx,
          "\n"
          "object Form1: TForm1\n"
          "  object Rep: TZorvane\n"
          "    object Band: TZVBand\n"
          "      object Lbl: TZVLabel\n"
          "      end\n"
          "    end\n"
          "  end\n"
          "  object Table1: TTable\n"
          "  end\n"
          "OBJECT Upper: TPanel\n"
          "end\n"
          "  object Jump: TPanel\n"
          "          object Deep: TPanel\n"
          "          end\n"
          "  end\n"
          "object Form2: TForm\n"
          "end\n",
          &win);
    EXPECT_EQ(Shape(ctx.Tree.Root()), "Form1(Rep(Band(Lbl)),Table1,Upper,Jump(Deep),Form2)");
    EXPECT_EQ(ctx.Tree.Root()->Kind, ckNone);
    // One status line per object, nine in all, while the old memo and the tree display are cleared
    // before the first of them.
    EXPECT_EQ(win.Only("status: ").front(), "status: Reading object Form1");
    EXPECT_EQ(win.Only("status: ").size(), 9u);
    EXPECT_EQ(win.Events.front(), "clear: Memo2");
    EXPECT_EQ(win.Events[1], "cleartree");
}

// The class text has to match exactly and up to the end of the line: "tzvband" and "TZVBand [2]"
// both give ckOther. A line without a colon yields neither a name nor a known class but still adds
// a node.
TEST(BuildTree, NamesAndKinds) {
    struct Case {
        const char* line;
        const char* name;
        int kind;
    } cases[] = {
        {"  object Band1: TZVBand", "Band1", ckBand},
        {"  object A: TZVShape", "A", ckPrintable},
        {"  object A: TZVSysData", "A", ckPrintable},
        {"  object A: TZVDBText", "A", ckPrintable},
        {"  object A: TZVLabel", "A", ckPrintable},
        {"  object A: TZVMemo", "A", ckPrintable},
        {"  object A: TDataSource", "A", ckDataSource},
        {"  object A: TTable", "A", ckDataSet},
        {"  object A: TQuery", "A", ckDataSet},
        {"  object A: TZorvane", "A", ckReport},
        {"  object A: TZVDBCalc", "A", ckCalc},
        {"  object A: TZVDetailLink", "A", ckDetailLink},
        {"  object A: TImage", "A", ckImage},
        {"  object A: TZVGroup", "A", ckGroup},
        {"  object A: TZVBand [2]", "A", ckOther},
        {"  object A: tzvband", "A", ckOther},
        {"  object TZVBand", "", ckOther},
        {"  Object = TZVBand", "", ckOther},
    };
    for (const auto& c : cases) {
        ConversionContext ctx;
        // The line under test goes below a form, at index 1, because a root gets ckNone whatever
        // its class, as the test above shows.
        Build(ctx, std::string("object F: TForm\n") + c.line + "\n  end\nend\n");
        // NodeAt throws for an index past the end, so the count is settled first.
        ASSERT_EQ(ctx.Tree.Count(), 2u) << c.line;
        const TreeNode* n = ctx.Tree.NodeAt(1);
        EXPECT_EQ(n->Text, c.name) << c.line;
        EXPECT_EQ(n->Kind, c.kind) << c.line;
    }
    // A name is looked for in the 99 characters after the keyword.
    for (const std::size_t size : {98u, 99u}) {
        ConversionContext ctx;
        const std::string name(size, 'N');
        Build(ctx, "object F: TForm\n  object " + name + ": TZVBand\n  end\nend\n");
        // With 98 letters the colon is the 99th character and is still found; with 99 letters it
        // is the 100th, and the name comes out empty.
        EXPECT_EQ(ctx.Tree.NodeAt(1)->Text, size == 98 ? name : "") << size;
    }
}

TEST(TidyNodes, OneClosingLineAndTwoBlankBodyLines) {
    ConversionContext ctx;
    // Two lines here look like a closing line and are not: 'end') belongs to a string list and
    // end> closes a collection. The form's own lines are split around its children, with Caption
    // before them and the final end after.
    Build(ctx, "object F: TForm\n"
               "    Caption = 'x'\n"
               "  object L: TMemo\n"
               "    Lines.Strings = (\n"
               "      'end')\n"
               "    Items = <\n"
               "      item\n"
               "        Width = 1\n"
               "      end>\n"
               "  end\n"
               "  object P: TPanel\n"
               "    Left = 2\n"
               "  END\n"
               "end\n"
               "\n");
    const TreeNode* f = ctx.Tree.Root();
    const TreeNode* l = f->FirstChild();
    // Body lines end up with two blanks whatever depth they had, so "        Width = 1" becomes "
    // Width = 1". The nesting inside a value is flattened, and the level is added again on
    // writing.
    EXPECT_EQ(f->Lines.Strings(),
              (std::vector<std::string>{"object F: TForm", "  Caption = 'x'", "end"}));
    EXPECT_EQ(l->Lines.Strings(),
              (std::vector<std::string>{"object L: TMemo", "  Lines.Strings = (", "  'end')",
                                        "  Items = <", "  item", "  Width = 1", "  end>", "end"}));
    // "END" closes as the reader reads it, and a blank line behind the
    // final "end" is no body line: kept, either would close early.
    EXPECT_EQ(f->LastChild()->Lines.Strings(),
              (std::vector<std::string>{"object P: TPanel", "  Left = 2", "end"}));
}

TEST(BuildTree, InheritedAndInlineObjectsKeepTheirNesting) {
    ConversionContext ctx;
    // Written with CR LF because the text is compared byte for byte with the output at the end,
    // keywords and the "[2]" included.
    const std::string form = "inherited Desc: TDesc\r\n"
                             "  Caption = 'x'\r\n"
                             "  inherited Rep: TZorvane\r\n"
                             "    inherited Band1: TZVBand\r\n"
                             "      Height = 5\r\n"
                             "    end\r\n"
                             "    object Lbl: TZVLabel [2]\r\n"
                             "      Visible = False\r\n"
                             "    end\r\n"
                             "  end\r\n"
                             "  inline Frame1: TFrame1\r\n"
                             "    object Image1: TImage\r\n"
                             "    end\r\n"
                             "  end\r\n"
                             "end\r\n";
    Build(ctx, form);
    EXPECT_EQ(Shape(ctx.Tree.Root()), "Desc(Rep(Band1,Lbl),Frame1(Image1))");
    // Taken-over objects are kept as they are; new objects are classified.
    EXPECT_EQ(ctx.Tree.NodeAt(1)->Kind, ckOther);
    // Indexes run depth first: Desc 0, Rep 1, Band1 2, Lbl 3, Frame1 4, Image1 5. Rep and Band1
    // would be ckReport and ckBand if their lines began with "object".
    EXPECT_EQ(ctx.Tree.NodeAt(2)->Kind, ckOther);
    EXPECT_EQ(ctx.Tree.NodeAt(5)->Kind, ckImage);
    EXPECT_EQ(Written(ctx), form);
}

// Sixteen nested objects reach level 15, one past the cap. N14 sits at 2 * 14 = 28 blanks, and N15
// would need 30 but gets 28 too. Its Tag line has 30, as the two blanks of the body line come on
// top of the capped indent. The object line of Ni is at index 2 * i, and the closing lines follow
// from 32 to 47, innermost first.
TEST(WriteTree, IndentsByLevelUpTo28Blanks) {
    ConversionContext ctx;
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += std::string(2 * i, ' ') + "object N" + std::to_string(i) + ": TPanel\n" +
                std::string(2 * i + 2, ' ') + "Tag = " + std::to_string(i) + "\n";
    for (int i = 15; i >= 0; --i)
        text += std::string(2 * i, ' ') + "end\n";
    Build(ctx, text);
    StringList out;
    out.LoadFromText(Written(ctx));
    ASSERT_EQ(out.Count(), 48u);
    EXPECT_EQ(out[28], std::string(28, ' ') + "object N14: TPanel");
    EXPECT_EQ(out[30], std::string(28, ' ') + "object N15: TPanel");
    EXPECT_EQ(out[31], std::string(30, ' ') + "Tag = 15");
    EXPECT_EQ(out[32], std::string(28, ' ') + "end");
    EXPECT_EQ(out[47], "end");
}

TEST(WriteTree, ALineWithABreakOrCharacterZeroListsAsTheWrittenTextReads) {
    // Bytes a pass may leave in a line, at every place of an eight-byte word:
    // a CR or LF splits the written line as the text reads, a character 0
    // keeps every line whole, the others are plain bytes.
    for (const char odd : {'\0', '\r', '\n', '\t', '\x0e', '\x01'})
        for (std::size_t at = 0; at < 10; ++at) {
            // The text before the x's is seven characters long, so the odd byte moves from offset
            // 7 to 16 and meets each remainder of eight. It is added as a single char, which lets
            // the character 0 into the string instead of ending it.
            const std::string line = "  A = '" + std::string(at, 'x') + odd + "'";
            ConversionContext ctx;
            Build(ctx,
                  "object R: TForm\n  Tag = 0\n  object A: TPanel\n    Left = 1\n  end\nend\n");
            // Put in after the tree is built and tidied, so the reader does not get to split the
            // line first. Index 1 is the Left line, right behind the object line.
            ctx.Tree.NodeAt(1)->Lines[1] = line;
            test::RecordingWindow win;
            WriteTree(ctx, win);
            const std::vector<std::string> lines = {
                "object R: TForm", "  Tag = 0", "  object A: TPanel", "  " + line, "  end", "end"};
            std::string text;
            for (const std::string& l : lines)
                text += l + "\r\n";
            StringList read;
            read.LoadFromText(text);
            // For a CR or LF the expected list is the written text read back, so it has one entry
            // more than lines where the break cuts a line in two. For the character 0 the unsplit
            // lines are the measure.
            const std::vector<std::string> want = odd == '\0' ? lines : read.Strings();
            EXPECT_EQ(ctx.FConvert.DfmOut.Strings(), want) << int(odd) << " at " << at;
            std::string scratch, readScratch;
            if (odd != '\0')
                EXPECT_EQ(ctx.FConvert.DfmOut.TextView(scratch), read.TextView(readScratch));
        }
}

TEST(ComponentTree, IndexMoveAndDelete) {
    ConversionContext ctx;
    Build(ctx, "object R: TForm\n  object A: T\n    object B: T\n    end\n  end\n  object C: T\n  "
               "end\nend\n");
    ComponentTree& t = ctx.Tree;
    TreeNode* a = t.NodeAt(1);
    TreeNode* b = t.NodeAt(2);
    TreeNode* c = t.NodeAt(3);
    // The inner handler checks the message and throws again, so that EXPECT_THROW still sees the
    // type. Index 4 is one past the last of the four nodes.
    EXPECT_THROW(
        {
            try {
                t.NodeAt(4);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "Invalid index");
                throw;
            }
        },
        Error);
    t.MoveAsLastChild(a, b); // under its own descendant: nothing happens
    t.MoveAsLastChild(a, a);
    EXPECT_EQ(Shape(t.Root()), "R(A(B),C)");
    // A takes its subtree along, so B drops from level 2 to level 3 without being moved itself.
    t.MoveAsLastChild(a, c);
    EXPECT_EQ(Shape(t.Root()), "R(C(A(B)))");
    EXPECT_EQ(b->Level(), 3u);
    // Deleting A deletes B with it, so neither pointer may be used from here on. C keeps its
    // address through the move and the deletion; just its index changes, from 3 to 1.
    t.Delete(a);
    EXPECT_EQ(Shape(t.Root()), "R(C)");
    EXPECT_EQ(t.Count(), 2u);
    EXPECT_EQ(t.NodeAt(1), c);
}

// Taking a node out of the front, the middle or the end of a row touches different links: the
// parent's first or last child, or two neighbours. Each place is tried, and Shape reads the row
// both ways after each step.
TEST(ComponentTree, MovesFromEveryPlaceInARow) {
    ConversionContext ctx;
    Build(ctx, "object R: TForm\n  object A: T\n  end\n  object B: T\n  end\n  object C: T\n"
               "  end\n  object D: T\n  end\nend\n");
    ComponentTree& t = ctx.Tree;
    std::vector<TreeNode*> rows;
    for (TreeNode* n = t.Root()->FirstChild(); n; n = n->NextSibling())
        rows.push_back(n);
    ASSERT_EQ(rows.size(), 4u);
    TreeNode *a = rows[0], *b = rows[1], *c = rows[2], *d = rows[3];
    t.MoveAsLastChild(b, d); // from the middle
    EXPECT_EQ(Shape(t.Root()), "R(A,C,D(B))");
    t.MoveAsLastChild(d, a); // the last
    EXPECT_EQ(Shape(t.Root()), "R(A(D(B)),C)");
    t.MoveAsLastChild(a, c); // the first
    EXPECT_EQ(Shape(t.Root()), "R(C(A(D(B))))");
    // B leaves D first and D then leaves A, so the chain C(A(D(B))) becomes the flat row C(A,B,D).
    t.MoveAsLastChild(b, c);
    t.MoveAsLastChild(d, c);
    EXPECT_EQ(Shape(t.Root()), "R(C(A,B,D))");
    t.Delete(b);
    EXPECT_EQ(Shape(t.Root()), "R(C(A,D))");
    t.Delete(a);
    t.Delete(d);
    EXPECT_EQ(Shape(t.Root()), "R(C)");
    EXPECT_EQ(c->PrevSibling(), nullptr);
    EXPECT_EQ(t.Root()->PrevSibling(), nullptr);
}

TEST(WriteTree, WithoutAWindowTheTreeGoesAsItIsWrittenAndTheTextIsTheSame) {
    // Many blocks of nodes, as a large form has, nodes moved across blocks
    // and some deleted, so that blocks empty out of order while the tree is
    // taken apart.
    std::string text = "object R: TForm\n";
    for (int i = 0; i < 4500; ++i)
        text += "  object P" + std::to_string(i) + ": TPanel\n    object L" + std::to_string(i) +
                ": TZVLabel\n      Caption = 'x'\n    end\n  end\n";
    text += "end\n";
    auto shuffle = [](ConversionContext& ctx) {
        TreeNode* root = ctx.Tree.Root();
        // Everything is chosen by index, so the same steps give the same tree in each context.
        // Node 2 is L0, the label of the first panel, and it goes to the last panel. The deletions
        // reach no further than P976, so P1400, which collects the labels, survives them.
        ctx.Tree.MoveAsLastChild(ctx.Tree.NodeAt(2), root->LastChild());
        for (int i = 0; i < 40; ++i)
            ctx.Tree.MoveAsLastChild(root->ChildAt(static_cast<std::size_t>(i) * 30)->FirstChild(),
                                     root->ChildAt(1400));
        for (int i = 0; i < 20; ++i)
            ctx.Tree.Delete(root->ChildAt(static_cast<std::size_t>(i) * 50 + 7));
    };
    ConversionContext kept, letGo;
    letGo.KeepTree = false;
    Build(kept, text);
    Build(letGo, text);
    shuffle(kept);
    shuffle(letGo);
    std::vector<std::string> walked, takenApart;
    // Makes a recorder that notes a mark, the name and the level, such as "+R0" on entering the
    // root and "-R0" on leaving it. The list is held by reference and has to outlive the recorder.
    auto visit = [](std::vector<std::string>& seen, const char* what) {
        return [&seen, what](const TreeNode& n, std::size_t level) {
            seen.push_back(what + std::string(n.Text) + std::to_string(level));
        };
    };
    kept.Tree.Walk(visit(walked, "+"), visit(walked, "-"));
    ComponentTree& tree = letGo.Tree;
    {
        // A third context, because TakeApart empties its tree and letGo's has to stay whole until
        // it is written below.
        ConversionContext again;
        Build(again, text);
        shuffle(again);
        // The whole tree, links both ways, as the walk starts.
        std::string shapeAtStart;
        again.Tree.TakeApart(
            [&](const TreeNode& n, std::size_t level) {
                if (level == 0)
                    shapeAtStart = Shape(&n);
                visit(takenApart, "+")(n, level);
            },
            visit(takenApart, "-"));
        EXPECT_EQ(shapeAtStart, Shape(kept.Tree.Root()));
        EXPECT_EQ(again.Tree.Count(), 0u);
        EXPECT_TRUE(again.Tree.Empty());
    }
    // Taking the tree apart has to show the same nodes at the same levels and in the same order as
    // a plain walk, or the text written from it would differ.
    EXPECT_EQ(takenApart, walked);
    // Writing is what empties letGo's tree, so the two checks on emptiness have to come after this
    // line.
    EXPECT_EQ(Written(letGo), Written(kept));
    EXPECT_TRUE(tree.Empty());
    EXPECT_FALSE(kept.Tree.Empty());
}

// A run that keeps no source form gives the room of the form's lines back
// as the tree takes them: the tree is the same, and the lines are gone.
TEST(BuildTree, WithoutTheSourceFormKeptTheSameTreeAndNoLinesLeft) {
    // More lines than a list must have for its room to go back in pages.
    std::string text = "object R: TForm\n";
    for (int i = 0; i < 50000; ++i)
        text += "  object L" + std::to_string(i) + ": TZVLabel\n    Caption = 'x'\n  end\n";
    text += "end\n";
    ConversionContext kept, spent;
    spent.KeepSourceForm = false;
    test::RecordingWindow win;
    // Calls BuildTree directly on the context's own DfmIn, as the Build helper reads from a local
    // list and would leave DfmIn out of the test.
    for (ConversionContext* ctx : {&kept, &spent}) {
        ctx->FConvert.DfmIn.LoadFromText(text);
        BuildTree(*ctx, win, ctx->FConvert.DfmIn);
        TidyNodes(*ctx);
    }
    // 50000 labels of three lines each, plus the form's first and last line.
    EXPECT_EQ(kept.FConvert.DfmIn.Count(), 150002u);
    EXPECT_TRUE(spent.FConvert.DfmIn.Empty());
    EXPECT_EQ(Written(spent), Written(kept));
}

// Deleting every node of some blocks frees them, more nodes take new room,
// and walks, indexes and taking the tree apart still see it whole.
TEST(ComponentTree, WholeBlocksDeletedThenMoreAddedAndMoved) {
    const int panels = 6000;
    std::string text = "object R: TForm\n";
    for (int i = 0; i < panels; ++i)
        text += "  object P" + std::to_string(i) + ": TPanel\n    object L" + std::to_string(i) +
                ": TZVLabel\n    end\n  end\n";
    text += "end\n";
    auto change = [](ConversionContext& ctx) {
        ComponentTree& t = ctx.Tree;
        TreeNode* root = t.Root();
        // Each deletion moves the next panel into place 500, so the same index removes P500 to
        // P3499, 6000 nodes with their labels.
        for (int i = 500; i < 3500; ++i)
            t.Delete(root->ChildAt(500));
        std::vector<TreeNode*> added;
        for (int i = 0; i < 3000; ++i) {
            StringList lines;
            lines.LoadFromText("object N" + std::to_string(i) + ": TPanel\nend\n");
            added.push_back(t.Add(root, "N" + std::to_string(i), ckOther, std::move(lines)));
        }
        for (int i = 0; i < 100; ++i)
            t.MoveAsLastChild(added[static_cast<std::size_t>(i)], root->FirstChild());
        // The 3000 panels left fill places 0 to 2999, so this is P5999, which goes below the last
        // added node, N2999.
        t.MoveAsLastChild(root->ChildAt(2999), added.back());
        // Lines that grow out of the room they were read into.
        for (TreeNode* n = root->FirstChild(); n != root->ChildAt(300); n = n->NextSibling())
            for (int i = 0; i < 3; ++i)
                n->Lines.Insert(1, "  Tag = " + std::to_string(i));
    };
    // Worked out by hand from the steps above: P0 holds its label and N0 to N99, then come the
    // panels that were not deleted, then N100 to N2999, the last of them holding P5999 and its
    // label.
    std::string expected = "R(P0(L0";
    for (int i = 0; i < 100; ++i)
        expected += ",N" + std::to_string(i);
    expected += ")";
    for (int i = 1; i < panels - 1; ++i)
        if (i < 500 || i >= 3500)
            expected += ",P" + std::to_string(i) + "(L" + std::to_string(i) + ")";
    for (int i = 100; i < 3000; ++i)
        expected += ",N" + std::to_string(i);
    expected += "(P" + std::to_string(panels - 1) + "(L" + std::to_string(panels - 1) + ")))";

    ConversionContext kept, again;
    Build(kept, text);
    Build(again, text);
    change(kept);
    change(again);
    EXPECT_EQ(Shape(kept.Tree.Root()), expected);
    EXPECT_EQ(kept.Tree.Count(), 1u + 2 * (panels - 3000) + 3000);
    std::vector<const TreeNode*> order;
    std::vector<std::string> walked, takenApart;
    // A node's name, level and lines.
    auto seen = [](const TreeNode& n, std::size_t level) {
        std::string s = "+" + std::string(n.Text) + std::to_string(level);
        for (const std::string_view line : n.Lines)
            s += "|" + std::string(line);
        return s;
    };
    kept.Tree.Walk(
        [&](const TreeNode& n, std::size_t level) {
            order.push_back(&n);
            walked.push_back(seen(n, level));
        },
        [&](const TreeNode& n, std::size_t) { walked.push_back("-" + std::string(n.Text)); });
    // Compares the lookup by index with the order of the walk at widely spaced places, as both
    // have to count the nodes the same way after whole blocks are gone.
    for (std::size_t i = 0; i < order.size(); i += 97)
        ASSERT_EQ(kept.Tree.NodeAt(i), order[i]) << i;
    again.Tree.TakeApart(
        [&](const TreeNode& n, std::size_t level) { takenApart.push_back(seen(n, level)); },
        [&](const TreeNode& n, std::size_t) { takenApart.push_back("-" + std::string(n.Text)); });
    EXPECT_EQ(takenApart, walked);
    // Each Tag line was inserted at index 1, right behind the object line, so the last one
    // inserted comes first. "P01" is the name P0 followed by level 1.
    EXPECT_EQ(walked[1], "+P01|object P0: TPanel|  Tag = 2|  Tag = 1|  Tag = 0|end");
    EXPECT_TRUE(again.Tree.Empty());
}

TEST(ComponentTree, DeepNestingNeedsNoRecursion) {
    // One call per level would run out of stack at this depth. The chain is made with Add, since
    // indented text for it would need some 80 billion blanks. A null parent makes the first node
    // the root.
    const std::size_t depth = 200000;
    ConversionContext ctx;
    TreeNode* n = nullptr;
    for (std::size_t i = 0; i < depth; ++i) {
        StringList lines;
        lines.LoadFromText("object N: TPanel\n  Tag = 1\nend\n");
        n = ctx.Tree.Add(n, "N", ckOther, std::move(lines));
    }
    TidyNodes(ctx);
    EXPECT_EQ(n->Level(), depth - 1);
    // The three lines of a node take 16, 9 and 3 characters plus two each for the line end, 34 in
    // all. From level 14 on each line gets 28 blanks; levels 0 to 13 add 6 * level each, 546
    // together.
    EXPECT_EQ(Written(ctx).size(), depth * (16 + 2 + 9 + 2 + 3 + 2) + 28 * 3 * (depth - 14) +
                                       (depth < 14 ? 0 : 6 * 14 * 13 / 2));
    // Node 1 has all the others below it, so one call removes 199999 nodes and the root alone
    // remains.
    ctx.Tree.Delete(ctx.Tree.NodeAt(1));
    EXPECT_EQ(ctx.Tree.Count(), 1u);
    ctx.Tree.Clear();
}

// Here the depth comes from the text itself: the innermost object line starts after 5998 blanks,
// and its level must still be read as 2999.
TEST(BuildTree, DeeplyIndentedText) {
    const int depth = 3000;
    ConversionContext ctx;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += std::string(2 * i, ' ') + "object N: TPanel\n";
    for (int i = depth - 1; i >= 0; --i)
        text += std::string(2 * i, ' ') + "end\n";
    Build(ctx, text);
    EXPECT_EQ(ctx.Tree.Count(), static_cast<std::size_t>(depth));
    EXPECT_EQ(ctx.Tree.NodeAt(depth - 1)->Level(), static_cast<std::size_t>(depth - 1));
}

TEST(LineHelpers, SplitPropertyAndObjectNameOf) {
    // The split is at the first equals sign, so one inside the value stays there. Without any, the
    // name is empty and the trimmed line is the value, which is how a continuation line can be
    // told from a property.
    Property p = SplitProperty("  Caption = 'a=b'");
    EXPECT_EQ(p.Name, "Caption");
    EXPECT_EQ(p.Value, "'a=b'");
    p = SplitProperty("  'continued' +");
    EXPECT_EQ(p.Name, "");
    EXPECT_EQ(p.Value, "'continued' +");
    p = SplitProperty("=x");
    EXPECT_EQ(p.Name, "");
    EXPECT_EQ(p.Value, "x");
    // The value is whole however long: cut short, it would no longer read.
    p = SplitProperty("  T = " + std::string(120, 'v') + " ");
    EXPECT_EQ(p.Value, std::string(120, 'v'));

    EXPECT_EQ(ObjectNameOf("object Band1: TZVBand"), "Band1");
    EXPECT_EQ(ObjectNameOf("object TZVBand"), "");
    EXPECT_EQ(ObjectNameOf("object B : T"), "B ");
    // Read from the eighth character on, up to 99 of them.
    EXPECT_EQ(ObjectNameOf("object:"), "");
    EXPECT_EQ(ObjectNameOf("object  :"), "");
    // The start is fixed at the width of "object ", so a longer keyword leaves its tail in the
    // name.
    EXPECT_EQ(ObjectNameOf("inherited Ab: T"), "ed Ab");
    EXPECT_EQ(ObjectNameOf("object " + std::string(98, 'n') + ": T"), std::string(98, 'n'));
    EXPECT_EQ(ObjectNameOf("object " + std::string(99, 'n') + ": T"), "");
    // Blanks before the name are dropped, but one between the name and the colon stays part of it.
    EXPECT_EQ(ObjectNameView("object  Band1 : T"), "Band1 ");
}

// The level is the position of "object" counted from one, halved and rounded down: 5 gives 2, and
// a line without the word gives 0. The word is found anywhere in the line, so in the last case the
// class name matches at position 16 and gives 8.
TEST(NestingLevel, OnlyLowerCaseKeywordCounts) {
    EXPECT_EQ(NestingLevel("object A: T"), 0);
    EXPECT_EQ(NestingLevel("    object A: T"), 2);
    EXPECT_EQ(NestingLevel("    OBJECT A: T"), 0);
    EXPECT_EQ(NestingLevel("    OBJECT A: Tobject"), 8);
}

} // namespace zv
