// Migrates a codebase shaped like a real one (see real_shaped_tree.h), or
// the user's own forms (ZV_BENCH_FORMS=DIR, `make bench FORMS=DIR`), with
// `--out` at -j1, -j2 and -j4 beside a flushed copy of the same files, in
// turns, each in a child process of its own; medians of the rounds.
// Goals: at least 300 converted pairs and 30 MB of input per CPU second at
// -j1; -j2 within 1.5 times and -j4 within 1.0 times the copy; the peak
// memory of a tree four times as large within 1.2 times that of the tree.
// ZV_REAL_PAIRS sets the generated tree's pairs (default 150),
// ZV_REAL_ROUNDS the rounds (default 5), ZV_REAL_MAKE=DIR only writes the
// tree there.
#include "migrate/migration.h"

#include "child_runs.h"
#include "real_shaped_tree.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zv::bench::InChild;
using zv::bench::Median;
using zv::bench::Timing;

int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::max(1, std::atoi(value)) : fallback;
}

struct Counts {
    std::size_t converted = 0, failed = 0;
};

bool Migrate(const fs::path& tree, const fs::path& out, unsigned jobs, Counts* counts = nullptr) {
    zv::MigrateOptions o;
    o.Paths = {tree.string()};
    o.Mode = zv::MigrateOptions::Output::OutFolder;
    o.OutDir = out.string();
    o.Jobs = jobs;
    o.Quiet = true;
    if (counts)
        o.PairDone = [&](const zv::PairResult& r) {
            counts->converted += r.State == zv::PairResult::Status::Converted;
            counts->failed += r.State == zv::PairResult::Status::Failed;
        };
    std::ofstream devNull("/dev/null");
    const int code = zv::RunMigration(o, devNull, devNull, false);
    return code == zv::MigrateAllDone || code == zv::MigrateSomeFailed;
}

std::uintmax_t TreeBytes(const fs::path& tree) {
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(tree))
        if (e.is_regular_file())
            bytes += e.file_size();
    return bytes;
}

// The tree four times over, for how memory grows with a tree's size.
void Copies(const fs::path& tree, const fs::path& to, int copies) {
    fs::create_directories(to);
    for (int k = 0; k < copies; ++k)
        fs::copy(tree, to / ("copy" + std::to_string(k)), fs::copy_options::recursive);
}

} // namespace

int main() {
    if (const char* dir = std::getenv("ZV_REAL_MAKE")) {
        const zv::bench::TreeShape s =
            zv::bench::MakeRealShapedTree(dir, FromEnvironment("ZV_REAL_PAIRS", 150));
        std::printf("%d pairs, %d Zorvane 1, %.1f MB\n", s.Pairs, s.Zorvane1,
                    static_cast<double>(s.Bytes) / 1e6);
        return 0;
    }
    const int rounds = FromEnvironment("ZV_REAL_ROUNDS", 5);
    const fs::path base =
        fs::temp_directory_path() / ("zv_real_tree_bench_" + std::to_string(::getpid()));
    fs::path tree = base / "tree";
    const fs::path out = base / "out";
    const char* forms = std::getenv("ZV_BENCH_FORMS");
    if (forms && *forms) {
        tree = forms;
    } else {
        // In a child, so that the benchmark's own memory stays small.
        InChild(base / "unused", [&] {
            zv::bench::MakeRealShapedTree(tree, FromEnvironment("ZV_REAL_PAIRS", 150));
            return true;
        });
    }
    const double megabytes = static_cast<double>(TreeBytes(tree)) / 1e6;

    // Once beforehand: counts the converted pairs and warms the file cache.
    Counts counts;
    fs::remove_all(out);
    const bool counted = Migrate(tree, out, 1, &counts);
    const std::size_t converted = counts.converted;

    const unsigned jobs[] = {1, 2, 4};
    std::vector<double> copy, seconds[3], cpu[3], perCopy[3], peak[3];
    bool ok = counted;
    for (int round = 0; round < rounds; ++round) {
        // Turns: which goes first changes from round to round.
        for (int k = 0; k < 4; ++k) {
            const int which = (round + k) % 4;
            if (which == 3) {
                const Timing c = InChild(out, [&] { return zv::bench::CopyFlushed(tree, out); });
                ok = ok && c.ok;
                copy.push_back(c.seconds);
                continue;
            }
            const Timing t = InChild(out, [&] { return Migrate(tree, out, jobs[which]); });
            ok = ok && t.ok;
            seconds[which].push_back(t.seconds);
            cpu[which].push_back(t.cpuSeconds);
            peak[which].push_back(static_cast<double>(t.peakKilobytes) / 1024);
        }
        for (int j = 0; j < 3; ++j)
            perCopy[j].push_back(seconds[j].back() / copy.back());
    }

    // Memory against the tree's size: the tree once and four times over.
    const fs::path larger = base / "larger";
    Copies(tree, larger, 4);
    std::vector<double> once, four;
    for (int round = 0; round < 3; ++round) {
        const Timing a = InChild(out, [&] { return Migrate(tree, out, 1); });
        const Timing b = InChild(out, [&] { return Migrate(larger, out, 1); });
        ok = ok && a.ok && b.ok;
        once.push_back(static_cast<double>(a.peakKilobytes) / 1024);
        four.push_back(static_cast<double>(b.peakKilobytes) / 1024);
    }

    std::printf("migrate --out of %s: %.1f MB, %zu converted pairs, %zu failed; medians of %d "
                "rounds%s:\n",
                forms && *forms ? forms : "a generated real-shaped tree", megabytes, converted,
                counts.failed, rounds, ok ? "" : " (A RUN FAILED)");
    std::printf("  copy with a flush each: %.2f s\n", Median(copy));
    std::printf("  -j1: %.2f s, cpu %.2f s: %.0f converted pairs per CPU second (goal: at least "
                "300), %.1f MB per CPU second (goal: at least 30)\n",
                Median(seconds[0]), Median(cpu[0]), static_cast<double>(converted) / Median(cpu[0]),
                megabytes / Median(cpu[0]));
    const char* goals[] = {"", " (goal: at most 1.5)", " (goal: at most 1.0)"};
    for (int j = 0; j < 3; ++j)
        std::printf("  -j%u: %.2f s, %.2f times the copy%s, peak memory %.0f MB\n", jobs[j],
                    Median(seconds[j]), Median(perCopy[j]), goals[j], Median(peak[j]));
    std::printf("  peak memory at -j1, the tree four times over: %.0f MB against %.0f MB, %.2f "
                "times (goal: at most 1.2)\n",
                Median(four), Median(once), Median(four) / Median(once));
    std::fflush(stdout);
    fs::remove_all(out);
    fs::remove_all(larger);
    fs::remove_all(base);
    return ok ? 0 : 1;
}
