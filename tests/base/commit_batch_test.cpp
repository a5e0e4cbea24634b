// Three pairs, each with two backups, committed in one round
// (StagedFiles::CommitEach) and stopped at every step of the file layer, by
// a failure of the step or by the end of the process there. Each pair is
// wholly old or wholly new on its own, a failed step fails only the pair it
// hits, and after the next run's recovery no other file is left. The pairs
// lie in a folder each, with a journal each, or all in one folder, where
// they share one journal.
#include "base/commit_journal.h"
#include "base/errors.h"
#include "base/file_fault.h"
#include "base/staged_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

namespace fs = std::filesystem;

using test::Listing;

constexpr const char* Pairs[] = {"a", "b", "c"};

struct FaultReset {
    ~FaultReset() {
        file_fault::FailStep(0);
        file_fault::KillAtStep(0);
    }
};

struct BatchScene {
    test::TempDir dir;
    bool oneFolder = false;

    // A pair's file, or its backup, by extension.
    std::string Name(const std::string& pair, const char* ext, bool backup = false) const {
        const std::string folder = oneFolder ? "" : pair + "/";
        return folder + (backup ? "bk/" : "") + (oneFolder ? pair : "X") + ext;
    }

    void Reset() const {
        fs::remove_all(dir.Path());
        for (const std::string p : Pairs) {
            fs::create_directories(dir.Path() / fs::path(Name(p, ".pas", true)).parent_path());
            dir.Write(Name(p, ".pas"), "old unit " + p);
            dir.Write(Name(p, ".dfm"), "old form " + p);
        }
    }

    // Whether each pair failed.
    std::vector<bool> Commit() const {
        std::vector<StagedFiles> sets;
        try {
            for (const std::string p : Pairs) {
                StagedFiles staged(StagedFiles::Flush::OnCommit);
                staged.Stage(dir.File(Name(p, ".pas")), std::string_view("new unit " + p));
                staged.Stage(dir.File(Name(p, ".dfm")), std::string_view("new form " + p));
                staged.StageNew(dir.File(Name(p, ".pas", true)), std::string_view("old unit " + p));
                staged.StageNew(dir.File(Name(p, ".dfm", true)), std::string_view("old form " + p));
                sets.push_back(std::move(staged));
            }
        } catch (const Error&) {
            return std::vector<bool>(std::size(Pairs), true);
        }
        std::vector<StagedFiles*> pointers;
        for (StagedFiles& set : sets)
            pointers.push_back(&set);
        std::vector<bool> failed;
        for (const std::exception_ptr& failure : StagedFiles::CommitEach(pointers))
            failed.push_back(failure != nullptr);
        return failed;
    }

    // Whether each pair is new; fails the test when one is neither, or when
    // a file is left that belongs to no pair.
    std::vector<bool> CheckWhole(const std::string& where) const {
        std::vector<bool> isNew;
        std::map<fs::path, std::set<std::string>> expected;
        for (const std::string p : Pairs) {
            const std::string at = where + ", pair " + p;
            const bool pairNew = dir.Read(Name(p, ".pas")) == "new unit " + p;
            const std::string form = pairNew ? "new form " : "old form ";
            EXPECT_EQ(dir.Read(Name(p, ".dfm")), form + p) << at;
            for (const char* ext : {".pas", ".dfm"}) {
                const fs::path file = dir.Path() / Name(p, ext);
                expected[file.parent_path()].insert(file.filename().string());
                const fs::path backup = dir.Path() / Name(p, ext, true);
                expected[file.parent_path()].insert("bk");
                expected[backup.parent_path()];
                // After a kill, a pair left old may have its backups made.
                if (pairNew || fs::exists(backup)) {
                    expected[backup.parent_path()].insert(backup.filename().string());
                    EXPECT_EQ(dir.Read(Name(p, ext, true)),
                              dir.Read(Name(p, ext)).replace(0, 3, "old"))
                        << at;
                }
            }
            isNew.push_back(pairNew);
        }
        for (const auto& [folder, files] : expected)
            EXPECT_EQ(Listing(folder), files) << where << ", in " << folder;
        return isNew;
    }
};

void AFailedStepFailsOnlyThePairItHits(bool oneFolder) {
    FaultReset reset;
    BatchScene scene;
    scene.oneFolder = oneFolder;
    int oneOfThree = 0;
    for (long n = 1;; ++n) {
        const std::string where = "step " + std::to_string(n);
        scene.Reset();
        file_fault::FailStep(n);
        const std::vector<bool> failed = scene.Commit();
        const long steps = file_fault::StepsTaken();
        file_fault::FailStep(0);
        const std::vector<bool> isNew = scene.CheckWhole(where);
        for (std::size_t i = 0; i < isNew.size(); ++i)
            EXPECT_EQ(isNew[i], !failed[i]) << where;
        // Once all are staged, a failure is the one pair's own, but for the
        // journal that pairs of one folder share.
        const auto failures = std::count(failed.begin(), failed.end(), true);
        EXPECT_TRUE(failures <= 1 || failures == 3) << where;
        oneOfThree += failures == 1;
        if (n > steps)
            break;
        ASSERT_LT(n, 200);
    }
    EXPECT_GT(oneOfThree, 10);
}

#ifndef _WIN32
// How many kills left some pairs new and some old.
int KillsThatLeaveMixedPairs(bool oneFolder) {
    FaultReset reset;
    BatchScene scene;
    scene.oneFolder = oneFolder;
    int mixed = 0;
    for (long n = 1;; ++n) {
        const std::string where = "killed at " + std::to_string(n);
        scene.Reset();
        const pid_t child = ::fork();
        EXPECT_GE(child, 0);
        if (child == 0) {
            file_fault::KillAtStep(n);
            scene.Commit();
            ::_exit(0);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        const bool killed = WIFEXITED(status) && WEXITSTATUS(status) == 137;
        EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << where;

        std::vector<std::string> messages;
        RecoverTree(scene.dir.File(""), messages);
        const std::vector<bool> isNew = scene.CheckWhole(where);
        mixed += killed && std::count(isNew.begin(), isNew.end(), true) % 3 != 0;
        if (!killed)
            break;
        if (n >= 200) {
            ADD_FAILURE() << "the steps do not end";
            break;
        }
    }
    return mixed;
}
#endif

} // namespace

TEST(CommitBatch, AFailedStepFailsOnlyThePairItHits) {
    for (const bool oneFolder : {false, true}) {
        SCOPED_TRACE(oneFolder ? "one folder" : "a folder each");
        AFailedStepFailsOnlyThePairItHits(oneFolder);
    }
}

#ifndef _WIN32
TEST(CommitBatch, AKillAtAnyStepLeavesEachPairWholeAfterRecovery) {
    // Kills between the journals of pairs in folders of their own leave some
    // pairs new and some old.
    {
        SCOPED_TRACE("a folder each");
        EXPECT_GT(KillsThatLeaveMixedPairs(false), 0);
    }
    // Pairs of one folder share a journal, so that they end alike.
    {
        SCOPED_TRACE("one folder");
        EXPECT_EQ(KillsThatLeaveMixedPairs(true), 0);
    }
}
#endif

} // namespace zv
