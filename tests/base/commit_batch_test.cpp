// Three pairs, each with two backups, committed in one round
// (StagedFiles::CommitEach) and stopped at every step of the file layer, by
// a failure of the step or by the end of the process there. Each pair is
// wholly old or wholly new on its own, a failed step fails only the pair it
// hits, and after the next run's recovery no other file is left.
#include "base/commit_journal.h"
#include "base/errors.h"
#include "base/file_fault.h"
#include "base/staged_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

    void Reset() const {
        fs::remove_all(dir.Path());
        for (const std::string p : Pairs) {
            fs::create_directories(dir.Path() / p / "bk");
            dir.Write(p + "/X.pas", "old unit " + p);
            dir.Write(p + "/X.dfm", "old form " + p);
        }
    }

    // Whether each pair failed.
    std::vector<bool> Commit() const {
        std::vector<StagedFiles> sets;
        try {
            for (const std::string p : Pairs) {
                StagedFiles staged(StagedFiles::Flush::OnCommit);
                staged.Stage(dir.File(p + "/X.pas"), std::string_view("new unit " + p));
                staged.Stage(dir.File(p + "/X.dfm"), std::string_view("new form " + p));
                staged.StageNew(dir.File(p + "/bk/X.pas"), std::string_view("old unit " + p));
                staged.StageNew(dir.File(p + "/bk/X.dfm"), std::string_view("old form " + p));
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

    // Whether each pair is new; fails the test when one is neither.
    std::vector<bool> CheckWhole(const std::string& where) const {
        std::vector<bool> isNew;
        for (const std::string p : Pairs) {
            const std::string at = where + ", pair " + p;
            EXPECT_EQ(Listing(dir.Path() / p), (std::set<std::string>{"X.dfm", "X.pas", "bk"}))
                << at;
            const bool pairNew = dir.Read(p + "/X.pas") == "new unit " + p;
            const std::string form = pairNew ? "new form " : "old form ";
            EXPECT_EQ(dir.Read(p + "/X.dfm"), form + p) << at;
            const std::set<std::string> backups =
                pairNew ? std::set<std::string>{"X.dfm", "X.pas"} : std::set<std::string>{};
            EXPECT_EQ(Listing(dir.Path() / p / "bk"), backups) << at;
            isNew.push_back(pairNew);
        }
        return isNew;
    }
};

} // namespace

TEST(CommitBatch, AFailedStepFailsOnlyThePairItHits) {
    FaultReset reset;
    BatchScene scene;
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
        // Once all are staged, a failure is the one pair's own.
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
TEST(CommitBatch, AKillAtAnyStepLeavesEachPairWholeAfterRecovery) {
    FaultReset reset;
    BatchScene scene;
    int mixed = 0;
    for (long n = 1;; ++n) {
        const std::string where = "killed at " + std::to_string(n);
        scene.Reset();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            file_fault::KillAtStep(n);
            scene.Commit();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const bool killed = WEXITSTATUS(status) == 137;
        ASSERT_TRUE(killed || WEXITSTATUS(status) == 0) << where;

        std::vector<std::string> messages;
        RecoverTree(scene.dir.File(""), messages);
        const std::vector<bool> isNew = scene.CheckWhole(where);
        mixed += killed && std::count(isNew.begin(), isNew.end(), true) % 3 != 0;
        if (!killed)
            break;
        ASSERT_LT(n, 200);
    }
    // Kills between the pairs' renames leave some pairs new and some old.
    EXPECT_GT(mixed, 0);
}
#endif

} // namespace zv
