// A commit of a pair and its two backups, stopped at every step of the file
// layer, by a failure of the step or by the end of the process there; then
// the next run's recovery. Afterwards the pair is wholly old (no backups) or
// wholly new (backups holding the originals), no other file is left, and a
// second commit completes the job.
#include "base/commit_journal.h"
#include "base/errors.h"
#include "base/file_fault.h"
#include "base/staged_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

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

struct FaultReset {
    ~FaultReset() {
        file_fault::FailStep(0);
        file_fault::KillAtStep(0);
        file_fault::FailLinks(false);
    }
};

struct CommitScene {
    test::TempDir dir;

    std::string Backup(const std::string& name) const { return dir.File("bk/" + name); }

    void Reset() const {
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path() / "bk");
        dir.Write("X.pas", "old unit");
        dir.Write("X.dfm", "old form");
    }

    void Commit() const {
        StagedFiles staged;
        staged.Stage(dir.File("X.pas"), std::string_view("new unit"));
        staged.Stage(dir.File("X.dfm"), std::string_view("new form"));
        staged.StageNew(Backup("X.pas"), std::string_view("old unit"));
        staged.StageNew(Backup("X.dfm"), std::string_view("old form"));
        staged.Commit();
    }

    void Recover() const {
        std::vector<std::string> messages;
        RecoverTree(dir.File(""), messages);
    }

    // True when the pair is new; fails the test when it is neither.
    bool CheckWhole(const std::string& where) const {
        EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"X.dfm", "X.pas", "bk"})) << where;
        const bool isNew = dir.Read("X.pas") == "new unit";
        if (isNew) {
            EXPECT_EQ(dir.Read("X.dfm"), "new form") << where;
            EXPECT_EQ(Listing(dir.Path() / "bk"), (std::set<std::string>{"X.dfm", "X.pas"}))
                << where;
            EXPECT_EQ(dir.Read("bk/X.pas"), "old unit") << where;
            EXPECT_EQ(dir.Read("bk/X.dfm"), "old form") << where;
        } else {
            EXPECT_EQ(dir.Read("X.pas"), "old unit") << where;
            EXPECT_EQ(dir.Read("X.dfm"), "old form") << where;
            // A backup's journal is in its own folder, in place before the
            // pair's: a kill between the two leaves copies of the originals.
            for (const std::string& name : Listing(dir.Path() / "bk"))
                EXPECT_EQ(dir.Read("bk/" + name), dir.Read(name)) << where;
        }
        return isNew;
    }

    // A new run puts its backups in a folder of its own.
    void NewBackupFolder() const {
        fs::remove_all(dir.Path() / "bk");
        fs::create_directories(dir.Path() / "bk");
    }
};

} // namespace

TEST(CommitRecovery, AFailedStepLeavesThePairWhole) {
    FaultReset reset;
    for (bool links : {true, false}) {
        CommitScene scene;
        bool failedLate = false;
        for (long n = 1;; ++n) {
            const std::string where =
                std::string(links ? "links" : "no links") + ", step " + std::to_string(n);
            scene.Reset();
            file_fault::FailLinks(!links);
            file_fault::FailStep(n);
            bool failed = false;
            try {
                scene.Commit();
            } catch (const Error&) {
                failed = true;
            }
            const long steps = file_fault::StepsTaken();
            file_fault::FailStep(0);
            // Nothing is left for the next run to do.
            EXPECT_EQ(scene.CheckWhole(where), !failed) << where;
            failedLate |= failed && n > 12;
            if (n > steps)
                break;
            ASSERT_LT(n, 100);
        }
        EXPECT_TRUE(failedLate);
    }
}

#ifndef _WIN32
TEST(CommitRecovery, AKillAtAnyStepIsFinishedOrRolledBackByTheNextRun) {
    FaultReset reset;
    for (bool links : {true, false}) {
        CommitScene scene;
        int finished = 0, rolledBack = 0;
        for (long n = 1;; ++n) {
            const std::string where =
                std::string(links ? "links" : "no links") + ", killed at " + std::to_string(n);
            scene.Reset();
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                file_fault::FailLinks(!links);
                file_fault::KillAtStep(n);
                try {
                    scene.Commit();
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const bool killed = WEXITSTATUS(status) == 137;
            ASSERT_TRUE(killed || WEXITSTATUS(status) == 0) << where;

            scene.Recover();
            const bool isNew = scene.CheckWhole(where);
            (isNew ? finished : rolledBack) += killed ? 1 : 0;
            if (!isNew) {
                // The second run completes the job.
                scene.NewBackupFolder();
                scene.Commit();
                EXPECT_TRUE(scene.CheckWhole(where + ", then committed again"));
            }
            if (!killed)
                break;
            ASSERT_LT(n, 100);
        }
        // Kills before the journal roll back, kills after it roll forward.
        EXPECT_GT(finished, 0);
        EXPECT_GT(rolledBack, 0);
    }
}
#endif

TEST(CommitRecovery, AJournalWithADamagedStagedFileRollsBack) {
    CommitScene scene;
    scene.Reset();
    std::vector<JournalEntry> entries;
    for (const char* name : {"X.pas", "X.dfm"}) {
        JournalEntry e;
        const std::string n = entries.empty() ? "1" : "2";
        e.Target = scene.dir.File(name);
        e.Temp = scene.dir.File(".zvconvert-1" + n + ".tmp");
        e.Kept = scene.dir.File(".zvconvert-2" + n + ".keep");
        e.Existed = true;
        ContentHash hash;
        hash.Add("new");
        e.Size = 3;
        e.Hash = hash.Value();
        entries.push_back(e);
    }
    // The unit was replaced already, its old self kept; the form's staged
    // file lost its contents.
    fs::rename(entries[0].Target, entries[0].Kept);
    scene.dir.Write("X.pas", "new");
    scene.dir.Write(".zvconvert-12.tmp", "ne");
    WriteJournal(entries);
    scene.Recover();
    EXPECT_FALSE(scene.CheckWhole("damaged"));
}

TEST(CommitRecovery, StrayFilesOfTheFileLayerAreRemovedButKeptOnesStay) {
    test::TempDir dir;
    dir.Write(".zvconvert-7.tmp", "half a file");
    dir.Write(".zvconvert-8.jtmp", "half a journal");
    dir.Write(".zvconvert-9.keep", "maybe the only copy");
    dir.Write("X.pas", "mine");
    std::vector<std::string> messages;
    RecoverFolder(dir.File(""), messages);
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{".zvconvert-9.keep", "X.pas"}));
    EXPECT_TRUE(messages.empty());
}

} // namespace zv
