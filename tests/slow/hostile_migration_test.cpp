// zvconvert-cli migrate --in-place under the conditions that lost files once:
// kills at random moments, two runs at once, a closed output, interrupts,
// full disks and another user's files. Each leaves every pair wholly old or
// wholly new, every original in the backups, no stray file, and a rerun that
// gives the tree of one uninterrupted run. Slow: `make test-slow`.
#include "base/commit_journal.h"
#include "form/form_stream.h"
#include "migrate/spill_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Start hands these variables on to each child, after the ones a test adds.
extern char** environ;

namespace zv {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;
using Clock = std::chrono::steady_clock;

// A file that cannot be opened reads as an empty string, just like an empty file. The tests
// therefore compare trees by path too, where a lost file shows as a missing key.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file under root by relative path, the backups apart.
Tree Sources(const fs::path& root) {
    Tree tree;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).generic_string();
        // Only the backup folder at the top is left out. A leftover temporary or journal file gets
        // a key of its own here, so comparing two trees also catches files that should not be
        // there.
        if (e.is_regular_file() && !rel.starts_with("zvconvert-backup/"))
            tree[rel] = Slurp(e.path());
    }
    return tree;
}

// Each backed-up file by its path relative to root, from every run folder.
Tree Backups(const fs::path& root, std::string* twice = nullptr) {
    Tree out;
    if (!fs::exists(root / "zvconvert-backup"))
        return out;
    for (const auto& run : fs::directory_iterator(root / "zvconvert-backup"))
        for (const auto& e : fs::recursive_directory_iterator(run.path())) {
            const std::string rel = fs::relative(e.path(), run.path()).generic_string();
            // Each run keeps its report there too.
            if (!e.is_regular_file() || rel == "backup-list.txt" || rel == "report.json" ||
                rel == "report.html")
                continue;
            // A run killed between the journal of a pair's backups and the
            // pair's own may leave copies of originals it never replaced:
            // only a second backup that differs is one too many.
            const std::string bytes = Slurp(e.path());
            if (out.count(rel) && out[rel] != bytes && twice)
                *twice += rel + " ";
            out[rel] = bytes;
        }
    return out;
}

std::string Strays(const fs::path& root) {
    std::string found;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().filename().string().starts_with(".zv"))
            found += e.path().string() + " ";
    return found;
}

// Some hundreds of pairs: text and binary forms, and descendants of one
// ancestor spread over the tree.
void MakeTree(const fs::path& root, int folders) {
    const std::string form = test::ReadFixture("cli/Sales.dfm");
    const std::string unit = test::ReadFixture("cli/Sales.pas");
    const std::string binary = ObjectTextToResource(form);
    // With 60 folders this gives 120 Sales and Bin pairs, 12 Child pairs (i = 0, 5, ... 55) and,
    // below, the base pair: 133 pairs in all.
    for (int i = 0; i < folders; ++i) {
        const fs::path dir = root / ("f" + std::to_string(i / 10)) / ("g" + std::to_string(i));
        Put(dir / "Sales.dfm", form);
        Put(dir / "Sales.pas", unit);
        Put(dir / "Bin.dfm", binary);
        Put(dir / "Bin.pas", unit);
        if (i % 5 == 0) {
            Put(dir / "Child.dfm", test::ReadFixture("inherit/child_text.dfm"));
            Put(dir / "Child.pas", test::ReadFixture("inherit/child_text.pas"));
        }
    }
    Put(root / "base/base.dfm", test::ReadFixture("inherit/base.dfm"));
    Put(root / "base/base.pas", test::ReadFixture("inherit/base.pas"));
}

// zvconvert-cli started with the arguments, its output to files in dir.
class Cli {
  public:
    Cli(const std::vector<std::string>& args, const fs::path& dir,
        const std::vector<std::string>& env = {}) {
        std::vector<std::string> argv{ZV_CLI};
        argv.insert(argv.end(), args.begin(), args.end());
        Start(argv, dir, env);
    }
    // A shell command line instead (for pipes).
    explicit Cli(const std::string& shell, const fs::path& dir) {
        Start({"/bin/sh", "-c", shell}, dir, {});
    }
    ~Cli() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    void Signal(int signal) const { ::kill(pid_, signal); }
    // Whether it has a handler of its own for the signal yet.
    bool Catches(int signal) const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
        return true;
    }
    // The exit code, or 128 + the signal that ended it.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Out() const { return Slurp(out_); }
    std::string Err() const { return Slurp(err_); }

  private:
    void Start(const std::vector<std::string>& argv, const fs::path& dir,
               const std::vector<std::string>& env) {
        // Shared by all Cli objects, so runs that use the same dir, even two at once, write to
        // different files: out1 and err1, then out2 and err2.
        static int count = 0;
        out_ = dir / ("out" + std::to_string(++count));
        err_ = dir / ("err" + std::to_string(count));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // The test's own variables come before the inherited ones, so a lookup that stops at the
        // first match finds the test's TMPDIR and not the one of the machine.
        std::vector<std::string> envText(env);
        for (char** e = environ; *e; ++e)
            envText.push_back(*e);
        // The pointers are taken only when envText is complete, because a growing vector moves its
        // strings and would leave earlier pointers dangling.
        std::vector<char*> envp;
        for (auto& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // No search through PATH is made, so args[0] has to be a path. After a failed start pid_
        // is set to -1, which leaves the destructor nothing to do.
        if (::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    pid_t pid_ = -1;
    fs::path out_, err_;
};

int Migrate(const fs::path& root, const fs::path& dir, std::string* printed = nullptr,
            const std::vector<std::string>& env = {}) {
    Cli cli({"migrate", "--in-place", "-j", "2", "--quiet", root.string()}, dir, env);
    const int code = cli.Wait();
    // Read only after Wait, when the child can write no more. Standard output comes first and
    // errors after it, not in the order they were printed.
    if (printed)
        *printed = cli.Out() + cli.Err();
    return code;
}

// Each pair is as it was or as the uninterrupted run made it, both files alike.
void ExpectWholePairs(const fs::path& root, const Tree& before, const Tree& done,
                      const std::string& where) {
    std::vector<std::string> messages;
    // Recovery comes first because a run stopped in the middle of a commit may leave a pair for
    // the journal to settle. It works on the tree itself, so a rerun after this check starts from
    // the recovered state.
    RecoverTree(root.string(), messages);
    const Tree now = Sources(root);
    for (const auto& [path, bytes] : done) {
        // A form that the migration leaves as it was looks the same before and after, so it cannot
        // tell which state its unit should be in.
        if (!path.ends_with(".dfm") || before.at(path) == bytes)
            continue;
        const std::string unit = path.substr(0, path.size() - 4) + ".pas";
        // The form decides which state the pair is in, and the unit must match it: a new Sales.dfm
        // beside an old Sales.pas fails. A file that has vanished makes at() throw, which fails
        // the test as well.
        const bool isNew = now.at(path) == bytes;
        EXPECT_TRUE(isNew || now.at(path) == before.at(path)) << where << " " << path;
        EXPECT_EQ(now.at(unit), isNew ? done.at(unit) : before.at(unit)) << where << " " << unit;
    }
}

// GoogleTest builds a new fixture for each test, so every test has its own folder, its own
// reference run and its own timing.
struct HostileFixture : ::testing::Test {
    test::TempDir dir;
    fs::path pristine;
    Tree before, expected, originals;
    double seconds = 0;

    void SetUp() override {
        pristine = dir.Path() / "pristine";
        MakeTree(pristine, 60);
        before = Sources(pristine);
        // One undisturbed run on a copy sets the standard for the tree, the backups and the
        // running time. The tests show that disturbed runs end the same way, not that the
        // conversion itself is right.
        const fs::path reference = Copy("reference");
        const auto start = Clock::now();
        std::string printed;
        EXPECT_EQ(Migrate(reference, dir.Path(), &printed), 0) << printed;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        expected = Sources(reference);
        originals = Backups(reference);
        // If the migration changed nothing, old and new would be the same and the checks on pairs
        // would pass without testing anything. A fatal failure here keeps the test body from
        // running.
        ASSERT_NE(expected, before);
    }

    fs::path Copy(const std::string& name) const {
        const fs::path to = dir.Path() / name;
        // Trials reuse one name, so what the last trial left, backups included, has to go before
        // the fresh copy.
        fs::remove_all(to);
        fs::copy(pristine, to, fs::copy_options::recursive);
        return to;
    }

    // A rerun completes the job: the uninterrupted run's tree, each original
    // backed up once, nothing stray.
    void ExpectCompletedByRerun(const fs::path& root, const std::string& where) {
        // Has to come before the rerun, which could finish a torn pair and so hide it.
        ExpectWholePairs(root, before, expected, where);
        std::string printed;
        EXPECT_EQ(Migrate(root, dir.Path(), &printed), 0) << where << printed;
        EXPECT_EQ(Sources(root), expected) << where;
        std::string twice;
        // The backups of the disturbed run and of the rerun are taken together. A file saved in
        // its converted form would differ from the original here.
        EXPECT_EQ(Backups(root, &twice), originals) << where;
        EXPECT_EQ(twice, "") << where;
        EXPECT_EQ(Strays(root), "") << where;
    }
};

// A tmpfs of the given size, where the machine lets the test mount one.
class SmallDisk {
  public:
    SmallDisk(const fs::path& at, const std::string& size) : path_(at) {
        fs::create_directories(at);
        // Mounting takes privileges that many machines do not give. The reason is kept at once,
        // before another call can change errno, and the test prints it when it skips.
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
        if (!mounted_)
            why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool Resize(const std::string& size) const {
        return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT, ("size=" + size).c_str()) == 0;
    }
    // Fills what is left but about keep bytes.
    void Fill(std::size_t keep) const {
        struct stat st {};
        (void)st;
        // The stream stays open for the whole loop, so the file grows block by block and keeps its
        // space until a test removes it or the disk is unmounted.
        std::ofstream ballast(path_ / "ballast", std::ios::binary);
        const std::string block(4096, 'b');
        while (true) {
            // Asked again for each block, since the file system counts in its own units. The flush
            // below makes the last block count. Fill(0) stops with 4096 bytes or fewer available.
            fs::space_info space = fs::space(path_);
            if (space.available <= keep + block.size())
                break;
            ballast.write(block.data(), block.size());
            ballast.flush();
            if (!ballast)
                break;
        }
    }
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

  private:
    fs::path path_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace

TEST_F(HostileFixture, FortyKillsAtRandomMoments) {
    // The fixed seed gives the same series of moments, as fractions of the reference run's length,
    // each time the test runs.
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> moment(0.0, seconds);
    for (int trial = 0; trial < 40; ++trial) {
        const fs::path root = Copy("killed");
        const double at = moment(rng);
        {
            Cli cli({"migrate", "--in-place", "-j", "2", "--quiet", root.string()}, dir.Path());
            std::this_thread::sleep_for(std::chrono::duration<double>(at));
            // SIGKILL cannot be caught, so the run gets no chance to tidy up. If it has already
            // ended, the signal does nothing, as the child is not reaped until Wait.
            cli.Signal(SIGKILL);
            cli.Wait();
        }
        ExpectCompletedByRerun(root, "trial " + std::to_string(trial) + ", killed after " +
                                         std::to_string(at) + " s");
        if (HasFatalFailure())
            return;
    }
}

TEST_F(HostileFixture, TwoRunsAtOnce) {
    for (int trial = 0; trial < 4; ++trial) {
        const fs::path root = Copy("both");
        Cli first({"migrate", "--in-place", "-j", "2", "--quiet", root.string()}, dir.Path());
        Cli second({"migrate", "--in-place", "-j", "2", "--quiet", root.string()}, dir.Path());
        // Neither run may fail because of the other. That the two together saved each original
        // just once is checked by ExpectCompletedByRerun.
        EXPECT_EQ(first.Wait(), 0) << first.Err();
        EXPECT_EQ(second.Wait(), 0) << second.Err();
        ExpectCompletedByRerun(root, "trial " + std::to_string(trial));
    }
}

TEST_F(HostileFixture, AClosedOutputStopsOnlyThePrinting) {
    const fs::path root = Copy("piped");
    // The shell returns the exit code of head, the last command, so 0 says little about the
    // migration. That it went on after head closed the pipe is shown by the tree and the backups.
    Cli cli(std::string(ZV_CLI) + " migrate --in-place -j 2 " + root.string() + " | head -1",
            dir.Path());
    EXPECT_EQ(cli.Wait(), 0);
    EXPECT_EQ(Sources(root), expected);
    EXPECT_EQ(Backups(root), originals);
}

TEST_F(HostileFixture, AnInterruptFinishesThePairsUnderWayAndSummarises) {
    const fs::path root = Copy("interrupted");
    Cli cli({"migrate", "--in-place", "-j", "2", root.string()}, dir.Path());
    // A signal before its handler is in place would only kill it, which a
    // loaded machine's slow start can make happen.
    for (int wait = 0; wait < 10000 && !cli.Catches(SIGINT); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 3));
    cli.Signal(SIGINT);
    const int code = cli.Wait();
    // Unless the run was through before the signal came.
    if (code != 0) {
        EXPECT_EQ(code, 130) << cli.Err();
        EXPECT_NE(cli.Out().find(" converted, "), std::string::npos) << cli.Out();
        EXPECT_NE(cli.Out().find("Interrupted: "), std::string::npos) << cli.Out();
    }
    // No journal is left to finish: the pairs are whole as they are.
    EXPECT_EQ(Strays(root), "");
    ExpectCompletedByRerun(root, "interrupted");
}

TEST_F(HostileFixture, AFullTemporaryFolder) {
    SmallDisk tmp(dir.Path() / "tmp", "256k");
    if (!tmp.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (" << tmp.Why() << ")";
    tmp.Fill(0);
    // The tree lies on the ordinary disk. Only the temporary folder is full, so the run still has
    // to end with 0.
    const fs::path root = Copy("fulltmp");
    // With the review list, which a longer run spills to the temporary folder.
    Cli cli({"migrate", "--in-place", "-j", "2", root.string()}, dir.Path(),
            {"TMPDIR=" + (dir.Path() / "tmp").string()});
    EXPECT_EQ(cli.Wait(), 0) << cli.Err();
    const std::string printed = cli.Out();
    EXPECT_NE(printed.find(" converted, 0 skipped, 0 failed"), std::string::npos) << printed;
    // Every warning the summary counts is in the list.
    std::size_t listed = 0;
    for (std::size_t at = 0; (at = printed.find("): Warning: ", at)) != std::string::npos; ++at)
        ++listed;
    // The count follows the last " failed, ", which is 9 characters long, and stoul stops at the
    // first character that is no digit.
    const std::size_t counted = std::stoul(printed.substr(printed.rfind(" failed, ") + 9));
    EXPECT_EQ(listed, counted);
    // Without this, an empty list and a count of 0 would agree and prove nothing.
    EXPECT_GT(listed, 0u);
    EXPECT_EQ(Sources(root), expected);
    EXPECT_EQ(Backups(root), originals);
}

// The text a long run spills fills the temporary folder midway: what did not
// fit is kept in memory, and nothing is lost or given twice.
TEST(HostileSpill, ATemporaryFolderFullMidwayLosesNoText) {
    test::TempDir dir;
    SmallDisk tmp(dir.Path() / "tmp", "256k");
    if (!tmp.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (" << tmp.Why() << ")";
    tmp.Fill(64 * 1024);
    const char* saved = std::getenv("TMPDIR");
    const std::string before = saved ? saved : "";
    ::setenv("TMPDIR", (dir.Path() / "tmp").c_str(), 1);
    std::string appended, back;
    {
        SpillFile spill(1024);
        for (int i = 0; i < 3000; ++i) {
            const std::string piece = "pair " + std::to_string(i) + std::string(100, '.') + "\n";
            spill.Append(piece);
            appended += piece;
        }
        EXPECT_TRUE(spill.CopyTo([&](std::string_view text) {
            back += text;
            return true;
        }));
    }
    if (saved)
        ::setenv("TMPDIR", before.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_GT(appended.size(), 256u * 1024);
    EXPECT_TRUE(back == appended) << back.size() << " of " << appended.size() << " bytes";
}

TEST_F(HostileFixture, AFullDestination) {
    SmallDisk disk(dir.Path() / "disk", "64m");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.Why() << ")";
    const fs::path root = dir.Path() / "disk/tree";
    fs::copy(pristine, root, fs::copy_options::recursive);
    // Room for about half of the new files and backups.
    std::size_t treeBytes = 0;
    for (const auto& [path, bytes] : before)
        treeBytes += bytes.size();
    // The tree is copied before the ballast goes in. The ballast lies beside the tree and not in
    // it, so Sources does not see it.
    disk.Fill(treeBytes / 2);
    std::string printed;
    EXPECT_EQ(Migrate(root, dir.Path(), &printed), 1);
    EXPECT_NE(printed.find("(No space left on device)"), std::string::npos) << printed;
    // The ballast is still there, so recovery has to leave whole pairs without any room being
    // freed first.
    ExpectWholePairs(root, before, expected, "full");
    fs::remove(dir.Path() / "disk/ballast");
    ExpectCompletedByRerun(root, "full, then room again");
}

TEST_F(HostileFixture, AnotherUsersFilesKeepTheirOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may run over another user's files";
    const fs::path root = Copy("owned");
    // The iterator does not visit root itself, which is why it gets its own chown below.
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        ASSERT_EQ(::chown(e.path().c_str(), 65534, 65534), 0);
        if (e.is_regular_file())
            ::chmod(e.path().c_str(), 0640);
    }
    ::chown(root.c_str(), 65534, 65534);
    EXPECT_EQ(Migrate(root, dir.Path()), 0);
    EXPECT_EQ(Sources(root), expected);
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // The test asks nothing about the owner and mode of the backups.
        if (!e.is_regular_file() || e.path().string().find("zvconvert-backup") != std::string::npos)
            continue;
        struct stat st {};
        ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u) << e.path();
        // The mask drops the file type bits. With the usual umask of 022 a newly created file
        // would have 0644, so 0640 shows that the old mode was carried over.
        EXPECT_EQ(st.st_mode & 07777, 0640u) << e.path();
    }
}

} // namespace zv
