// Ancestors taken before their descendants among many forms (goal: linear in
// the number of forms), for a tree of plain forms with one descendant, for
// one long chain and for many copies of one application.
#include "inherit/ancestor_index.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace {

zv::FormBlock Block(const std::string& text) {
    zv::StringList lines;
    lines.LoadFromText(text);
    return zv::ParseFormBlocks(lines);
}

// The list of paths is made in one go before the index, as a run makes it
// from the pairs it found: made between the forms' parses, its strings would
// lie scattered among them, and a walk over it would measure that.
std::vector<std::string> Paths(int count, const std::function<std::string(int)>& path) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(path(i));
    return paths;
}

void BM_OneDescendantAmongMany(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<std::string> paths = Paths(count, [](int i) {
        const std::string n = std::to_string(i);
        return 'f' + n + ".dfm";
    });
    paths.push_back("child.dfm");
    zv::FormIndex index;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        index.Add(
            zv::IndexedForm{paths[i], Block("object F" + n + ": TF" + n + "\nend\n"), {}, {}, {}});
    }
    index.Add(zv::IndexedForm{paths.back(), Block("inherited C: TC\nend\n"), "TF0", {}, {}});
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::AncestorsFirst(index, paths));
    state.SetComplexityN(count);
}
BENCHMARK(BM_OneDescendantAmongMany)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

void BM_LongChain(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const std::vector<std::string> paths = Paths(count, [&](int k) {
        const std::string n = std::to_string(count - 1 - k);
        return "f" + n + ".dfm";
    });
    zv::FormIndex index;
    for (int k = 0; k < count; ++k) {
        const int i = count - 1 - k;
        const std::string n = std::to_string(i);
        index.Add(i == 0 ? zv::IndexedForm{paths[k], Block("object F0: TF0\nend\n"), {}, {}, {}}
                         : zv::IndexedForm{paths[k],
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
    const std::vector<std::string> paths = Paths(2 * count, [](int k) {
        const std::string app = "app" + std::to_string(k / 2);
        return app + (k % 2 ? "/reports/Child.dfm" : "/base/Base.dfm");
    });
    zv::FormIndex index;
    for (int i = 0; i < count; ++i) {
        index.Add(zv::IndexedForm{paths[2 * i], Block("object Base: TBase\nend\n"), {}, {}, {}});
        index.Add(zv::IndexedForm{
            paths[2 * i + 1], Block("inherited Child: TChild\nend\n"), "TBase", {}, {}});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::AncestorsFirst(index, paths));
    state.SetComplexityN(count);
}
BENCHMARK(BM_CopiesOfAnApplication)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

} // namespace

BENCHMARK_MAIN();
