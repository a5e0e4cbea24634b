// In-place runs that are killed, interrupted or run in two goes give the
// files of one uninterrupted run, with every original in the backups.
#include "base/commit_journal.h"
#include "base/file_fault.h"
#include "migrate/migrate_tree.h"
#include "migrate/migration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

namespace fs = std::filesystem;

using Tree = std::map<std::string, std::string>;

// A tree with the pairs of every kind and a descendant with its ancestor.
std::string MakeTree(const test::TempDir& dir) {
    test::MigrateTree tree(dir);
    for (const char* name : {"base.dfm", "base.pas", "child_text.dfm", "child_text.pas"})
        test::MigrateTree::Put(tree.Root + "/inh/" + name,
                               test::ReadFixture(std::string("inherit/") + name));
    return tree.Root;
}

// A few pairs to convert: a descendant with its ancestor, and a plain report.
std::string MakeSmallTree(const test::TempDir& dir) {
    const std::string root = dir.File("src");
    for (const char* name : {"base.dfm", "base.pas", "child_text.dfm", "child_text.pas"})
        test::MigrateTree::Put(root + "/inh/" + name,
                               test::ReadFixture(std::string("inherit/") + name));
    test::MigrateTree::Put(root + "/text/Sales.dfm", test::ReadFixture("cli/Sales.dfm"));
    test::MigrateTree::Put(root + "/text/Sales.pas", test::ReadFixture("cli/Sales.pas"));
    return root;
}

int MigrateInPlace(const std::vector<std::string>& paths, bool backup = true,
                   std::string* out = nullptr, const std::atomic<bool>* cancel = nullptr) {
    MigrateOptions o;
    o.Paths = paths;
    o.Mode = MigrateOptions::Output::InPlace;
    o.Backup = backup;
    o.Cancel = cancel;
    std::ostringstream printed, err;
    const int code = RunMigration(o, printed, err, false);
    if (out)
        *out = printed.str() + err.str();
    return code;
}

// The tree without its backup folders.
Tree Sources(const std::string& root) {
    Tree tree = test::ReadTree(root);
    std::erase_if(
        tree, [](const auto& f) { return f.first.find("zvconvert-backup/") != std::string::npos; });
    return tree;
}

// Every backed-up file by its path relative to the root, from all run folders.
Tree Backups(const std::string& root) {
    Tree out;
    for (const auto& [path, bytes] : test::ReadTree(root)) {
        if (!path.starts_with("zvconvert-backup/") || path.ends_with("backup-list.txt"))
            continue;
        const auto run = path.find('/', 17);
        // Each run keeps its report there too.
        if (path.find('/', run + 1) == std::string::npos &&
            (path.ends_with("/report.json") || path.ends_with("/report.html")))
            continue;
        // A run killed before it replaced a pair may have backed it up.
        const auto [at, added] = out.emplace(path.substr(run + 1), bytes);
        EXPECT_TRUE(added || at->second == bytes) << "backed up twice, differently: " << path;
    }
    return out;
}

bool AnyStrayFile(const std::string& root) {
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().filename().string().starts_with(".zv"))
            return true;
    return false;
}

// Each unit and form is either as it was or as the uninterrupted run made
// it, the two of a pair alike.
void ExpectWholePairs(const Tree& now, const Tree& before, const Tree& done,
                      const std::string& where) {
    for (const auto& [path, bytes] : done) {
        if (!path.ends_with(".dfm") && !path.ends_with(".DFM"))
            continue;
        const std::string stem = path.substr(0, path.size() - 4);
        for (const std::string& unit : {stem + ".pas", stem + ".PAS"}) {
            if (!done.count(unit) || before.at(path) == bytes)
                continue;
            const bool formNew = now.at(path) == bytes;
            EXPECT_EQ(now.at(unit), formNew ? done.at(unit) : before.at(unit))
                << where << " " << unit;
            if (!formNew) {
                EXPECT_EQ(now.at(path), before.at(path)) << where << " " << path;
            }
        }
    }
}

struct KillReset {
    ~KillReset() { file_fault::KillAtStep(0); }
};

} // namespace

TEST(MigrationRecovery, TheOrderOfTheRunsDoesNotChangeTheResult) {
    test::TempDir whole;
    const std::string root = MakeTree(whole);
    const Tree before = Sources(root);
    MigrateInPlace({root});
    const Tree expected = Sources(root);
    EXPECT_NE(expected.at("inh/child_text.dfm"), before.at("inh/child_text.dfm"));

    // The ancestor first, on its own, then the whole tree: the descendant is
    // converted against the ancestor's original from the backups.
    test::TempDir twoGoes;
    const std::string root2 = MakeTree(twoGoes);
    MigrateInPlace({root2 + "/inh/base.dfm"});
    MigrateInPlace({root2});
    EXPECT_EQ(Sources(root2), expected);
    EXPECT_EQ(Backups(root2 + "/inh").at("base.dfm"), before.at("inh/base.dfm"));
    EXPECT_EQ(Backups(root2).at("inh/child_text.dfm"), before.at("inh/child_text.dfm"));

    // Without the original the descendant fails, says how to go on, and is
    // left as it was.
    test::TempDir noBackup;
    const std::string root3 = MakeTree(noBackup);
    MigrateInPlace({root3 + "/inh/base.dfm"}, false);
    std::string printed;
    EXPECT_EQ(MigrateInPlace({root3}, true, &printed), 1);
    EXPECT_NE(test::Slashes(printed).find(
                  "failed inh/child_text.dfm: The ancestor form " + test::Slashes(root3) +
                  "/inh/base.dfm is already converted and its original is not in "
                  "zvconvert-backup; convert this form with: zvconvert-cli convert "
                  "--ancestor ORIGINAL.dfm"),
              std::string::npos)
        << printed;
    EXPECT_EQ(Sources(root3).at("inh/child_text.dfm"), before.at("inh/child_text.dfm"));
    EXPECT_EQ(Sources(root3).at("inh/child_text.pas"), before.at("inh/child_text.pas"));
}

TEST(MigrationRecovery, AnInterruptedRunIsCompletedByTheNextOne) {
    test::TempDir whole;
    const std::string root = MakeTree(whole);
    MigrateInPlace({root});
    const Tree expected = Sources(root);

    test::TempDir dir;
    const std::string root2 = MakeTree(dir);
    const Tree before = Sources(root2);
    std::atomic<bool> cancel{true};
    std::string printed;
    EXPECT_EQ(MigrateInPlace({root2}, true, &printed, &cancel), MigrateInterrupted);
    EXPECT_NE(printed.find("0 converted, 0 skipped, 0 failed"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Interrupted: "), std::string::npos) << printed;
    EXPECT_EQ(Sources(root2), before);
    MigrateInPlace({root2});
    EXPECT_EQ(Sources(root2), expected);
}

#ifndef _WIN32
TEST(MigrationRecovery, AKillAtAnyStepOfAnInPlaceRunIsMadeGoodByTheNextRun) {
    KillReset reset;
    test::TempDir whole;
    const std::string root = MakeSmallTree(whole);
    const Tree before = Sources(root);
    MigrateInPlace({root});
    const Tree expected = Sources(root);
    const Tree originals = Backups(root);

    int kills = 0;
    for (long n = 1;; n += 1) {
        const std::string where = "killed at step " + std::to_string(n);
        test::TempDir dir;
        const std::string root2 = MakeSmallTree(dir);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            file_fault::KillAtStep(n);
            MigrateInPlace({root2});
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const bool killed = WEXITSTATUS(status) == 137;

        // A pair half done is so only until its journal is read again.
        std::vector<std::string> messages;
        RecoverTree(root2, messages);
        ExpectWholePairs(Sources(root2), before, expected, where);
        MigrateInPlace({root2});
        EXPECT_EQ(Sources(root2), expected) << where;
        EXPECT_EQ(Backups(root2), originals) << where;
        EXPECT_FALSE(AnyStrayFile(root2)) << where;
        if (!killed)
            break;
        ++kills;
        ASSERT_LT(n, 400);
    }
    EXPECT_GT(kills, 40);
}
#endif

} // namespace zv
