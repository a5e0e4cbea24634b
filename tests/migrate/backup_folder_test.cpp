// The backups of in-place runs: where they may be written and read, and
// what they keep of their originals.
#include "migrate/migrate_tree.h"
#include "migrate/migration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

namespace fs = std::filesystem;

using test::Migrate;
using test::Outcome;

// Runs whole migrations over small trees in temporary folders and looks at what lands in
// zvconvert-backup. Options() sets up a run, PutSales() writes a form with its unit, and
// PlantOriginal() lays out a run folder by hand as if an earlier run had left it. The tests then
// check exit codes, messages, the list of backups, and the owners and modes of the files. They are
// built everywhere but on Windows, since they depend on symbolic links and POSIX file modes.
MigrateOptions Options(std::vector<std::string> paths, MigrateOptions::Output mode,
                       bool backup = true) {
    MigrateOptions o;
    o.Paths = std::move(paths);
    o.Mode = mode;
    o.Backup = backup;
    return o;
}

// The fixture pair is the same each time; only the folder and the base name differ, so a tree can
// hold several pairs that all convert.
void PutSales(const std::string& folder, const std::string& name) {
    test::MigrateTree::Put(folder + "/" + name + ".dfm", test::ReadFixture("cli/Sales.dfm"));
    test::MigrateTree::Put(folder + "/" + name + ".pas", test::ReadFixture("cli/Sales.pas"));
}

// A run folder under base listing relative, with the original ancestor form there.
void PlantOriginal(const std::string& base, const std::string& relative) {
    // A run folder holds the list and, below it, each copy at the path the list gives. That is why
    // the same relative path is used for the entry and for the file.
    const std::string run = base + "/29991231-235959/";
    test::MigrateTree::Put(run + "backup-list.txt", "# planted\n" + relative + "\n");
    test::MigrateTree::Put(run + relative, test::ReadFixture("inherit/base.dfm"));
}

} // namespace

#ifndef _WIN32
// An ancestor that is already converted can serve its descendants only through its original. Each
// case puts that original in a different place, and only the last one may be used.
TEST(BackupFolder, AncestorOriginalsAreReadOnlyFromPlainBackupFoldersInsideTheGivenPaths) {
    const std::string missing = "is already converted and its original is not in zvconvert-backup";
    // What to plant, and whether the run may then find the original. The lambdas capture nothing,
    // so they convert to plain function pointers and get the folder as their argument.
    struct Case {
        const char* name;
        void (*plant)(const test::TempDir& dir);
        bool found;
    };
    const Case cases[] = {
        {"above the given path",
         [](const test::TempDir& dir) {
             // The backup folder lies beside tree, not in it, so its entry starts with "tree/".
             // Only tree is given to the run, which must not look further up.
             PlantOriginal(dir.File("zvconvert-backup"), "tree/inh/base.dfm");
         },
         false},
        {"through a zvconvert-backup that is a link",
         [](const test::TempDir& dir) {
             // The planted files are in order; only the way to them is not. The link's target is
             // relative to the folder holding the link, so "../elsewhere" from tree leads to the
             // folder planted here.
             PlantOriginal(dir.File("elsewhere"), "inh/base.dfm");
             fs::create_directory_symlink("../elsewhere", dir.File("tree/zvconvert-backup"));
         },
         false},
        {"through a run folder that is a link",
         [](const test::TempDir& dir) {
             // Here zvconvert-backup is a real folder and the link is one level deeper, hence the
             // two steps up in its target.
             PlantOriginal(dir.File("elsewhere"), "inh/base.dfm");
             fs::create_directories(dir.File("tree/zvconvert-backup"));
             fs::create_directory_symlink("../../elsewhere/29991231-235959",
                                          dir.File("tree/zvconvert-backup/29991231-235959"));
         },
         false},
        {"a copy that is a link",
         [](const test::TempDir& dir) {
             // Folder and list are plain, and the bytes behind the link are the right ones, so the
             // link alone must be the reason for the refusal.
             PlantOriginal(dir.File("tree/zvconvert-backup"), "inh/base.dfm");
             test::MigrateTree::Put(dir.File("elsewhere/base.dfm"),
                                    test::ReadFixture("inherit/base.dfm"));
             const std::string copy =
                 dir.File("tree/zvconvert-backup/29991231-235959/inh/base.dfm");
             // Creating a link fails where a file exists, so the planted copy has to go first.
             fs::remove(copy);
             fs::create_symlink(dir.File("elsewhere/base.dfm"), copy);
         },
         false},
        {"a plain backup in the tree",
         [](const test::TempDir& dir) {
             // The counterpart to the cases above: the same files without a link, inside the given
             // path. Without it, a run that never found any original would pass.
             PlantOriginal(dir.File("tree/zvconvert-backup"), "inh/base.dfm");
         },
         true},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that nothing planted earlier can be found by a later one.
        test::TempDir dir;
        for (const char* name : {"base.dfm", "base.pas", "child_text.dfm", "child_text.pas"})
            test::MigrateTree::Put(dir.File("tree/inh/") + name,
                                   test::ReadFixture(std::string("inherit/") + name));
        // The ancestor converted on its own, its original kept nowhere.
        ASSERT_EQ(Migrate(Options({dir.File("tree/inh/base.dfm")}, MigrateOptions::Output::InPlace,
                                  false))
                      .Code,
                  0);
        // Planted only after the ancestor was converted, so that conversion runs without it.
        c.plant(dir);
        // The run covers the whole tree, where child_text needs the original form of its ancestor.
        // A dry run is enough to show whether it was found.
        const Outcome o = Migrate(Options({dir.File("tree")}, MigrateOptions::Output::DryRun));
        EXPECT_EQ(o.Code, c.found ? 0 : 1) << c.name << "\n" << o.Out << o.Err;
        // Both sides are true or false together: the message is absent exactly when the original
        // may be used.
        EXPECT_EQ(o.Out.find(missing) == std::string::npos, c.found) << c.name << "\n"
                                                                     << o.Out << o.Err;
    }
}

// The backup folder itself is a link out of the tree. One such link stops every pair below the
// given path, those in subfolders too, because they share that backup folder.
TEST(BackupFolder, ALinkOnTheWayToTheBackupsIsRefusedForTheRun) {
    test::TempDir dir;
    PutSales(dir.File("tree"), "Rep");
    PutSales(dir.File("tree/sub"), "Other");
    fs::create_directories(dir.File("outside"));
    fs::create_directory_symlink("../outside", dir.File("tree/zvconvert-backup"));
    // Taken once the link is in place, so the comparison after the run covers the same entries.
    const auto before = test::ReadTree(dir.File("tree"));

    const Outcome o = Migrate(Options({dir.File("tree")}, MigrateOptions::Output::InPlace));
    EXPECT_EQ(o.Code, 1);
    const std::string why = dir.File("tree/zvconvert-backup") +
                            " is a symbolic link; no backup is written through it, so the pairs "
                            "below it are not converted in place";
    // Both pairs must be named with the full reason, each by its path relative to the tree.
    for (const char* pair : {"failed Rep.dfm: ", "failed sub/Other.dfm: "})
        EXPECT_NE(o.Err.find(pair + why), std::string::npos) << o.Err;
    // Neither the copies nor the report went through it; the pairs are as they were.
    EXPECT_TRUE(fs::is_empty(dir.File("outside")));
    EXPECT_NE(o.Err.find(why), std::string::npos) << o.Err;
    EXPECT_EQ(test::ReadTree(dir.File("tree")), before);

    // Without backups nothing goes there, and the run converts.
    EXPECT_EQ(Migrate(Options({dir.File("tree")}, MigrateOptions::Output::InPlace, false)).Code, 0);
    // The run without backups converted the pairs and still left the link's target alone.
    EXPECT_TRUE(fs::is_empty(dir.File("outside")));
}

// The unreadable journal lies in tree itself, so Rep fails when it is committed, while the pairs
// in sub go through. The list must then name only the four files of the pairs that were converted.
TEST(BackupFolder, ThePairsThatFailAfterTheirBackupsWereListedAreNotListed) {
    test::TempDir dir;
    PutSales(dir.File("tree"), "Rep");
    PutSales(dir.File("tree/sub"), "Other");
    PutSales(dir.File("tree/sub"), "More");
    // A journal recovery refuses fails every commit in its folder.
    test::MigrateTree::Put(dir.File("tree/.zvconvert-1.journal"), "not a journal\n");

    MigrateOptions o = Options({dir.File("tree")}, MigrateOptions::Output::InPlace);
    // A single job keeps the order of the list fixed, and the comparison below depends on that
    // order.
    o.Jobs = 1;
    EXPECT_EQ(Migrate(o).Code, 1);
    // The tree is new and was migrated once, so there is one run folder to find. Its name is made
    // by the run, so it is looked up here.
    std::string run;
    for (const auto& e : fs::directory_iterator(dir.File("tree/zvconvert-backup")))
        run = e.path().string() + "/";
    std::vector<std::string> listed;
    std::istringstream list(test::ReadTree(run).at("backup-list.txt"));
    for (std::string line; std::getline(list, line);)
        if (!line.starts_with("#"))
            listed.push_back(line);
    // Neither file of Rep may appear. Within each pair the unit comes before the form.
    EXPECT_EQ(listed, (std::vector<std::string>{"sub/More.pas", "sub/More.dfm", "sub/Other.pas",
                                                "sub/Other.dfm"}));
    // A listed path must lead to a real file below the run folder.
    for (const std::string& line : listed)
        EXPECT_TRUE(fs::is_regular_file(run + line)) << line;
}

TEST(BackupFolder, TheListAndReportsBesidePrivateCopiesAreNoMoreReadableThanThey) {
    test::TempDir dir;
    // What the run makes of a file of its own, under the same umask.
    test::MigrateTree::Put(dir.File("made"), "");
    // Measured and not assumed, because the umask of whoever runs the tests decides the mode of a
    // new file.
    struct stat made {};
    ASSERT_EQ(::stat(dir.File("made").c_str(), &made), 0);
    // The mode given to one unit, and the most that the list and reports may then allow for
    // reading.
    struct Case {
        mode_t unit; // of tree/sub/Other.pas
        mode_t expected;
    };
    // The masks drop the read bits that the unit lacks: 0773 takes reading from others, 0733 from
    // the group as well. With new files at 0644, the limits come to 0644, 0640 and 0600.
    for (const Case& c : {Case{0644, made.st_mode & 0777}, Case{0640, made.st_mode & 0773},
                          Case{0600, made.st_mode & 0733}}) {
        // Removes the earlier round's backups too, so that the search below finds the run folder
        // of this round.
        fs::remove_all(dir.File("tree"));
        // Rep keeps its ordinary mode. One private file among the copies has to be enough to
        // restrict the list and reports.
        PutSales(dir.File("tree"), "Rep");
        PutSales(dir.File("tree/sub"), "Other");
        ASSERT_EQ(::chmod(dir.File("tree/sub/Other.pas").c_str(), c.unit), 0);
        ASSERT_EQ(Migrate(Options({dir.File("tree")}, MigrateOptions::Output::InPlace)).Code, 0);
        std::string run;
        for (const auto& e : fs::directory_iterator(dir.File("tree/zvconvert-backup")))
            run = e.path().string() + "/";
        for (const char* name : {"backup-list.txt", "report.json", "report.html"}) {
            struct stat st {};
            ASSERT_EQ(::stat((run + name).c_str(), &st), 0) << name;
            // Never more readable; as readable as any file when the copies are.
            EXPECT_EQ(st.st_mode & 0044 & ~c.expected, 0u) << name << " " << std::oct << c.unit;
            // When nothing is private the files must have the full ordinary mode, so a run that
            // simply locked them all down would fail here.
            if (c.unit == 0644) {
                EXPECT_EQ(st.st_mode & 0777, made.st_mode & 0777) << name;
            }
        }
    }
}

TEST(BackupFolder, ACopyKeepsTheOwnerGroupAndModeOfItsOriginal) {
    test::TempDir dir;
    PutSales(dir.File("tree"), "Rep");
    const std::string unit = dir.File("tree/Rep.pas");
    const std::string form = dir.File("tree/Rep.dfm");
    // Two different modes, so a copy given a fixed mode, or that of the other file, is noticed.
    ASSERT_EQ(::chmod(unit.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(form.c_str(), 0640), 0);
    // Root may give files away: the originals then belong to another user.
    const bool root = ::geteuid() == 0;
    // Changing the owner needs root, so for other users the owner and group checks compare plain
    // files of their own. The two files get different groups, which tells a copied group from one
    // that merely follows the owner.
    if (root) {
        ASSERT_EQ(::chown(unit.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(form.c_str(), 65534, 0), 0);
    }
    // Read before the run, because converting in place replaces the originals.
    struct stat originals[2]{};
    ASSERT_EQ(::stat(unit.c_str(), &originals[0]), 0);
    ASSERT_EQ(::stat(form.c_str(), &originals[1]), 0);

    ASSERT_EQ(Migrate(Options({dir.File("tree")}, MigrateOptions::Output::InPlace)).Code, 0);
    std::string run;
    for (const auto& e : fs::directory_iterator(dir.File("tree/zvconvert-backup")))
        run = e.path().string();
    int i = 0;
    // The names must stay in the order in which originals was filled: the unit first, then the
    // form.
    for (const char* name : {"/Rep.pas", "/Rep.dfm"}) {
        struct stat copy {};
        ASSERT_EQ(::stat((run + name).c_str(), &copy), 0) << name;
        // The mask takes in the set-user, set-group and sticky bits besides the nine permission
        // bits.
        EXPECT_EQ(copy.st_mode & 07777, originals[i].st_mode & 07777) << name;
        EXPECT_EQ(copy.st_uid, originals[i].st_uid) << name;
        EXPECT_EQ(copy.st_gid, originals[i].st_gid) << name;
        ++i;
    }
}
#endif

} // namespace zv
