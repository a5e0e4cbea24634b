// The steps of a descendant form on blocks, on a large ancestor: parsing,
// merging into form text, writing the converted form as a descendant and
// checking that it loads back.
#include "inherit/block_view.h"
#include "inherit/descendant_writer.h"
#include "inherit/form_blocks.h"
#include "inherit/merge.h"

#include <benchmark/benchmark.h>

#include <string>

namespace zv {
namespace {

// An ancestor of bands holding labels with long captions, as report forms
// have, and a descendant that changes one object in ten and adds a few.
struct Forms {
    StringList AncestorText;
    StringList DescendantText;
};

Forms MakeForms(int bands) {
    std::string ancestor = "object Base: TBase\n  Caption = 'Base report'\n";
    std::string descendant = "inherited Child: TChild\n  Caption = 'Child report'\n";
    for (int b = 0; b < bands; ++b) {
        const std::string band = "Band" + std::to_string(b);
        ancestor += "  object " + band + ": TBand\n    Height = 40\n";
        for (int l = 0; l < 10; ++l) {
            const std::string label = band + "Label" + std::to_string(l);
            ancestor += "    object " + label + ": TLabel\n      Left = " + std::to_string(l * 60) +
                        "\n      Caption = 'A caption long enough to be kept apart " + label +
                        "'\n      Font.Name = 'Arial'\n    end\n";
            if (l == b % 10)
                descendant += "  inherited " + label + ": TLabel\n    Caption = 'Changed " + label +
                              "'\n  end\n";
        }
        ancestor += "  end\n";
        if (b % 8 == 0)
            descendant += "  object Added" + std::to_string(b) + ": TLabel\n    Left = 1\n  end\n";
    }
    Forms forms;
    forms.AncestorText.LoadFromText(ancestor + "end\n");
    forms.DescendantText.LoadFromText(descendant + "end\n");
    return forms;
}

void ParseAncestor(benchmark::State& state) {
    const Forms forms = MakeForms(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseFormBlocks(forms.AncestorText));
}
BENCHMARK(ParseAncestor)->Arg(40)->Arg(400);

void MergeToText(benchmark::State& state) {
    const Forms forms = MakeForms(static_cast<int>(state.range(0)));
    const FormBlock ancestor = ParseFormBlocks(forms.AncestorText);
    const FormBlock descendant = ParseFormBlocks(forms.DescendantText);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WriteFormBlocks(MergeDescendant(ancestor, ViewOf(descendant))).Count());
}
BENCHMARK(MergeToText)->Arg(40)->Arg(400);

void WriteAndCheck(benchmark::State& state) {
    const Forms forms = MakeForms(static_cast<int>(state.range(0)));
    const FormBlock ancestor = ParseFormBlocks(forms.AncestorText);
    const FormBlock converted = MergeDescendant(ancestor, ParseFormBlocks(forms.DescendantText));
    for (auto _ : state) {
        std::vector<Unexpressed> lost;
        const BlockView written = WriteDescendantView(converted, ancestor, lost);
        benchmark::DoNotOptimize(FirstDifference(MergeDescendant(ancestor, written), converted));
        benchmark::DoNotOptimize(WriteFormBlocks(written).Count());
    }
}
BENCHMARK(WriteAndCheck)->Arg(40)->Arg(400);

} // namespace
} // namespace zv
BENCHMARK_MAIN();
