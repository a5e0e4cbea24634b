// A commit that replaces the sources it was made from goes ahead only while
// they hold what was read: an edit saved meanwhile is never lost.
#include "base/errors.h"
#include "base/source_stamp.h"
#include "base/staged_files.h"
#include "support/source_check_hook.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

namespace zv {
namespace {

namespace fs = std::filesystem;

TEST(SourceStamp, ACommitOverItsSourceFailsOnlyWhenTheSourceNoLongerHoldsWhatWasRead) {
    const std::string old = "unit a; { as read }\r\n";
    struct Case {
        const char* what;
        std::function<void(const test::TempDir&)> edit;
        bool lost; // the commit would lose what the edit left
    };
    const Case cases[] = {
        {"not touched", [](const test::TempDir&) {}, false},
        {"saved longer",
         [&](const test::TempDir& dir) { dir.Write("a.pas", old + "{ saved }\r\n"); }, true},
        {"saved at its size, its time put back",
         [&](const test::TempDir& dir) {
             const auto time = fs::last_write_time(dir.Path() / "a.pas");
             dir.Write("a.pas", "unit a; { as SAVED}\r\n");
             fs::last_write_time(dir.Path() / "a.pas", time);
         },
         true},
        {"removed", [](const test::TempDir& dir) { fs::remove(dir.Path() / "a.pas"); }, true},
        {"touched only",
         [](const test::TempDir& dir) {
             fs::last_write_time(dir.Path() / "a.pas",
                                 fs::last_write_time(dir.Path() / "a.pas") + std::chrono::hours(1));
         },
         false},
        {"replaced by a copy of itself",
         [&](const test::TempDir& dir) {
             dir.Write("copy.tmp", old);
             fs::rename(dir.Path() / "copy.tmp", dir.Path() / "a.pas");
         },
         false},
    };
    for (const bool aged : {false, true}) {
        for (const Case& c : cases) {
            const std::string at = std::string(c.what) + (aged ? ", an old file" : ", a new file");
            test::TempDir dir;
            dir.Write("a.pas", old);
            if (aged)
                fs::last_write_time(dir.Path() / "a.pas",
                                    fs::file_time_type::clock::now() - std::chrono::hours(24));
            SourceStamp stamp;
            ASSERT_EQ(ReadStamped(dir.File("a.pas"), stamp), old);
            StagedFiles staged;
            staged.Stage(dir.File("a.pas"), "unit a; { converted }\r\n");
            staged.Stage(dir.File("a.dfm"), "converted form");
            staged.Expect(stamp);
            std::string left;
            const test::SourceCheckHook hook([&] {
                c.edit(dir);
                left = fs::exists(dir.Path() / "a.pas") ? dir.Read("a.pas") : "(none)";
            });
            if (!c.lost) {
                EXPECT_NO_THROW(staged.Commit()) << at;
                EXPECT_EQ(dir.Read("a.pas"), "unit a; { converted }\r\n") << at;
                continue;
            }
            try {
                staged.Commit();
                ADD_FAILURE() << at << ": committed";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()),
                          dir.File("a.pas") + " changed while it was being converted; run again")
                    << at;
            }
            EXPECT_EQ(fs::exists(dir.Path() / "a.pas") ? dir.Read("a.pas") : "(none)", left) << at;
            std::set<std::string> files;
            if (left != "(none)")
                files.insert("a.pas");
            EXPECT_EQ(test::Listing(dir.Path()), files) << at;
        }
    }
}

} // namespace
} // namespace zv
