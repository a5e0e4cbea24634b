// Migrates a generated tree of 510 pairs, two thirds of them descendants of
// one base form as real codebases are, with `--out`, beside copying the same
// files with a flush each. Each round runs the three side by side, each in a
// child process of its own, in turns; the medians of the rounds are given.
// Goals: -j2 at most 2 times the copy, at least 300 converted pairs per CPU
// second at -j1, -j2 at least 1.7 times faster than -j1. Beside them, two
// separate runs at once show how much the machine's two cores give at all,
// which bounds the speed-up of -j2: dry runs for the cores alone, runs with
// --out for the cores and the disk together. Where one core is slower than
// the other, as on a shared host, or the disk takes no two writers at once,
// that bound falls well below 2.
// Rounds can be set with ZV_TREE_ROUNDS (default 5).
#include "migrate/migration.h"

#include "child_runs.h"
#include "report_form.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zv::bench::CopyFlushed;
using zv::bench::InChild;
using zv::bench::Median;
using zv::bench::Timing;

constexpr int PlainPairs = 170;
constexpr int DescendantPairs = 340;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A descendant that changes a few inherited properties and adds components.
zv::bench::Form MakeDescendant(int n) {
    const std::string name = "Child" + std::to_string(n);
    std::string dfm = "inherited " + name + ": T" + name + "\r\n  Caption = 'Child " +
                      std::to_string(n) +
                      "'\r\n"
                      "  inherited Report: TZorvane\r\n    PaperSize = zvpLetter\r\n"
                      "    inherited Band0: TZVBand\r\n      Height = 24\r\n"
                      "      inherited Label0: TZVLabel\r\n        Caption = 'Child amount'\r\n"
                      "      end\r\n";
    std::string fields;
    for (int i = 0; i < 5; ++i) {
        const std::string extra = "Extra" + std::to_string(i);
        dfm += "      object " + extra + ": TZVDBText\r\n        DataSource = dsMain\r\n" +
               "        DataField = 'QTY" + std::to_string(i) + "'\r\n      end\r\n";
        fields += "    " + extra + ": TZVDBText;\r\n";
    }
    dfm += "    end\r\n  end\r\nend\r\n";
    const std::string pas = "unit " + name +
                            ";\r\n\r\ninterface\r\n\r\nuses\r\n  Forms, Zorvan, BaseRep;\r\n\r\n"
                            "type\r\n  T" +
                            name + " = class(TBaseRep)\r\n" + fields +
                            "  end;\r\n\r\nimplementation\r\n\r\n{$R *.DFM}\r\n\r\nend.\r\n";
    return {dfm, pas};
}

// prefix followed by n, built so as not to trip a false warning of GCC 12.
std::string Numbered(const char* prefix, int n) {
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

void MakeTree(const fs::path& root) {
    const zv::bench::Form plain = zv::bench::MakeForm(100);
    fs::create_directories(root / "base");
    zv::bench::WriteFile(root / "base" / "BaseRep.dfm",
                         Replaced(plain.dfm, "BenchForm", "BaseRep"));
    zv::bench::WriteFile(root / "base" / "BaseRep.pas",
                         Replaced(plain.pas, "BenchForm", "BaseRep"));
    for (int i = 0; i < PlainPairs - 1; ++i) {
        const fs::path folder = root / "plain" / Numbered("f", i / 50);
        const std::string name = Numbered("Rep", i);
        fs::create_directories(folder);
        zv::bench::WriteFile(folder / (name + ".dfm"), plain.dfm);
        zv::bench::WriteFile(folder / (name + ".pas"), plain.pas);
    }
    for (int i = 0; i < DescendantPairs; ++i) {
        const fs::path folder = root / "desc" / Numbered("f", i / 50);
        fs::create_directories(folder);
        const zv::bench::Form child = MakeDescendant(i);
        const std::string name = Numbered("Child", i);
        zv::bench::WriteFile(folder / (name + ".dfm"), child.dfm);
        zv::bench::WriteFile(folder / (name + ".pas"), child.pas);
    }
}

zv::MigrateOptions Options(const fs::path& tree, const fs::path& out, unsigned jobs) {
    zv::MigrateOptions o;
    o.Paths = {tree.string()};
    o.Mode = zv::MigrateOptions::Output::OutFolder;
    o.OutDir = out.string();
    o.Jobs = jobs;
    o.Quiet = true;
    return o;
}

// One migration of the tree, printing nothing.
bool RunOnce(const fs::path& tree, const fs::path& out, unsigned jobs, bool dryRun) {
    std::ofstream devNull("/dev/null");
    zv::MigrateOptions o = Options(tree, out, jobs);
    if (dryRun)
        o.Mode = zv::MigrateOptions::Output::DryRun;
    return zv::RunMigration(o, devNull, devNull, false) == zv::MigrateAllDone;
}

Timing Migrate(const fs::path& tree, const fs::path& out, unsigned jobs, bool dryRun = false) {
    return InChild(out, [&] { return RunOnce(tree, out, jobs, dryRun); });
}

// Two separate processes, each a run at -j1, at once (with writes, each to an
// output folder of its own): how much more work the machine does on two
// cores than on one when nothing is shared, the ceiling for any speed-up of
// -j2. Returns the seconds until both are done.
double TwoRunsAtOnce(const fs::path& tree, const fs::path& out, bool dryRun) {
    fs::path other = out;
    other += "2";
    const fs::path outs[2] = {out, other};
    for (const fs::path& o : outs)
        fs::remove_all(o);
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    pid_t pids[2];
    for (int k = 0; k < 2; ++k) {
        pids[k] = ::fork();
        if (pids[k] == 0)
            ::_exit(RunOnce(tree, outs[k], 1, dryRun) ? 0 : 1);
    }
    for (pid_t pid : pids)
        ::waitpid(pid, nullptr, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const fs::path& o : outs)
        fs::remove_all(o);
    return seconds;
}

} // namespace

int main() {
    // ZV_TREE_MAKE=DIR only writes the tree there, to profile a run on it.
    if (const char* dir = std::getenv("ZV_TREE_MAKE")) {
        MakeTree(dir);
        return 0;
    }
    int rounds = 5;
    if (const char* r = std::getenv("ZV_TREE_ROUNDS"))
        rounds = std::max(1, std::atoi(r));
    const fs::path base =
        fs::temp_directory_path() / ("zv_descendant_tree_bench_" + std::to_string(::getpid()));
    const fs::path tree = base / "tree";
    const fs::path out = base / "out";
    MakeTree(tree);

    // Once beforehand: counts the converted pairs and warms the file cache.
    std::size_t converted = 0;
    {
        zv::MigrateOptions o = Options(tree, out, 1);
        o.PairDone = [&](const zv::PairResult& r) {
            converted += r.State == zv::PairResult::Status::Converted;
        };
        std::ofstream devNull("/dev/null");
        zv::RunMigration(o, devNull, devNull, false);
    }

    std::vector<double> copy, j1, j2, cpu1, j2PerCopy, j1PerJ2, dryJ1PerJ2, machine, share, disk,
        diskShare;
    bool ok = true;
    for (int round = 0; round < rounds; ++round) {
        // Turns: which of the three goes first changes from round to round.
        Timing c, a, b;
        for (int k = 0; k < 3; ++k) {
            switch ((round + k) % 3) {
            case 0:
                c = InChild(out, [&] { return CopyFlushed(tree, out); });
                break;
            case 1:
                a = Migrate(tree, out, 1);
                break;
            default:
                b = Migrate(tree, out, 2);
                break;
            }
        }
        ok = ok && c.ok && a.ok && b.ok;
        copy.push_back(c.seconds);
        j1.push_back(a.seconds);
        j2.push_back(b.seconds);
        cpu1.push_back(a.cpuSeconds);
        j2PerCopy.push_back(b.seconds / c.seconds);
        j1PerJ2.push_back(a.seconds / b.seconds);
        // The same without writing: how far the conversion itself scales.
        const Timing d1 = Migrate(tree, out, 1, true), d2 = Migrate(tree, out, 2, true);
        ok = ok && d1.ok && d2.ok;
        dryJ1PerJ2.push_back(d1.seconds / d2.seconds);
        machine.push_back(2 * d1.seconds / TwoRunsAtOnce(tree, out, true));
        share.push_back(j1PerJ2.back() / machine.back());
        disk.push_back(2 * a.seconds / TwoRunsAtOnce(tree, out, false));
        diskShare.push_back(j1PerJ2.back() / disk.back());
    }

    std::printf("migrate --out of %d pairs (%d descendants of one base form), %zu converted; "
                "medians of %d rounds%s:\n",
                PlainPairs + DescendantPairs, DescendantPairs, converted, rounds,
                ok ? "" : " (A RUN FAILED)");
    std::printf("  copy with a flush each: %.2f s\n", Median(copy));
    std::printf("  -j1: %.2f s, cpu %.2f s: %.0f converted pairs per CPU second (goal: at least "
                "300)\n",
                Median(j1), Median(cpu1), static_cast<double>(converted) / Median(cpu1));
    std::printf("  -j2: %.2f s; -j2 / copy: %.2f (goal: at most 2)\n", Median(j2),
                Median(j2PerCopy));
    std::printf("  speed-up -j1 / -j2: %.2f (goal: at least 1.7 on 2 cores; cores here: %ld)\n",
                Median(j1PerJ2), ::sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("  speed-up with --dry-run, which writes nothing: %.2f\n", Median(dryJ1PerJ2));
    std::printf("  two separate -j1 dry runs at once do %.2f times the work of one: the most\n"
                "  any -j2 speed-up can reach on this machine; the speed-up of -j2 is %.2f of it\n",
                Median(machine), Median(share));
    std::printf("  two separate -j1 runs with --out at once do %.2f times the work of one: the\n"
                "  most the cores and the disk give together; the speed-up of -j2 is %.2f of it\n",
                Median(disk), Median(diskShare));
    std::fflush(stdout);
    fs::remove_all(base);
    return ok ? 0 : 1;
}
