// Ancestors taken before their descendants among many forms (goal: linear in
// the number of forms), for a tree of plain forms with one descendant, for
// one long chain and for many copies of one application.
#include "inherit/ancestor_index.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

zv::FormBlock Block(const std::string& text) {
    zv::StringList lines;
    lines.LoadFromText(text);
    return zv::ParseFormBlocks(lines);
}

void BM_OneDescendantAmongMany(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    zv::FormIndex index;
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        paths.push_back('f' + n + ".dfm");
        index.Add(zv::IndexedForm{
            paths.back(), Block("object F" + n + ": TF" + n + "\nend\n"), {}, {}, {}});
    }
    paths.push_back("child.dfm");
    index.Add(zv::IndexedForm{paths.back(), Block("inherited C: TC\nend\n"), "TF0", {}, {}});
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::AncestorsFirst(index, paths));
    state.SetComplexityN(count);
}
BENCHMARK(BM_OneDescendantAmongMany)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

void BM_LongChain(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    zv::FormIndex index;
    std::vector<std::string> paths;
    for (int i = count - 1; i >= 0; --i) {
        const std::string n = std::to_string(i);
        paths.push_back("f" + n + ".dfm");
        index.Add(i == 0 ? zv::IndexedForm{paths.back(), Block("object F0: TF0\nend\n"), {}, {}, {}}
                         : zv::IndexedForm{paths.back(),
                                           Block("inherited F" + n + ": TF" + n + "\nend\n"),
                                           "TF" + std::to_string(i - 1),
                                           {},
                                           {}});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::AncestorsFirst(index, paths));
    state.SetComplexityN(count);
}
BENCHMARK(BM_LongChain)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

// Many copies of one application, each with its own base form of one class
// and a descendant of it: each descendant's nearest base is found among all
// the copies.
void BM_CopiesOfAnApplication(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    zv::FormIndex index;
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const std::string app = "app" + std::to_string(i) + "/";
        paths.push_back(app + "base/Base.dfm");
        index.Add(zv::IndexedForm{paths.back(), Block("object Base: TBase\nend\n"), {}, {}, {}});
        paths.push_back(app + "reports/Child.dfm");
        index.Add(zv::IndexedForm{
            paths.back(), Block("inherited Child: TChild\nend\n"), "TBase", {}, {}});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::AncestorsFirst(index, paths));
    state.SetComplexityN(count);
}
BENCHMARK(BM_CopiesOfAnApplication)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

} // namespace

BENCHMARK_MAIN();
