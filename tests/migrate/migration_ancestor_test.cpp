// Trees holding several copies of an application: each descendant is
// converted against the ancestor of its own copy, as `convert` finds it.
#include "migrate/migrate_tree.h"

#include "base/errors.h"
#include "core/run.h"
#include "form/form_file_text.h"
#include "inherit/ancestor_index.h"
#include "inherit/descendant_run.h"
#include "migrate/migrate_window.h"
#include "migrate/migration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

namespace zv {
namespace {

namespace fs = std::filesystem;

// Changes the first match only. If the text is not found, the test is marked as failed but goes on
// with the text unchanged; otherwise a changed fixture would quietly make both copies alike.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// app1/ and app2/, each with its base form of class TBaseRep and the same
// two descendants; app2's base already has the two columns the descendant
// sets, so the descendant converted against it states fewer changes.
struct TwoCopies {
    // Writes six files per copy: the base form and unit, and a form and unit for each of two
    // descendants. The descendants are the same bytes in both copies, so a difference in their
    // output can come only from the base or the place.
    explicit TwoCopies(const test::TempDir& dir) : Root(dir.File("tree")) {
        for (const char* app : {"app1", "app2"}) {
            const std::string at = Root + "/" + app;
            std::string base = test::ReadFixture("inherit/base.dfm");
            if (std::string(app) == "app2")
                base = Replaced(base, "Columns = 1", "Columns = 2");
            test::MigrateTree::Put(at + "/base/base.dfm", base);
            test::MigrateTree::Put(at + "/base/base.pas", test::ReadFixture("inherit/base.pas"));
            for (const char* child : {"child_text", "child_bin"})
                for (const char* ext : {".dfm", ".pas"})
                    test::MigrateTree::Put(
                        at + "/reports/" + child + ext,
                        test::ReadFixture(std::string("inherit/") + child + ext));
        }
    }
    // Returns the path without an extension, as MigrateWindow::Source takes it, while Base returns
    // the full name of the form.
    std::string Child(const char* app, const char* child) const {
        return Root + "/" + app + "/reports/" + child;
    }
    std::string Base(const char* app) const { return Root + "/" + app + "/base/base.dfm"; }
    std::string Root;
};

// Migrates the whole tree in one run and then converts each descendant on its own where it stands.
// The two outputs must agree byte for byte, and a note must name the ancestor that was used.
TEST(MigrationAncestors, EachCopyOfAnApplicationIsConvertedAgainstItsOwnBase) {
    test::TempDir dir;
    const TwoCopies tree(dir);
    MigrateOptions o;
    o.Paths = {tree.Root};
    o.Mode = MigrateOptions::Output::OutFolder;
    o.OutDir = dir.File("out");
    // The test looks for a note in the printed output below, so notes are asked for.
    o.Notes = true;
    o.Jobs = 2;
    const test::Outcome r = test::Migrate(o);
    ASSERT_EQ(r.Code, 0) << r.Err;

    std::map<std::string, std::string> converted;
    for (const char* app : {"app1", "app2"}) {
        for (const char* child : {"child_text", "child_bin"}) {
            const std::string at = std::string(app) + " " + child;
            // What `convert` writes for the same source, where it stands.
            MigrateWindow win;
            win.Source = tree.Child(app, child);
            win.Dest = dir.File(std::string("convert/") + app + "/" + child);
            // The single conversion is told to write text for child_text and binary for child_bin.
            // The bytes can match the migrated file only if both runs write the same format.
            win.FormAsText = std::string(child) == "child_text";
            // The folder is made first, because the destination lies two levels below the
            // temporary folder.
            fs::create_directories(test::Utf8Path(dir.File(std::string("convert/") + app)));
            ConversionContext ctx;
            ASSERT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted) << at;
            const std::string form = std::string(app) + "/reports/" + child + ".dfm";
            converted[at] = dir.Read("out/" + form);
            EXPECT_EQ(converted[at], dir.Read(win.Dest + ".dfm")) << at;
            // Both sides pass through Slashes, so mixed separators in the paths do not decide the
            // result.
            EXPECT_NE(test::Slashes(r.Out).find(test::Slashes(
                          tree.Root + "/" + form + "(1): Note: Converted against its ancestor " +
                          tree.Base(app))),
                      std::string::npos)
                << at << "\n"
                << r.Out;
        }
    }
    // The descendant's source is the same in both copies, so equal results would mean that one
    // base had served both. The Columns value, 1 in app1 and 2 in app2, is what sets them apart.
    EXPECT_NE(converted["app1 child_text"], converted["app2 child_text"]);
}

// The descendants of one copy share its converted base; the other copy's
// descendants get theirs.
TEST(MigrationAncestors, EachDistinctAncestorIsConvertedOnceForItsDescendants) {
    test::TempDir dir;
    const TwoCopies tree(dir);
    std::vector<std::string> forms;
    for (const char* app : {"app1", "app2"}) {
        forms.push_back(tree.Base(app));
        for (const char* child : {"child_text", "child_bin"})
            forms.push_back(tree.Child(app, child) + ".dfm");
    }
    // Covers all six forms, three per copy, so a base from the wrong copy is there to be found. It
    // must outlive the contexts, which hold a plain pointer to it.
    const FormIndex index(forms);
    std::map<std::string, std::shared_ptr<const SharedAncestor>> used;
    for (const char* app : {"app1", "app2"}) {
        for (const char* child : {"child_text", "child_bin"}) {
            // Each descendant gets a new context; the index is the one object handed to all four,
            // so the ancestor is shared across separate conversions.
            ConversionContext ctx;
            ctx.FFormIndex = &index;
            ctx.FSrcDfmName = tree.Child(app, child) + ".dfm";
            // The text comes from the fixture, which has the same bytes as the file in the tree.
            // FSrcDfmName is what says which copy the descendant belongs to.
            std::string text = test::ReadFixture(std::string("inherit/") + child + ".dfm");
            ctx.FConvert.DfmIn.LoadFromText(FormFileText(std::move(text)));
            ctx.FConvert.PasIn.LoadFromText(
                test::ReadFixture(std::string("inherit/") + child + ".pas"));
            const std::optional<DescendantJob> job = StartDescendant(ctx);
            ASSERT_TRUE(job) << app << " " << child;
            EXPECT_EQ(job->Ancestor->Chain.Paths.front(), tree.Base(app));
            // The entry is null for the first descendant of a copy and then holds its ancestor for
            // the second.
            auto& shared = used[app];
            if (shared) {
                // Compares pointers, not contents: a second conversion of the same base would give
                // equal data but another object, and fail here.
                EXPECT_EQ(job->Ancestor, shared) << app << " " << child;
            }
            shared = job->Ancestor;
        }
    }
    // Without this check, one ancestor serving both copies could pass the sharing test above.
    EXPECT_NE(used["app1"], used["app2"]);
}

TEST(MigrationAncestors, AnAncestorThatDoesNotReadIsNamedInItsDescendantsFailure) {
    test::TempDir dir;
    const TwoCopies tree(dir);
    // It still splits into objects, but a value is missing.
    test::MigrateTree::Put(tree.Base("app1"), Replaced(test::ReadFixture("inherit/base.dfm"),
                                                       "Caption = 'Base'", "Caption ="));
    // The path and the opening bracket of the position; the line number after it is left open.
    const std::string unread = tree.Base("app1") + "(";
    MigrateOptions o;
    // The root is app1 itself, so the failures name the descendants as reports/..., without the
    // copy's folder.
    o.Paths = {tree.Root + "/app1"};
    o.Mode = MigrateOptions::Output::DryRun;
    const test::Outcome r = test::Migrate(o);
    EXPECT_EQ(r.Code, 1);
    // Both descendants depend on the broken base, and each must report it under its own name, not
    // just the first one to meet it.
    for (const char* child : {"child_text", "child_bin"})
        EXPECT_NE(test::Slashes(r.Err).find(std::string("failed reports/") + child +
                                            ".dfm: " + test::Slashes(unread)),
                  std::string::npos)
            << r.Err;

    MigrateWindow win;
    win.Source = tree.Child("app1", "child_text");
    win.Dest = dir.File("Out");
    ConversionContext ctx;
    try {
        btnConvertClick(ctx, win);
        // Reached only if nothing was thrown. A single conversion reports this failure as an
        // Error, not as a RunOutcome.
        ADD_FAILURE() << "converted";
    } catch (const Error& e) {
        // rfind with position 0 can match only at the start, so the message must begin with the
        // ancestor's path, not the descendant's.
        EXPECT_EQ(test::Slashes(e.what()).rfind(test::Slashes(unread), 0), 0u) << e.what();
    }
}

} // namespace
} // namespace zv
