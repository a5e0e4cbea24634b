// Journals found in a tree handed over by someone else: recovery acts only on
// one that names the side files of its own folder, and refuses any other
// without changing a thing anywhere.
#include "base/commit_journal.h"
#include "base/errors.h"
#include "base/messages.h"
#include "base/staged_files.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

namespace fs = std::filesystem;

std::uint64_t HashOf(std::string_view bytes) {
    ContentHash hash;
    hash.Add(bytes);
    return hash.Value();
}

// One "file" record as the journal holds it.
std::string Entry(const std::string& target, const std::string& temp, const std::string& kept,
                  bool existed, std::string_view staged) {
    return "file\n" + target + "\n" + temp + "\n" + kept + "\n" + (existed ? "1" : "0") + "\n0\n" +
           std::to_string(staged.size()) + "\n" + std::to_string(HashOf(staged)) + "\n";
}

std::string Journal(const std::string& entries) {
    return "zvconvert commit 2\n" + entries + "end\n";
}

// Everything under a folder: each file's bytes, each link's target, each
// folder and special file by its kind.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path& p = it->path();
        const std::string key = fs::relative(p, root).generic_string();
        const fs::file_status st = fs::symlink_status(p);
        if (fs::is_symlink(st)) {
            out[key] = "link " + fs::read_symlink(p).string();
        } else if (fs::is_regular_file(st) && fs::file_size(p) > (1u << 20)) {
            out[key] = "file of " + std::to_string(fs::file_size(p)) + " bytes";
        } else if (fs::is_regular_file(st)) {
            std::ifstream in(p, std::ios::binary);
            out[key] = "file " + std::string(std::istreambuf_iterator<char>(in), {});
        } else {
            out[key] = fs::is_directory(st) ? "folder" : "special";
        }
    }
    return out;
}

// A tree with a pair in tree/ and tree/sub/, and files outside it that a
// journal in the tree must never reach.
struct HostileScene {
    test::TempDir dir;
    fs::path tree = dir.Path() / "tree";
    fs::path outside = dir.Path() / "outside";

    HostileScene() {
        fs::create_directories(tree / "sub");
        fs::create_directories(outside / "folder");
        for (const fs::path& folder : {tree, tree / "sub"}) {
            std::ofstream(folder / "X.pas", std::ios::binary) << "old unit";
            std::ofstream(folder / "X.dfm", std::ios::binary) << "old form";
        }
        std::ofstream(outside / "victim.txt", std::ios::binary) << "private";
        std::ofstream(outside / "folder" / "inside.txt", std::ios::binary) << "theirs";
    }

    std::string In(const fs::path& p) const { return p.string(); }
    void Put(const fs::path& p, const std::string& bytes) const {
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

struct Attack {
    const char* what;
    // Plants the journal (and what it needs) in the scene; the journal's path.
    std::function<fs::path(HostileScene&)> plant;
    // What the warning gives as the reason.
    std::string reason;
};

std::vector<Attack> Attacks() {
    const std::string attacker = "attacker's bytes";
    static const std::string j = ".zvconvert-1.journal";
    std::vector<Attack> attacks = {
        {"a roll back that would remove a file outside the tree",
         [](HostileScene& s) {
             s.Put(s.tree / j, Journal(Entry("X.pas", s.In(s.outside / "victim.txt"), "", false,
                                             "never staged")));
             return s.tree / j;
         },
         FormatMessage(msg::JournalForeignName, "")},
        {"the same through a relative path",
         [](HostileScene& s) {
             s.Put(s.tree / j,
                   Journal(Entry("X.pas", "../outside/victim.txt", "", false, "never staged")));
             return s.tree / j;
         },
         FormatMessage(msg::JournalForeignName, "../outside/victim.txt")},
        {"a roll forward that would put the attacker's bytes over a file outside",
         [attacker](HostileScene& s) {
             s.Put(s.tree / ".zvconvert-2.tmp", attacker);
             s.Put(s.tree / j, Journal(Entry("../../outside/victim.txt", ".zvconvert-2.tmp", "",
                                             false, attacker)));
             return s.tree / j;
         },
         FormatMessage(msg::JournalForeignName, "../../outside/victim.txt")},
        {"a roll back that would move a folder from outside into the tree",
         [](HostileScene& s) {
             s.Put(s.tree / j, Journal(Entry("X.pas", ".zvconvert-2.tmp",
                                             s.In(s.outside / "folder"), true, "damaged")));
             return s.tree / j;
         },
         FormatMessage(msg::JournalForeignName, "")},
        {"a pair in another folder of the tree",
         [attacker](HostileScene& s) {
             s.Put(s.tree / ".zvconvert-2.tmp", attacker);
             s.Put(s.tree / j,
                   Journal(Entry("sub/X.pas", ".zvconvert-2.tmp", "", false, attacker)));
             return s.tree / j;
         },
         FormatMessage(msg::JournalForeignName, "sub/X.pas")},
        {"a staged name that the file layer never makes",
         [](HostileScene& s) {
             s.Put(s.tree / j, Journal(Entry("X.pas", "X.dfm", "", false, "old form")));
             return s.tree / j;
         },
         FormatMessage(msg::JournalNotSideName, "X.dfm")},
        {"a target that is a side file itself",
         [](HostileScene& s) {
             s.Put(s.tree / j,
                   Journal(Entry(".zvconvert-1.journal", ".zvconvert-2.tmp", "", false, "x")));
             return s.tree / j;
         },
         FormatMessage(msg::JournalForeignName, ".zvconvert-1.journal")},
        {"a journal in the old form, with whole paths",
         [](HostileScene& s) {
             s.Put(s.tree / j, "zvconvert commit 1\nfile\n" + s.In(s.tree / "X.pas") + "\n" +
                                   s.In(s.outside / "victim.txt") + "\n\n0\n0\n1\n1\nend\n");
             return s.tree / j;
         },
         msg::JournalMalformed},
    };
#ifndef _WIN32
    std::vector<Attack> posix = {
        {"a journal larger than any the program writes (sparse, 6 GB)",
         [](HostileScene& s) {
             s.Put(s.tree / j, Journal(Entry("X.pas", ".zvconvert-2.tmp", "", false, "x")));
             fs::resize_file(s.tree / j, 6ull << 30);
             return s.tree / j;
         },
         msg::JournalTooLarge},
        {"a staged file that is a FIFO",
         [](HostileScene& s) {
             ::mkfifo((s.tree / ".zvconvert-2.tmp").c_str(), 0600);
             s.Put(s.tree / j, Journal(Entry("X.pas", ".zvconvert-2.tmp", "", false, "x")));
             return s.tree / j;
         },
         FormatMessage(msg::JournalEntryNotRegular, ".zvconvert-2.tmp")},
        {"a staged file that is a link to outside",
         [attacker](HostileScene& s) {
             s.Put(s.outside / "payload", attacker);
             fs::create_symlink(s.outside / "payload", s.tree / ".zvconvert-2.tmp");
             s.Put(s.tree / j, Journal(Entry("X.pas", ".zvconvert-2.tmp", "", false, attacker)));
             return s.tree / j;
         },
         FormatMessage(msg::JournalEntryLink, ".zvconvert-2.tmp")},
        {"a target that is a link to outside",
         [attacker](HostileScene& s) {
             fs::create_symlink(s.outside / "victim.txt", s.tree / "V.pas");
             s.Put(s.tree / ".zvconvert-2.tmp", attacker);
             s.Put(s.tree / j, Journal(Entry("V.pas", ".zvconvert-2.tmp", "", false, attacker)));
             return s.tree / j;
         },
         FormatMessage(msg::JournalEntryLink, "V.pas")},
        {"a target through a link to a folder outside",
         [attacker](HostileScene& s) {
             fs::create_directory_symlink(s.outside, s.tree / "out");
             s.Put(s.tree / ".zvconvert-2.tmp", attacker);
             s.Put(s.tree / j,
                   Journal(Entry("out/victim.txt", ".zvconvert-2.tmp", "", false, attacker)));
             return s.tree / j;
         },
         FormatMessage(msg::JournalForeignName, "out/victim.txt")},
        {"a journal that is itself a link",
         [attacker](HostileScene& s) {
             s.Put(s.tree / ".zvconvert-2.tmp", attacker);
             s.Put(s.outside / "j",
                   Journal(Entry("X.pas", ".zvconvert-2.tmp", "", false, attacker)));
             fs::create_symlink(s.outside / "j", s.tree / j);
             return s.tree / j;
         },
         msg::JournalIsLink},
    };
    if (::geteuid() == 0)
        posix.push_back({"a journal of another user",
                         [attacker](HostileScene& s) {
                             s.Put(s.tree / ".zvconvert-2.tmp", attacker);
                             s.Put(s.tree / j, Journal(Entry("X.pas", ".zvconvert-2.tmp", "", false,
                                                             attacker)));
                             EXPECT_EQ(::chown((s.tree / j).c_str(), 65534, 65534), 0);
                             return s.tree / j;
                         },
                         msg::JournalOtherOwner});
    attacks.insert(attacks.end(), posix.begin(), posix.end());
#endif
    return attacks;
}

} // namespace

TEST(JournalTrust, AJournalThatReachesBeyondItsOwnSideFilesIsRefusedAndNothingChanges) {
    for (const Attack& attack : Attacks()) {
        SCOPED_TRACE(attack.what);
        HostileScene scene;
        const fs::path journal = attack.plant(scene);
        const auto before = Snapshot(scene.dir.Path());

        std::vector<std::string> messages;
        EXPECT_FALSE(RecoverTree(scene.In(scene.tree), messages));
        EXPECT_EQ(Snapshot(scene.dir.Path()), before);
        ASSERT_EQ(messages.size(), 1u);
        const std::string refused = FormatMessage(msg::JournalRefused, journal.string());
        EXPECT_EQ(messages[0].substr(0, refused.find(": ")), refused.substr(0, refused.find(": ")));
        // The reason, as far as it does not depend on the scene's paths.
        const std::string reason = attack.reason.substr(0, attack.reason.find(", which"));
        EXPECT_NE(messages[0].find(reason), std::string::npos) << messages[0];

        // A commit into that folder fails with the reason until the journal
        // is dealt with; the folder beside it is not held up.
        StagedFiles staged;
        staged.Stage(scene.In(scene.tree / "X.pas"), std::string_view("new unit"));
        try {
            staged.Commit();
            ADD_FAILURE() << "committed beside a refused journal";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(journal.string()), std::string::npos) << e.what();
        }
        StagedFiles beside;
        beside.Stage(scene.In(scene.tree / "sub" / "X.pas"), std::string_view("new unit"));
        EXPECT_NO_THROW(beside.Commit());
        scene.Put(scene.tree / "sub" / "X.pas", "old unit");
        EXPECT_EQ(Snapshot(scene.dir.Path()), before);

        fs::remove(journal);
        messages.clear();
        EXPECT_TRUE(RecoverTree(scene.In(scene.tree), messages));
        StagedFiles again;
        again.Stage(scene.In(scene.tree / "X.pas"), std::string_view("new unit"));
        EXPECT_NO_THROW(again.Commit());
        EXPECT_EQ(scene.dir.Read("outside/victim.txt"), "private");
    }
}

TEST(JournalTrust, OnlyRegularStrayFilesOfTheFileLayerAreSweptAway) {
    HostileScene scene;
    scene.Put(scene.tree / ".zvconvert-7.tmp", "half a file");
#ifndef _WIN32
    ::mkfifo((scene.tree / ".zvconvert-8.tmp").c_str(), 0600);
    fs::create_symlink(scene.outside / "victim.txt", scene.tree / ".zvconvert-9.tmp");
#endif
    // Not one of the names the file layer makes.
    scene.Put(scene.tree / ".zvconvert-x.tmp", "someone's");
    std::vector<std::string> messages;
    EXPECT_TRUE(RecoverFolder(scene.In(scene.tree), messages));
    std::set<std::string> expected = {".zvconvert-x.tmp", "X.dfm", "X.pas", "sub"};
#ifndef _WIN32
    expected.insert({".zvconvert-8.tmp", ".zvconvert-9.tmp"});
#endif
    EXPECT_EQ(test::Listing(scene.tree), expected);
    EXPECT_EQ(scene.dir.Read("outside/victim.txt"), "private");
}

#ifndef _WIN32
// As the tree was found: the command line, run by root on a shared folder
// where another user planted a journal.
TEST(JournalTrust, RootsConvertIntoASharedFolderIgnoresAnotherUsersJournal) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root and another user";
    test::TempDir dir;
    const fs::path shared = dir.Path() / "shared";
    fs::create_directories(shared);
    ::chmod(shared.c_str(), 01777);
    dir.Write("Src.pas", "x");
    dir.Write("Src.dfm", "object Form1: TForm1\n  Caption = 'x'\n  object P: TPanel\n  end\nend\n");
    dir.Write("shared/Y.pas", "root's unit");
    ::chmod(dir.File("shared/Y.pas").c_str(), 0600);
    const std::string bytes = "nobody's bytes";
    dir.Write("shared/.zvconvert-2.tmp", bytes);
    dir.Write("shared/.zvconvert-1.journal",
              Journal(Entry("Y.pas", ".zvconvert-2.tmp", "", false, bytes)));
    for (const char* name : {"shared/.zvconvert-2.tmp", "shared/.zvconvert-1.journal"}) {
        ASSERT_EQ(::chown(dir.File(name).c_str(), 65534, 65534), 0);
        ::chmod(dir.File(name).c_str(), 0666);
    }

    const test::CliResult r =
        test::RunCli("convert --force " + dir.File("Src") + " " + dir.File("shared/Y"), dir);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find(msg::JournalOtherOwner), std::string::npos) << r.err;
    EXPECT_EQ(dir.Read("shared/Y.pas"), "root's unit");
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("shared/Y.pas").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(fs::exists(dir.File("shared/.zvconvert-1.journal")));
}
#endif

// As the tree was found: migrate --in-place on a received tree whose journal
// would remove a file outside it.
TEST(JournalTrust, MigrateWarnsOfARefusedJournalAndFailsOnlyThePairsBesideIt) {
    test::TempDir dir;
    const std::string form = test::ReadFixture("cli/Sales.dfm");
    for (const char* folder : {"tree/a", "tree/b"}) {
        fs::create_directories(dir.Path() / folder);
        dir.Write(std::string(folder) + "/Sales.pas", test::ReadFixture("cli/Sales.pas"));
        dir.Write(std::string(folder) + "/Sales.dfm", form);
    }
    dir.Write("victim.txt", "private");
    dir.Write("tree/a/.zvconvert-1.journal",
              Journal(Entry("Sales.pas", "../../victim.txt", "", false, "x")));
    const test::CliResult r = test::RunCli("migrate --in-place " + dir.File("tree"), dir);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(test::Slashes(r.err).find("Refused the journal " +
                                        test::Slashes(dir.File("tree/a/.zvconvert-1.journal"))),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dir.Read("victim.txt"), "private");
    EXPECT_NE(test::Slashes(r.out).find("failed: a/Sales.dfm: Cannot create file"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(dir.Read("tree/a/Sales.dfm"), form);
    EXPECT_NE(dir.Read("tree/b/Sales.dfm"), form);
    EXPECT_TRUE(fs::exists(dir.File("tree/a/.zvconvert-1.journal")));
}

// A round with more than a journal may hold is written as several journals,
// each within the bound recovery accepts.
TEST(JournalTrust, NoJournalWrittenIsLargerThanRecoveryAccepts) {
    test::TempDir dir;
    std::vector<std::vector<JournalEntry>> commits(2000);
    for (std::size_t c = 0; c < commits.size(); ++c)
        for (const char* ext : {".pas", ".dfm"}) {
            JournalEntry e;
            e.Target = dir.File(std::string(200, 'R') + std::to_string(c) + ext);
            e.Temp = SideName(e.Target, ".tmp");
            e.Kept = SideName(e.Target, ".keep");
            e.Existed = true;
            commits[c].push_back(e);
        }
    std::vector<const std::vector<JournalEntry>*> round;
    for (const auto& commit : commits)
        round.push_back(&commit);
    const std::vector<std::string> names = WriteJournals(round);
    std::set<std::string> journals(names.begin(), names.end());
    EXPECT_GT(journals.size(), 1u);
    std::size_t read = 0;
    for (const std::string& journal : journals) {
        EXPECT_LE(fs::file_size(test::Utf8Path(journal)), MaxJournalBytes);
        std::vector<std::vector<JournalEntry>> held;
        EXPECT_EQ(CheckJournal(journal, held), "") << journal;
        read += held.size();
    }
    EXPECT_EQ(read, commits.size());
}

// A commit of convert's own, left by a killed run, is finished and said so.
TEST(JournalTrust, ConvertSaysWhenItFinishedACommitAKilledRunLeft) {
    test::TempDir dir;
    dir.Write("Src.pas", "x");
    dir.Write("Src.dfm", "object Form1: TForm1\n  Caption = 'x'\n  object P: TPanel\n  end\nend\n");
    fs::create_directories(dir.Path() / "out");
    dir.Write("out/.zvconvert-5.tmp", "new other");
    dir.Write("out/.zvconvert-1.journal",
              Journal(Entry("Other.pas", ".zvconvert-5.tmp", "", false, "new other")));
    const test::CliResult r =
        test::RunCli("convert --quiet " + dir.File("Src") + " " + dir.File("out/Y"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(test::Slashes(r.err).find(
                  test::Slashes(FormatMessage(msg::CommitFinished, dir.File("out/Other.pas")))),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dir.Read("out/Other.pas"), "new other");
}

} // namespace zv
