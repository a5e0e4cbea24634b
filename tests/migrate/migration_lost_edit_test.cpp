// A source saved by its author while the run converts it: its pair is left
// as it is now, edit and all, and the next run converts it.
#include "migrate/migrate_tree.h"

#include "core/run.h"
#include "migrate/migration.h"
#include "support/recording_window.h"
#include "support/source_check_hook.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zv {
namespace {

namespace fs = std::filesystem;

// The files under the run's backup folders, by path relative to the tree.
std::map<std::string, std::string> Backups(const std::string& root) {
    std::map<std::string, std::string> out;
    for (const auto& [path, bytes] : test::ReadTree(root))
        if (path.starts_with("zvconvert-backup/") && !path.ends_with(".txt") &&
            !path.ends_with(".json") && !path.ends_with(".html"))
            out[path.substr(path.find('/', 17) + 1)] = bytes;
    return out;
}

TEST(MigrationLostEdits, APairWhoseUnitIsSavedDuringTheRunFailsAndKeepsTheEdit) {
    test::TempDir dir;
    const std::string root = dir.File("tree");
    const std::string unit = test::ReadFixture("cli/Sales.pas");
    const std::string form = test::ReadFixture("cli/Sales.dfm");
    for (const char* folder : {"/a/", "/b/"}) {
        test::MigrateTree::Put(root + folder + "Sales.pas", unit);
        test::MigrateTree::Put(root + folder + "Sales.dfm", form);
    }
    const std::string edited = unit + "// saved by its author\r\n";
    MigrateOptions o;
    o.Paths = {root};
    o.Mode = MigrateOptions::Output::InPlace;
    test::Outcome r;
    {
        bool saved = false;
        const test::SourceCheckHook hook([&] {
            if (!std::exchange(saved, true))
                test::MigrateTree::Put(root + "/a/Sales.pas", edited);
        });
        r = test::Migrate(o);
    }
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(test::Slashes(r.Err).find(
                  test::Slashes("failed a/Sales.dfm: " + root +
                                "/a/Sales.pas changed while it was being converted; run again\n")),
              std::string::npos)
        << r.Err;
    auto files = test::ReadTree(root);
    EXPECT_EQ(files.at("a/Sales.pas"), edited);
    EXPECT_EQ(files.at("a/Sales.dfm"), form);
    EXPECT_NE(files.at("b/Sales.pas"), unit);
    EXPECT_EQ(Backups(root),
              (std::map<std::string, std::string>{{"b/Sales.pas", unit}, {"b/Sales.dfm", form}}));

    // The next run converts the pair as it is now and keeps the edit in its backup.
    r = test::Migrate(o);
    EXPECT_EQ(r.Code, 0) << r.Err;
    files = test::ReadTree(root);
    EXPECT_NE(files.at("a/Sales.pas"), edited);
    EXPECT_EQ(Backups(root).at("a/Sales.pas"), edited);
}

// `convert --force` onto its own source under another name replaces it;
// onto another destination it loses nothing and goes ahead.
TEST(RunLostEdits, ConvertOntoItsOwnSourceKeepsAnEditSavedMeanwhile) {
    test::TempDir dir;
    const std::string unit = test::ReadFixture("cli/Sales.pas");
    const std::string form = test::ReadFixture("cli/Sales.dfm");
    fs::create_directories(dir.Path() / "out");
    const test::SourceCheckHook hook([&] { dir.Write("src/Sales.pas", unit + "// saved\r\n"); });
    for (const char* dest : {"src/./Sales", "out/Sales"}) {
        test::MigrateTree::Put(dir.File("src/Sales.pas"), unit);
        test::MigrateTree::Put(dir.File("src/Sales.dfm"), form);
        test::RecordingWindow win;
        win.Source = dir.File("src/Sales");
        win.Dest = dir.File(dest);
        ConversionContext ctx;
        if (std::string(dest) == "out/Sales") {
            EXPECT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
            EXPECT_NE(dir.Read("out/Sales.pas"), unit);
        } else {
            try {
                btnConvertClick(ctx, win);
                ADD_FAILURE() << "converted";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()),
                          win.Source + ".pas changed while it was being converted; run again");
            }
            EXPECT_EQ(dir.Read("src/Sales.pas"), unit + "// saved\r\n");
            EXPECT_EQ(dir.Read("src/Sales.dfm"), form);
            EXPECT_EQ(test::Listing(dir.Path() / "src"),
                      (std::set<std::string>{"Sales.dfm", "Sales.pas"}));
        }
    }
}

} // namespace
} // namespace zv
