/*
 * Runs folder conversions through FolderController's handlers, with fakes for the window, the page
 * and the prompts and a real tree of files from MigrateTree. A run goes on after btnStartClick
 * returns and hands its results over as posted work, so a test calls WaitForEnd, which plays the
 * window's event loop, before it looks at rows or files. ConvertController shares the view and the
 * prompts and shows a chosen result on the Review page. The tests compare the window's output with
 * that of Migrate called directly, then cover in-place runs, cancelling, closing and missing
 * folders.
 */
#include "app/convert_controller.h"
#include "app/folder_controller.h"
#include "base/paths.h"
#include "base/run_lock.h"
#include "fake_view.h"
#include "migrate/migrate_tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace zv::test {
namespace {

class FolderControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { convert_.FormCreate(); }

    // Runs the window's posted work until the run has ended.
    void WaitForEnd() {
        // The limit turns a run that never ends into a failed test. RunPosted returns 0 when
        // nothing is waiting, and then the loop sleeps 2 ms instead of spinning.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (folder_.Running() && std::chrono::steady_clock::now() < limit)
            if (view_.RunPosted() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A failure here ends just this helper, not the test that called it.
        ASSERT_FALSE(folder_.Running());
    }

    // The order is needed: the controllers and the tree are built from members above them, and
    // destruction goes the other way, with folder_ first and the temporary folder last.
    TempDir dir_;
    MigrateTree tree_{dir_};
    FakeView view_;
    FakeFolderView page_;
    FakePrompts prompts_;
    MemoryStore store_;
    ConvertController convert_{view_, prompts_, store_};
    FolderController folder_{view_, page_, prompts_, convert_};
};

TEST_F(FolderControllerTest, WritesWhatTheEngineWritesAndListsEveryPair) {
    struct Case {
        Option Format; // DfmAsText: as in the source
        // Empty keeps the form's own format, true asks for text and false for binary.
        std::optional<bool> FormAsText;
    };
    for (const Case& c : {Case{Option::DfmAsText, std::nullopt}, Case{Option::FormsAsText, true},
                          Case{Option::FormsAsBinary, false}}) {
        // Gives each round its own folders, so that no round finds the output of another.
        const std::string name = std::to_string(static_cast<int>(c.Format));
        // FakeView reads DfmAsText from a field of its own, so the false entry the first round
        // puts into this map has no effect.
        view_.Options = {{c.Format, c.Format != Option::DfmAsText},
                         {Option::Preserve, true},
                         {Option::DropUnknown, true}};
        view_.Fields[Field::SourceFolder] = tree_.Root;
        view_.Fields[Field::OutputFolder] = dir_.File("window" + name);
        folder_.btnStartClick();
        EXPECT_TRUE(page_.Running);
        WaitForEnd();

        MigrateOptions options;
        options.Paths = {tree_.Root};
        options.Mode = MigrateOptions::Output::OutFolder;
        options.OutDir = dir_.File("engine" + name);
        options.FormAsText = c.FormAsText;
        options.Preserve = true;
        options.DropUnknown = true;
        options.Quiet = true;
        std::vector<std::string> engineRows;
        options.PairDone = [&](const PairResult& r) {
            engineRows.push_back(r.Relative + " " + StatusName(r.State) + " " + r.Message);
        };
        const Outcome engine = Migrate(options);
        // The reports name the folders, which differ; the pairs may not.
        auto window = ReadTree(dir_.File("window" + name));
        auto direct = ReadTree(options.OutDir);
        for (const char* report : {"report.json", "report.html"}) {
            // Erasing also checks that the window wrote the report: erase returns 1 when the name
            // was there.
            EXPECT_EQ(window.erase(report), 1u) << report;
            direct.erase(report);
        }
        EXPECT_EQ(window, direct) << name;

        EXPECT_FALSE(page_.Running);
        EXPECT_TRUE(prompts_.Events.empty());
        std::vector<std::string> rows;
        for (const PairResult& r : folder_.Results())
            rows.push_back(r.Relative + " " + StatusName(r.State) + " " + r.Message);
        EXPECT_EQ(rows, engineRows);
        // The rounds share page_, so a right count also shows that the rows of the round before
        // were cleared.
        ASSERT_EQ(page_.Rows.size(), tree_.Expected.size());
        // Paths read with the system's separator.
        EXPECT_EQ(page_.Rows[1].Pair, NativeSeparators("bad/Broken.dfm"));
        EXPECT_EQ(page_.Rows[1].Status, NativeSeparators(tree_.Expected["bad/Broken.dfm"]));
        EXPECT_EQ(page_.Done, tree_.Expected.size());
        EXPECT_EQ(page_.Total, tree_.Expected.size());
        EXPECT_TRUE(
            page_.Text.starts_with(NativeSeparators(engine.Out.substr(0, engine.Out.find('\n')))))
            << page_.Text;
        // Where the report and its page went, for the page to show.
        const WrittenReports& written = folder_.Written();
        EXPECT_EQ(test::Slashes(written.Report),
                  test::Slashes(dir_.File("window" + name) + "/report.json"));
        ASSERT_EQ(written.Pages.size(), 1u);
        EXPECT_EQ(test::Slashes(written.Pages[0]),
                  test::Slashes(dir_.File("window" + name) + "/report.html"));
        // The output went to a new folder and the sources stayed as they were, so there are no
        // backups.
        EXPECT_TRUE(written.Backups.empty());
        EXPECT_FALSE(written.KeptEarlier);
        // The page says so, and opens the page.
        EXPECT_EQ(page_.Written,
                  NativeSeparators("Report: " + written.Report + "   Page: " + written.Pages[0]));
        EXPECT_TRUE(page_.PageToOpen);
        EXPECT_EQ(page_.Text.find("Report: "), std::string::npos) << page_.Text;
        // OpenDocument appends, so the path opened in the round before has to go.
        page_.Opened.clear();
        folder_.btnOpenPageClick();
        EXPECT_EQ(page_.Opened, std::vector<std::string>{written.Pages[0]});
    }
}

TEST_F(FolderControllerTest, AResultShowsItsTextsAndFindings) {
    view_.Fields[Field::SourceFolder] = tree_.Root;
    view_.Options[Option::InPlace] = true;
    folder_.btnStartClick();
    WaitForEnd();
    // In place the backups are named too.
    ASSERT_EQ(folder_.Written().Backups.size(), 1u);
    EXPECT_NE(page_.Written.find(NativeSeparators("Backups: " + folder_.Written().Backups[0])),
              std::string::npos);
    ASSERT_EQ(folder_.Results().size(), page_.Rows.size());
    // The row count stands for not found, since no index reaches it; the ASSERT_LT below then
    // stops the test before the index is used.
    std::size_t binary = page_.Rows.size();
    for (std::size_t i = 0; i < page_.Rows.size(); ++i)
        if (page_.Rows[i].Pair == NativeSeparators("binary/deep/Sales.dfm"))
            binary = i;
    ASSERT_LT(binary, page_.Rows.size());
    const PairResult& result = folder_.Results()[binary];
    EXPECT_GT(page_.Rows[binary].Warnings, 0);

    view_.Fields[Field::Source] = "earlier.pas";
    view_.Fields[Field::Ancestor] = "earlier_base.dfm";
    folder_.lvFolderDblClick(binary);
    EXPECT_EQ(view_.Current, Page::Review);
    // The path boxes name the pair shown, in place its own files; its
    // ancestor is searched again.
    EXPECT_EQ(view_.FieldText(Field::Source), NativeSeparators(result.SourceUnit));
    EXPECT_EQ(view_.FieldText(Field::Dest), NativeSeparators(result.SourceUnit));
    EXPECT_EQ(view_.FieldText(Field::Ancestor), "");
    // Warnings only, until notes are asked for; the counts on the tab.
    EXPECT_EQ(view_.Review.size(), static_cast<std::size_t>(page_.Rows[binary].Warnings));
    view_.Options[Option::ShowNotes] = true;
    convert_.chkNotesClick();
    EXPECT_EQ(view_.Review.size(), result.Findings.size());
    const int warnings = page_.Rows[binary].Warnings;
    // With 5 findings and 2 warnings this gives 3 notes, and the caption reads Review (2 warnings,
    // 3 notes). A count of 1 takes the singular.
    const std::size_t notes = result.Findings.size() - static_cast<std::size_t>(warnings);
    EXPECT_EQ(view_.ReviewCaption, "Review (" + std::to_string(warnings) +
                                       (warnings == 1 ? " warning, " : " warnings, ") +
                                       std::to_string(notes) + (notes == 1 ? " note)" : " notes)"));
    // In place, the source is the original kept in the backups: a Zorvane 1
    // form, shown as text although it is binary.
    EXPECT_EQ(view_.Pane1(Pane::SrcDfm).rfind("object ", 0), 0u);
    EXPECT_NE(view_.Panes[Pane::SrcDfm].Text().find("TZorvane"), std::string::npos);
    const std::string converted = view_.Panes[Pane::DestDfm].Text();
    // TZorvan is also the start of TZorvane, so this check alone would pass on an unconverted
    // form; the next one rules that out.
    EXPECT_NE(converted.find("TZorvan"), std::string::npos);
    EXPECT_EQ(converted.find("TZorvane"), std::string::npos);
    EXPECT_EQ(view_.Pane1(Pane::SrcPas), view_.Pane1(Pane::DestPas));
    EXPECT_EQ(view_.Tree, nullptr);

    // The Review page's rows lead to the lines of this pair's source.
    for (std::size_t i = 0; i < view_.Review.size(); ++i)
        if (view_.Review[i].Path == result.SourceUnit) {
            convert_.lvReviewDblClick(i);
            EXPECT_EQ(view_.WentTo.rfind(std::to_string(static_cast<int>(Pane::SrcPas)) + ":", 0),
                      0u);
        }
}

TEST_F(FolderControllerTest, CancelAndCloseStopARunAndWriteNothing) {
    // Another run holds the output folder: the window's run waits for it
    // until cancelled.
    const std::string out = dir_.File("out");
    std::filesystem::create_directories(out);
    // Held to the end of the test, so both runs below wait and neither can get as far as writing.
    const RunLock other({out}, [](const std::string&) {});
    view_.Fields[Field::SourceFolder] = tree_.Root;
    view_.Fields[Field::OutputFolder] = out;
    folder_.btnStartClick();
    ASSERT_TRUE(folder_.Running());
    convert_.btnConvertClick(); // a one-pair run waits for the folder's end
    EXPECT_TRUE(prompts_.Events.empty());
    // The same button starts and cancels: while a run is going, a click asks it to stop. The text
    // changes at once, before the run has ended, hence the wait after it.
    folder_.btnStartClick(); // Cancel
    EXPECT_EQ(page_.Text, msg::FolderCancelling);
    WaitForEnd();
    EXPECT_FALSE(page_.Running);
    EXPECT_TRUE(page_.Rows.empty());
    EXPECT_TRUE(prompts_.Events.empty());
    EXPECT_TRUE(ReadTree(out).empty());

    // Closing the window during a run cancels it and waits for its end.
    folder_.btnStartClick();
    ASSERT_TRUE(folder_.Running());
    folder_.FormClose();
    // No posted work has been run since the start, so FormClose itself must have waited for the
    // end.
    EXPECT_FALSE(folder_.Running());
    view_.RunPosted(); // a Drain posted before the close does nothing
    EXPECT_TRUE(page_.Rows.empty());
    EXPECT_TRUE(ReadTree(out).empty());
}

// Events is not cleared between the three starts, so the list also checks that a start reports one
// error and in which order. First no folder is named, then just the source, then a source that
// does not exist.
TEST_F(FolderControllerTest, MissingFoldersAreErrors) {
    folder_.btnStartClick();
    view_.Fields[Field::SourceFolder] = tree_.Root;
    folder_.btnStartClick();
    view_.Fields[Field::SourceFolder] = dir_.File("nowhere");
    view_.Fields[Field::OutputFolder] = dir_.File("out");
    folder_.btnStartClick();
    WaitForEnd();
    EXPECT_EQ(prompts_.Events,
              (std::vector<std::string>{std::string("error: ") + msg::FolderMissing,
                                        std::string("error: ") + msg::OutFolderMissing,
                                        "error: " +
                                            FormatMessage(msg::NoSuchPath, dir_.File("nowhere"))}));
}

} // namespace
} // namespace zv::test
