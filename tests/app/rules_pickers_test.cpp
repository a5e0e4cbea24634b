// The rules files picked on the Review and Folder pages: a Convert and a
// folder run apply them, and one that does not read converts nothing.
#include "app/convert_controller.h"
#include "app/folder_controller.h"
#include "app/window_settings.h"
#include "fake_view.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace zv::test {
namespace {

// Runs both controllers against fake views, prompts and an in-memory store, with real files in a
// temporary folder. The controllers are declared last because they are built from the members
// above them.
class RulesPickersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.Path() / "src");
        dir_.Write("src/Rep1.dfm", ReadFixture("rules/tree/Rep1.dfm"));
        dir_.Write("src/Rep1.pas", ReadFixture("rules/tree/Rep1.pas"));
        dir_.Write("rules.toml", ReadFixture("rules/extended.toml"));
        dir_.Write("bad.toml", "[classes.TZVLabel]\ndrop = \"SynLigne\"\n");
        // FormCreate fills the fields from the store, so it runs before a test sets its own.
        convert_.FormCreate();
    }

    // The run hands its results back as posted calls, which this loop carries out on the test's
    // thread. It sleeps only when none were waiting, and the two-minute limit turns a run that
    // hangs into a failure.
    void WaitForEnd() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (folder_.Running() && std::chrono::steady_clock::now() < limit)
            if (view_.RunPosted() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_FALSE(folder_.Running());
    }

    TempDir dir_;
    FakeView view_;
    FakeFolderView page_;
    FakePrompts prompts_;
    MemoryStore store_;
    ConvertController convert_{view_, prompts_, store_};
    FolderController folder_{view_, page_, prompts_, convert_};
};

TEST_F(RulesPickersTest, ConvertAppliesTheRulesFileOfTheReviewPage) {
    view_.Fields[Field::Source] = dir_.File("src/Rep1.pas");
    view_.Fields[Field::Dest] = dir_.File("Out1");
    view_.DfmAsText = true;
    view_.Fields[Field::Rules] = dir_.File("bad.toml");
    convert_.btnConvertClick();
    ASSERT_EQ(prompts_.Events.size(), 1u);
    EXPECT_NE(prompts_.Events[0].find("bad.toml, line 2, column 8: expected"), std::string::npos)
        << prompts_.Events[0];
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "Out1.dfm"));
    // The refused conversion must leave the button usable, as the second click below relies on it.
    EXPECT_TRUE(view_.ConvertEnabled);

    prompts_.Events.clear();
    view_.Fields[Field::Rules] = dir_.File("rules.toml");
    convert_.btnConvertClick();
    EXPECT_TRUE(prompts_.Events.empty());
    EXPECT_NE(dir_.Read("Out1.dfm").find("object Rule1: TZVShape"), std::string::npos);
    // The stale rule is a row of the Review page, at its line in the file.
    bool stale = false;
    for (const ReviewRow& row : view_.Review)
        stale |= row.FileName == "rules.toml" && row.Line == "21";
    view_.Options[Option::ShowNotes] = true;
    // Setting the option changes only the fake view; the click makes the controller list the rows
    // again. The row's index is therefore looked up after it, in the new list.
    convert_.chkNotesClick();
    std::size_t staleRow = 0;
    for (std::size_t i = 0; i < view_.Review.size(); ++i)
        if (view_.Review[i].FileName == "rules.toml" && view_.Review[i].Line == "21") {
            stale = true;
            staleRow = i;
        }
    EXPECT_TRUE(stale);
    // Its row leads to no line of the form: the file is not in a pane.
    view_.WentTo.clear();
    // The page is set to Review first, so that a jump to another page would show.
    view_.ShowPage(Page::Review);
    convert_.lvReviewDblClick(staleRow);
    EXPECT_EQ(view_.WentTo, "");
    EXPECT_EQ(view_.Current, Page::Review);
}

TEST_F(RulesPickersTest, AFolderRunAppliesTheRulesFileOfTheFolderPage) {
    view_.Fields[Field::SourceFolder] = dir_.File("src");
    view_.Fields[Field::OutputFolder] = dir_.File("out");
    view_.Fields[Field::FolderRules] = dir_.File("bad.toml");
    folder_.btnStartClick();
    // The rules are read before the run starts, so a bad file leaves nothing to wait for and no
    // output folder.
    EXPECT_FALSE(folder_.Running());
    ASSERT_EQ(prompts_.Events.size(), 1u);
    EXPECT_EQ(prompts_.Events[0].rfind("error: rules file ", 0), 0u) << prompts_.Events[0];
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "out"));

    view_.Fields[Field::FolderRules] = dir_.File("rules.toml");
    folder_.btnStartClick();
    WaitForEnd();
    EXPECT_NE(dir_.Read("out/Rep1.dfm").find("object Rule1: TZVShape"), std::string::npos);
    // The form and its unit are one pair and give one result.
    ASSERT_EQ(folder_.Results().size(), 1u);
    for (const Finding& f : folder_.Results()[0].Findings)
        EXPECT_EQ(f.Level, Finding::Severity::Note) << f.Message;
}

TEST_F(RulesPickersTest, BothRulesFilesAreRemembered) {
    // The two fields get different files, so that a mix-up of their stored values would show. The
    // second view starts blank and can get them only from the store.
    view_.Fields[Field::Rules] = dir_.File("rules.toml");
    view_.Fields[Field::FolderRules] = dir_.File("bad.toml");
    settings::Save(store_, view_);
    FakeView again;
    settings::Load(store_, again);
    EXPECT_EQ(again.Fields[Field::Rules], dir_.File("rules.toml"));
    EXPECT_EQ(again.Fields[Field::FolderRules], dir_.File("bad.toml"));
}

} // namespace
} // namespace zv::test
