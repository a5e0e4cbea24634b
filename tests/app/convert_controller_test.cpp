/*
 * Drives ConvertController through its click handlers with a fake window, fake prompts and an
 * in-memory store, over real files in a temporary folder. A test sets up files and fields, calls a
 * handler such as btnConvertClick, and then checks what the fakes recorded and what is on disk.
 * The fixture supplies a pair that converts, so a test changes just the part it is about. Prompts
 * pile up in Events until a test clears them, which matters where it converts more than once. The
 * last test needs no controller: it checks how MemoLines cuts a long text.
 */
#include "app/convert_controller.h"
#include "app/memo_lines.h"
#include "app/window_settings.h"
#include "base/commit_journal.h"
#include "base/paths.h"
#include "fake_view.h"
#include "support/system_reason.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zv::test {
namespace {

const char* SourceForm = "object Form1: TForm1\r\n"
                         "  object Report1: TZorvane\r\n"
                         "    object Band1: TZVBand\r\n"
                         "      Height = 20\r\n"
                         "      BeforePrint = Band1BeforePrint\r\n"
                         "    end\r\n"
                         "  end\r\n"
                         "end\r\n";
const char* SourceUnit = "unit Report1;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n";

class ControllerTest : public ::testing::Test {
  protected:
    // The fields are set after FormCreate, so nothing that call puts into them can replace these
    // paths. The destination has no extension; a run writes NewReport.dfm and NewReport.pas from
    // it.
    void SetUp() override {
        dir_.Write("Report1.dfm", SourceForm);
        dir_.Write("Report1.pas", SourceUnit);
        controller_.FormCreate();
        view_.Fields[Field::Source] = dir_.File("Report1.pas");
        view_.Fields[Field::Dest] = dir_.File("NewReport");
    }

    TempDir dir_;
    FakeView view_;
    FakePrompts prompts_;
    MemoryStore store_;
    // Declared last because it is built from the three fakes above, and so destroyed first, while
    // they still exist.
    ConvertController controller_{view_, prompts_, store_};
};

TEST_F(ControllerTest, ConvertShowsEveryPageAndTheReviewRows) {
    controller_.btnConvertClick();
    EXPECT_TRUE(prompts_.Events.empty());
    EXPECT_EQ(view_.Current, Page::Conversion);
    EXPECT_EQ(view_.Status, "Ready");
    EXPECT_EQ(view_.Progress, 0);
    EXPECT_TRUE(view_.ConvertEnabled);
    EXPECT_EQ(view_.Pane1(Pane::SrcDfm), "object Form1: TForm1");
    EXPECT_EQ(view_.Pane1(Pane::SrcPas), "unit Report1;");
    EXPECT_EQ(view_.Pane1(Pane::DestDfm), "object Form1: TForm1");
    ASSERT_NE(view_.Tree, nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "NewReport.dfm"));
    EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "NewReport.pas"));

    ASSERT_EQ(view_.Review.size(), 2u);
    EXPECT_EQ(view_.Review[0].FileName, "Report1.dfm");
    EXPECT_EQ(view_.Review[0].Line, "5");
    EXPECT_EQ(view_.Review[0].Text.rfind("Warning: Band1 (TZVBand): the BeforePrint", 0), 0u);
    EXPECT_EQ(view_.Review[1].FileName, "Report1.pas");

    // A row leads to its line in the source pane of its file.
    controller_.lvReviewDblClick(0);
    EXPECT_EQ(view_.Current, Page::Original);
    EXPECT_EQ(view_.WentTo, std::to_string(static_cast<int>(Pane::SrcDfm)) + ":5");
    controller_.lvReviewDblClick(1);
    EXPECT_EQ(view_.WentTo, std::to_string(static_cast<int>(Pane::SrcPas)) + ":1");
    // There are two rows, so index 7 names none: the call must leave the last jump as it was.
    controller_.lvReviewDblClick(7);
    EXPECT_EQ(view_.WentTo, std::to_string(static_cast<int>(Pane::SrcPas)) + ":1");

    // The kind filter lists the pair's kinds; a row of a filtered list leads
    // to its own finding.
    ASSERT_EQ(view_.Kinds.size(), 3u);
    EXPECT_EQ(view_.Kind, 0u);
    view_.Kind = 2;
    controller_.cbKindChange();
    ASSERT_EQ(view_.Review.size(), 1u);
    EXPECT_EQ(view_.Review[0].FileName, "Report1.pas");
    EXPECT_EQ(view_.Kind, 2u);
    controller_.lvReviewDblClick(0);
    EXPECT_EQ(view_.WentTo, std::to_string(static_cast<int>(Pane::SrcPas)) + ":1");
    view_.Kind = 0;
    controller_.cbKindChange();
    // The text in the row is spelled BeforePrint, so a match here shows that the search ignores
    // case. The kind is back at 0, so the one row left is the search's doing.
    view_.Fields[Field::ReviewSearch] = "BEFOREPRINT";
    controller_.SearchEditChange();
    ASSERT_EQ(view_.Review.size(), 1u);
    EXPECT_EQ(view_.Review[0].FileName, "Report1.dfm");
    EXPECT_EQ(view_.ReviewCaption, "Review (1 of 2 shown)");
    view_.Fields[Field::ReviewSearch] = "";
    controller_.SearchEditChange();
    EXPECT_EQ(view_.Review.size(), 2u);

    // The tree's selection shows the node's lines whole.
    const TreeNode* root = view_.Tree->Root();
    ASSERT_NE(root, nullptr);
    // The child is the report in the converted form: its class reads TZorvan, where the source has
    // TZorvane, and its first line comes without the source's indent.
    controller_.tvZVChange(root->FirstChild());
    EXPECT_EQ(view_.Pane1(Pane::NodeLines), "object Report1: TZorvan");
    controller_.tvZVChange(nullptr);
    EXPECT_EQ(view_.Pane1(Pane::NodeLines), "object Report1: TZorvan");
}

// The first run fills the panes and the tree, so that the second can show what it empties. It also
// leaves the destination pair on disk, which is why the second run asks before it reports the
// error; the fake answers yes by default.
TEST_F(ControllerTest, MissingUnitIsAnErrorAndLeavesOnlyTheSourceFormShown) {
    controller_.btnConvertClick();
    std::filesystem::remove(dir_.Path() / "Report1.pas");
    // Set to a page a good run does not end on, so the check below shows that a refused run leaves
    // the page alone.
    view_.Current = Page::Review;
    prompts_.Events.clear();
    controller_.btnConvertClick();
    // Asked about the pair of the run before, then told.
    ASSERT_EQ(prompts_.Events.size(), 2u);
    EXPECT_EQ(prompts_.Events[1], "error: The source unit " + dir_.File("Report1.pas") +
                                      " does not exist; nothing was converted");
    EXPECT_EQ(view_.Pane1(Pane::SrcDfm), "object Form1: TForm1");
    // The panes must not go on showing the first run's pair beside the newly read form.
    for (Pane pane : {Pane::SrcPas, Pane::NodeLines, Pane::DestDfm, Pane::DestPas})
        EXPECT_TRUE(view_.Panes[pane].Empty()) << static_cast<int>(pane);
    EXPECT_EQ(view_.Tree, nullptr);
    EXPECT_TRUE(view_.Review.empty());
    EXPECT_EQ(view_.Current, Page::Review);
    EXPECT_EQ(view_.Status, "Ready");
}

TEST_F(ControllerTest, FailureEmptiesTheDestinationPanesAndIsShownAfterTheCleanUp) {
    controller_.btnConvertClick();
    ASSERT_FALSE(view_.Panes[Pane::DestPas].Empty());
    view_.Fields[Field::Dest] = dir_.File("no such folder/NewReport");
    controller_.btnConvertClick();
    ASSERT_EQ(prompts_.Events.size(), 1u);
    EXPECT_EQ(prompts_.Events[0].rfind("failure: Cannot create file ", 0), 0u)
        << prompts_.Events[0];
    // With the system's reason.
    EXPECT_TRUE(prompts_.Events[0].ends_with(".dfm: " + test::NoSuchFolderReason()))
        << prompts_.Events[0];
    EXPECT_TRUE(view_.Panes[Pane::DestDfm].Empty());
    EXPECT_TRUE(view_.Panes[Pane::DestPas].Empty());
    EXPECT_NE(view_.Tree, nullptr);
    EXPECT_EQ(view_.Status, "Ready");
    EXPECT_TRUE(view_.ConvertEnabled);
}

TEST_F(ControllerTest, AFormThatDoesNotReadIsShownAndRefused) {
    // Cut short inside the band: shown, so that its line can be found, and
    // told as a failure; nothing converted or written.
    const std::string form = SourceForm;
    dir_.Write("Report1.dfm", form.substr(0, form.find("      BeforePrint")));
    controller_.btnConvertClick();
    ASSERT_EQ(prompts_.Events.size(), 1u);
    EXPECT_EQ(prompts_.Events[0], "failure: " + dir_.File("Report1.dfm") +
                                      "(5): the form does not read: Identifier expected in Band1 "
                                      "(TZVBand); nothing was converted");
    EXPECT_EQ(view_.Pane1(Pane::SrcDfm), "object Form1: TForm1");
    EXPECT_TRUE(view_.Panes[Pane::DestDfm].Empty());
    EXPECT_TRUE(view_.Panes[Pane::DestPas].Empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "NewReport.dfm"));
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "NewReport.pas"));
    EXPECT_EQ(view_.Status, "Ready");
    EXPECT_TRUE(view_.ConvertEnabled);
}

TEST_F(ControllerTest, MessageBoxesShowControlCharactersEscapedAndTellOfARecoveredCommit) {
    // A destination folder whose name would drive a terminal, and that
    // holds no folder: the failure names it.
    view_.Fields[Field::Dest] = dir_.File("no\x1b]0;x\x07such/NewReport");
    controller_.btnConvertClick();
    ASSERT_EQ(prompts_.Events.size(), 1u);
    // The raw escape character must be gone, and the next check finds it spelled out as four plain
    // characters.
    EXPECT_EQ(prompts_.Events[0].find('\x1b'), std::string::npos) << prompts_.Events[0];
    EXPECT_NE(prompts_.Events[0].find("no\\x1b]0;x\\x07such"), std::string::npos)
        << prompts_.Events[0];

    // A commit a killed run left in the destination folder is finished and
    // said so.
    dir_.Write(".zvconvert-5.tmp", "new other");
    // The journal names Other.pas as the target and .zvconvert-5.tmp as the file holding its new
    // content. Neither belongs to the pair converted below, so what happens to Other.pas comes
    // from the recovery alone.
    dir_.Write(".zvconvert-1.journal",
               "zvconvert commit 2\nfile\nOther.pas\n.zvconvert-5.tmp\n\n0\n0\n9\n" +
                   std::to_string([] {
                       // Computed from the same text as was written to the temporary file, so that
                       // journal and file agree.
                       ContentHash h;
                       h.Add("new other");
                       return h.Value();
                   }()) +
                   "\nend\n");
    prompts_.Events.clear();
    view_.Fields[Field::Dest] = dir_.File("NewReport");
    controller_.btnConvertClick();
    ASSERT_FALSE(prompts_.Events.empty());
    EXPECT_EQ(prompts_.Events[0],
              "notice: " + FormatMessage(msg::CommitFinished, dir_.File("Other.pas")));
    EXPECT_EQ(dir_.Read("Other.pas"), "new other");
}

// Two refusals. In the first the extensions differ, .pas against .dfm, and the names still count
// as the same. In the second the overwrite question is answered with no.
TEST_F(ControllerTest, RefusedRunsChangeNothing) {
    view_.Fields[Field::Dest] = dir_.File("Report1.dfm");
    controller_.btnConvertClick();
    EXPECT_EQ(prompts_.Events, std::vector<std::string>{
                                   "error: Source and destination filenames can not be the same!"});
    // Empty means that ShowLines was never called. The test must not read Panes with [] before
    // this, as that adds an entry.
    EXPECT_TRUE(view_.Panes.empty());

    prompts_.Events.clear();
    view_.Fields[Field::Dest] = dir_.File("NewReport");
    dir_.Write("NewReport.pas", "kept");
    prompts_.WarningAnswer = false;
    controller_.btnConvertClick();
    ASSERT_EQ(prompts_.Events.size(), 1u);
    EXPECT_EQ(prompts_.Events[0].rfind("warning: The file ", 0), 0u);
    EXPECT_EQ(dir_.Read("NewReport.pas"), "kept");
    EXPECT_TRUE(view_.Panes.empty());
}

TEST_F(ControllerTest, AncestorFieldNamesTheAncestorOfADescendant) {
    TempDir elsewhere;
    elsewhere.Write("Base.dfm", "object BaseForm: TBaseForm\r\n"
                                "  object Report1: TZorvane\r\n"
                                "  end\r\n"
                                "end\r\n");
    dir_.Write("Report1.dfm", "inherited Child: TChild\r\n"
                              "  Caption = 'Child'\r\n"
                              "end\r\n");
    dir_.Write("Report1.pas",
               "unit Report1;\r\ninterface\r\nuses Zorvan;\r\ntype\r\n"
               "  TChild = class(TBaseForm)\r\n  end;\r\nimplementation\r\nend.\r\n");
    view_.Fields[Field::Ancestor] = elsewhere.File("Base.dfm");
    controller_.btnConvertClick();
    // Events[0] is read only when the check fails, and then there is an event to read.
    ASSERT_TRUE(prompts_.Events.empty()) << prompts_.Events[0];
    // A note: listed once notes are asked for.
    view_.Options[Option::ShowNotes] = true;
    // Setting the fake's option tells the controller nothing; this call makes it fill the list
    // again, with no second conversion.
    controller_.chkNotesClick();
    ASSERT_FALSE(view_.Review.empty());
    EXPECT_EQ(view_.Review[0].Text,
              "Note: Converted against its ancestor " + elsewhere.File("Base.dfm"));
}

TEST_F(ControllerTest, BrowseOpensInTheFieldsFolderAndOffersTheLastFile) {
    view_.Fields[Field::Source] = dir_.File("elsewhere.pas");
    prompts_.FileAnswer = dir_.File("Report1.pas");
    controller_.BrowseClick(Field::Source);
    EXPECT_EQ(prompts_.LastDialog.Name, "odSrc");
    EXPECT_EQ(prompts_.LastDialog.Title, "Select a Zorvane 1 source code file");
    EXPECT_EQ(prompts_.LastDialog.Filter, "Delphi (.pas)|*.pas");
    EXPECT_EQ(prompts_.LastDialog.DefaultExt, "pas");
    EXPECT_TRUE(prompts_.LastDialog.MustExist);
    EXPECT_EQ(prompts_.LastDialog.InitialDir, ExtractFilePath(dir_.File("x")));
    EXPECT_EQ(prompts_.LastDialog.InitialFile, "");
    EXPECT_EQ(view_.Fields[Field::Source], dir_.File("Report1.pas"));

    // Cancelled: the field stays; the file confirmed before is offered.
    view_.Fields[Field::Source] = "typed";
    prompts_.FileAnswer.reset();
    controller_.BrowseClick(Field::Source);
    EXPECT_EQ(view_.Fields[Field::Source], "typed");
    EXPECT_EQ(prompts_.LastDialog.InitialDir, "");
    EXPECT_EQ(prompts_.LastDialog.InitialFile, dir_.File("Report1.pas"));

    // Each dialog remembers its own file.
    controller_.BrowseClick(Field::Dest);
    EXPECT_EQ(prompts_.LastDialog.Name, "sdDest");
    EXPECT_TRUE(prompts_.LastDialog.Save);
    EXPECT_FALSE(prompts_.LastDialog.MustExist);
    EXPECT_EQ(prompts_.LastDialog.Title, "Specify the name of the Zorvane 3 files to write");
    EXPECT_EQ(prompts_.LastDialog.InitialFile, "");
    controller_.BrowseClick(Field::Ancestor);
    EXPECT_EQ(prompts_.LastDialog.Filter, "Delphi form (*.dfm)|*.dfm");
}

TEST(MemoLinesTest, ShowsUpTo64000CharactersWhole) {
    struct Case {
        std::size_t lastLine;
        std::size_t lines;
        std::size_t lastShown; // length of list line 639 as shown
    };
    // 639 lines of 98 characters, each with CR LF, make 63900.
    for (Case c : {Case{98, 640, 98}, Case{99, 641, 99}, Case{150, 641, 100}}) {
        StringList list;
        for (int i = 0; i < 639; ++i)
            list.Add(std::string(98, 'x'));
        list.Add(std::string(c.lastLine, 'y'));
        // With a last line of 98 the text is 63900 + 98 + CR LF = 64000 characters and stays
        // whole. With 99 it is 64001: the cut falls within the CR LF, so all 99 characters show
        // and the notice follows at index 640. With 150 the cut leaves 64000 - 63900 = 100
        // characters of the line.
        const StringList shown = MemoLines(list);
        ASSERT_EQ(shown.Count(), c.lines) << c.lastLine;
        EXPECT_EQ(shown[639].size(), c.lastShown);
        if (c.lines == 641) {
            EXPECT_EQ(shown[640], "Display truncated to fit TMemo contrainsts");
        }
    }
}

} // namespace
} // namespace zv::test
