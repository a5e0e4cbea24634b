/*
 * Checks how a form's ancestor is looked for on disk when neither an index nor an ancestor file is
 * given. AncestorSearchLevels groups the candidate files by their distance from the form's folder,
 * and SearchAncestor returns the chain for the first candidate of the wanted class that can be
 * read. A full run through btnConvertClick then has to find the ancestor without any hint. Each
 * test lays out its own folder tree, since the result depends on where the files stand.
 */
#include "core/run.h"
#include "inherit/ancestor_search.h"
#include "inherit/descendant_run.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zv {
namespace {

std::string Fixture(const std::string& name) {
    return test::ReadFixture("inherit/" + name);
}

// A tree like a project's: reports in folders of their own, the ancestor in
// a folder beside them or one further up.
TEST(AncestorSearch, LevelsGoFromTheFormsFolderOutwards) {
    test::TempDir dir;
    for (const char* folder : {"app/reports/ledger", "app/reports/journal", "app/base/deep",
                               "app/reports/ledger/below", "far"})
        std::filesystem::create_directories(dir.Path() / folder);
    for (const char* file :
         {"app/reports/ledger/Child.dfm", "app/reports/ledger/Other.DFM",
          "app/reports/ledger/below/Hidden.dfm", "app/reports/journal/Journal.dfm",
          "app/reports/Top.dfm", "app/base/Base.dfm", "app/base/deep/Deeper.dfm", "far/Far.dfm",
          "app/reports/ledger/Child.pas"})
        dir.Write(file, "object X: TX\r\nend\r\n");

    const auto levels = AncestorSearchLevels(dir.File("app/reports/ledger/Child.dfm"));
    // Level 0 is the form's own folder without the form itself, level 1 its parent folder followed
    // by the folders beside it, level 2 the same one step up. Folders below the form's own and
    // below a neighbour are left out, hence no Hidden.dfm or Deeper.dfm, and far lies one step
    // beyond the last level.
    ASSERT_EQ(levels.size(), 3u);
    auto names = [&](std::size_t level) {
        std::vector<std::string> out;
        for (const std::string& path : levels[level])
            out.push_back(test::Slashes(
                std::filesystem::relative(test::Utf8Path(path), dir.Path()).generic_string()));
        return out;
    };
    EXPECT_EQ(names(0), std::vector<std::string>{"app/reports/ledger/Other.DFM"});
    EXPECT_EQ(names(1),
              (std::vector<std::string>{"app/reports/Top.dfm", "app/reports/journal/Journal.dfm"}));
    EXPECT_EQ(names(2), std::vector<std::string>{"app/base/Base.dfm"});
}

// A descendant converted from its own folder finds its ancestor in a folder
// beside it, by the command line's run as by the window's.
TEST(AncestorSearch, RunFindsTheAncestorBesideTheFormsFolder) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "base");
    std::filesystem::create_directories(dir.Path() / "child");
    dir.Write("base/base.dfm", Fixture("base.dfm"));
    dir.Write("base/base.pas", Fixture("base.pas"));
    dir.Write("child/child_bin.dfm", Fixture("child_bin.dfm"));
    dir.Write("child/child_bin.pas", Fixture("child_bin.pas"));

    test::RecordingWindow win;
    win.Source = dir.File("child/child_bin");
    win.Dest = dir.File("child/out");
    win.AsText = true;
    ConversionContext ctx;
    ASSERT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
    ASSERT_FALSE(ctx.Review.Findings().empty());
    EXPECT_EQ(test::Slashes(ctx.Review.Findings()[0].Message),
              test::Slashes("Converted against its ancestor " + dir.File("base/base.dfm")));
    EXPECT_EQ(dir.Read("child/out.dfm"), Fixture("child_bin.expected.dfm"));
}

// Forms are passed over by their first line; of those that claim the class,
// the first that reads is taken, the nearest folder first.
TEST(AncestorSearch, TakesTheNearestFormOfTheClassThatReads) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "app/child");
    const std::string base = "object Base: TBase\r\n  Left = 1\r\nend\r\n";
    dir.Write("app/child/Child.dfm", "inherited Child: TChild\r\nend\r\n");
    dir.Write("app/child/Child.pas", "type\r\n  TChild = class(TBase)\r\n");
    // A.dfm claims TBase in its first line but has no closing end, and B.dfm is of another class,
    // so C.dfm is the first that serves although A.dfm sorts before it.
    dir.Write("app/child/A.dfm", "object Base: TBase\r\n  Left = 2\r\n");
    dir.Write("app/child/B.dfm", "object Other: TOther\r\nend\r\n");
    dir.Write("app/child/C.dfm", base);
    dir.Write("app/Above.dfm", base);

    auto found = SearchAncestor(dir.File("app/child/Child.dfm"), "TBase");
    ASSERT_TRUE(found);
    EXPECT_EQ(test::Slashes(found->Paths.at(0)), test::Slashes(dir.File("app/child/C.dfm")));

    // With C.dfm gone no form in the child's folder serves, and the search has to go on to the
    // folder above.
    std::filesystem::remove(test::Utf8Path(dir.File("app/child/C.dfm")));
    found = SearchAncestor(dir.File("app/child/Child.dfm"), "TBase");
    ASSERT_TRUE(found);
    EXPECT_EQ(test::Slashes(found->Paths.at(0)), test::Slashes(dir.File("app/Above.dfm")));
    EXPECT_FALSE(SearchAncestor(dir.File("app/child/Child.dfm"), "TMissing"));
}

} // namespace
} // namespace zv
