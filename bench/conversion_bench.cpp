// Times the whole conversion (text form and unit in, both files out) on
// generated report forms of growing size. The cost should grow linearly:
// the 100,000-component form should take at most 11 times the 10,000 one.
#include "core/run.h"
#include "state/quiet_window.h"
#include "state/window.h"

#include "report_form.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using zv::QuietWindow;
using zv::bench::Form;
using zv::bench::MakeForm;
using zv::bench::WriteFile;

namespace fs = std::filesystem;

std::map<int, double> secondsPerRun;

void BM_Conversion(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("zv_bench_" + std::to_string(components));
    fs::create_directories(dir);
    Form form = MakeForm(components);
    WriteFile(dir / "Source.dfm", form.dfm);
    WriteFile(dir / "Source.pas", form.pas);
    QuietWindow win;
    win.Source = (dir / "Source.pas").string();
    win.Dest = (dir / "Dest.pas").string();
    for (auto _ : state) {
        zv::ConversionContext ctx;
        if (zv::btnConvertClick(ctx, win) != zv::RunOutcome::Converted)
            state.SkipWithError("not converted");
    }
    state.counters["components"] = components;
    fs::remove_all(dir);
}
BENCHMARK(BM_Conversion)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->MinWarmUpTime(1.0)
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

// Keeps the time per run of every size, to give the growth ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                secondsPerRun[static_cast<int>(run.counters.at("components"))] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (secondsPerRun.count(10000) && secondsPerRun.count(100000))
        std::printf("time 100,000 / 10,000 components: %.2f (goal: at most 11)\n",
                    secondsPerRun[100000] / secondsPerRun[10000]);
    return 0;
}
