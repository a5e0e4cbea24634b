// Migrates generated trees of report pairs: pairs per second at -j1 and -j2
// and the speed-up (goal: at least 1.7 on 2 cores); -j1 against the same
// conversions run as one `convert` process each (goal: at most 1.2 times
// their time); peak memory at 1,000 and 10,000 pairs (goal: no growth with
// the number of pairs).
#include "migrate/migration.h"

#include "report_form.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// posix_spawn takes the child's environment as an argument; passing this one gives the convert
// processes the benchmark's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Small report forms, as most are: 100 components each.
constexpr int ComponentsPerForm = 100;

// pairs pairs in folders of 100, all of the same generated report.
fs::path MakeTree(const fs::path& root, int pairs) {
    // Made once and written under each pair's name, so the pairs differ in file name alone and
    // cost a migration the same conversion work.
    const zv::bench::Form form = zv::bench::MakeForm(ComponentsPerForm);
    for (int i = 0; i < pairs; ++i) {
        // Integer division picks the folder: pair 250 goes to f2, which was created when i was
        // 200. Counting upwards is what guarantees that a folder exists before its first file is
        // written.
        const fs::path folder = root / ('f' + std::to_string(i / 100));
        if (i % 100 == 0)
            fs::create_directories(folder);
        const std::string name = "Rep" + std::to_string(i);
        zv::bench::WriteFile(folder / (name + ".dfm"), form.dfm);
        zv::bench::WriteFile(folder / (name + ".pas"), form.pas);
    }
    return root;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

zv::MigrateOptions Options(const fs::path& tree, const fs::path& out, unsigned jobs) {
    zv::MigrateOptions o;
    o.Paths = {tree.string()};
    o.Mode = zv::MigrateOptions::Output::OutFolder;
    o.OutDir = out.string();
    o.Jobs = jobs;
    o.Quiet = true;
    // The report lands beside the output folder, outside both the tree being read and the folder
    // that is cleared between runs.
    o.ReportFile = (out.parent_path() / "report.json").string();
    return o;
}

double TimeMigration(const fs::path& tree, const fs::path& out, unsigned jobs) {
    std::ofstream devNull("/dev/null");
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        // Clearing happens before the clock starts, so deleting the previous run's files is not
        // timed and each run writes into a fresh folder.
        fs::remove_all(out);
        const auto start = std::chrono::steady_clock::now();
        zv::RunMigration(Options(tree, out, jobs), devNull, devNull, false);
        // The fastest run is kept because other load on the machine can only lengthen a run; the
        // 1e30 start value gives way to the first one.
        best = std::min(best, Seconds(start));
    }
    return best;
}

// The same pairs converted by one `convert --force` process each.
double TimeConvertProcesses(const fs::path& tree, const fs::path& out) {
    fs::remove_all(out);
    fs::create_directories(out);
    std::vector<fs::path> units;
    // The units are listed before the clock starts, so walking the tree is left out of the
    // processes' time.
    for (const auto& e : fs::recursive_directory_iterator(tree))
        if (e.path().extension() == ".pas")
            units.push_back(e.path());
    posix_spawn_file_actions_t actions;
    // These actions run in each child before the program starts and send its stdout and stderr to
    // /dev/null. One set serves all the spawns, so it is destroyed after the loop.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    for (const auto& unit : units) {
        const std::string src = (unit.parent_path() / unit.stem()).string();
        // The output is flat: f2/Rep250 becomes out/Rep250. Nothing collides, because MakeTree
        // numbers the pairs across folders.
        const std::string dest = (out / unit.stem()).string();
        std::vector<std::string> args = {ZV_CLI, "convert", "--force", src, dest};
        // The pointers refer to the strings in args, which must stay alive and unchanged until
        // posix_spawn returns. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        if (posix_spawn(&pid, ZV_CLI, &actions, nullptr, argv.data(), environ) != 0)
            return 0;
        int status = 0;
        // Waiting here keeps one process running at a time, which makes the total comparable with
        // a migration at -j1.
        waitpid(pid, &status, 0);
    }
    const double seconds = Seconds(start);
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

// Peak resident memory of a migration run in a child process of its own.
long PeakKilobytes(const fs::path& tree, const fs::path& out, unsigned jobs) {
    fs::remove_all(out);
    const pid_t pid = fork();
    if (pid == 0) {
        std::ofstream devNull("/dev/null");
        zv::RunMigration(Options(tree, out, jobs), devNull, devNull, false);
        // _exit skips the stdio flush of a normal exit. Otherwise result lines still buffered in
        // the parent at the fork, as when stdout is a pipe, would be printed a second time by the
        // child.
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so an earlier run's peak cannot hide a later,
    // lower one. Linux gives ru_maxrss in kilobytes.
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main() {
    // The process id keeps benchmarks running at the same time out of each other's files.
    const fs::path base =
        fs::temp_directory_path() / ("zv_migrate_bench_" + std::to_string(getpid()));
    const fs::path out = base / "out";
    const fs::path small = MakeTree(base / "tree1000", 1000);

    const double j1 = TimeMigration(small, out, 1);
    const double j2 = TimeMigration(small, out, 2);
    const double processes = TimeConvertProcesses(small, out);
    std::printf("migrate 1,000 pairs of %d components (best of 3):\n", ComponentsPerForm);
    std::printf("  -j1: %.2f s, %.0f pairs/s\n", j1, 1000 / j1);
    std::printf("  -j2: %.2f s, %.0f pairs/s\n", j2, 1000 / j2);
    std::printf("  speed-up -j2 / -j1: %.2f (goal: at least 1.7 on 2 cores; cores here: %ld)\n",
                j1 / j2, sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("  one convert process per pair: %.2f s; -j1 / processes: %.2f (goal: at most "
                "1.2)\n",
                processes, j1 / processes);

    const long peak1000 = PeakKilobytes(small, out, 2);
    // Frees the small tree's output before the ten times larger tree is written.
    fs::remove_all(out);
    const fs::path large = MakeTree(base / "tree10000", 10000);
    const long peak10000 = PeakKilobytes(large, out, 2);
    std::printf("peak memory at -j2: 1,000 pairs %ld KB, 10,000 pairs %ld KB (ratio %.2f, goal: "
                "no growth)\n",
                peak1000, peak10000, static_cast<double>(peak10000) / peak1000);
    fs::remove_all(base);
    return 0;
}
