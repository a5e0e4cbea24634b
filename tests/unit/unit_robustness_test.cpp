/*
 * Feeds the unit passes random input and asks only that RunUnitPasses doesn't throw; the output
 * isn't compared. The pieces are keywords, class names and marks that the passes look for, mixed
 * with raw bytes, so that the input gets past the first comparison. One test fills the line list
 * and the name registries directly, the other loads text with a preserved handler in the plan. The
 * generators have fixed seeds, so a failing round can be run again.
 */
#include "unit/unit_passes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zv {
namespace {

// Pieces that steer the line tests, mixed with arbitrary bytes.
// clang-format off
const std::vector<std::string> kPieces = {
    "unit", "uses", "type", "implementation", "Zorvan", "zorvan", " ", ":", ";",
    "TZorvane;", "TZVDBCalc;", "TZVBand;", "TImage;", "TZVDetailLink;", "//DeLeTeZV ",
    "BeforePrint(", "OpenString", "(var PrintReport: Boolean)", "(Sender: TObject)",
    "(var MoreData: Boolean)", " Band1:", " X:", "\r", "\n", "\r\n", std::string(1, '\0'),
    "\t", "\xe9", "\xff", "\x80"};
// clang-format on

std::string RandomText(std::mt19937& rng, int maxPieces) {
    std::string s;
    // Zero is a possible count, so empty lines, names and paths occur too.
    int n = std::uniform_int_distribution<int>(0, maxPieces)(rng);
    // About one piece in four is a single arbitrary byte, which may be a NUL or a line end.
    for (int i = 0; i < n; ++i) {
        if (rng() % 4 == 0)
            s += static_cast<char>(rng() % 256);
        else
            s += kPieces[rng() % kPieces.size()];
    }
    return s;
}

TEST(UnitPassesRobustness, GarbageUnitsAndRegistriesConvertWithoutFailing) {
    std::mt19937 rng(20240517);
    for (int round = 0; round < 400; ++round) {
        // A new context for each round keeps a failure from depending on what earlier rounds left
        // behind.
        ConversionContext ctx;
        ctx.FDestPasName = RandomText(rng, 4);
        // Each registry gets none to three names. About half are "Band1", which meets the piece "
        // Band1:" in the lines; purely random names would hardly ever match.
        for (auto* list : {&ctx.FSubDetails, &ctx.FBandImages, &ctx.FDroppedBands})
            for (int i = static_cast<int>(rng() % 4); i > 0; --i)
                list->Add(rng() % 2 ? "Band1" : RandomText(rng, 2));
        // Half of the handler names stay empty, the value that means no handler.
        for (auto& row : ctx.EventTable)
            row.HandlerName = rng() % 2 ? "" : RandomText(rng, 2);
        // Lines are added one by one and not loaded as text, so they can hold line ends inside.
        // PasIn remains empty.
        auto& lines = ctx.FConvert.PasOut;
        // Up to 59 lines. The keyword draw takes one of the first four entries of kPieces, so
        // unit, uses, type and implementation have to stay at its head.
        for (int i = static_cast<int>(rng() % 60); i > 0; --i) {
            // Whole keyword lines often, so the sections really open and close.
            if (rng() % 3 == 0)
                lines.Add(kPieces[rng() % 4]);
            else
                lines.Add(RandomText(rng, 8));
        }
        ASSERT_NO_THROW({ RunUnitPasses(ctx); }) << "round " << round;
    }
}

// With --preserve, headings of kept handlers written in every odd way:
// broken lists, comments, strings and parameters cut short.
TEST(UnitPassesRobustness, GarbageHeadingsOfKeptHandlersConvertWithoutFailing) {
    static const std::vector<std::string> pieces = {
        "procedure ", "Band1",   "TForm1.",        "(",      ")", ";", ":",  ",",  "var ",
        "PrintBand",  "Boolean", "Quoi",           "string", "{", "}", "(*", "*)", "//",
        "'",          "\r\n",    "implementation", " "};
    std::mt19937 rng(20261215);
    for (int round = 0; round < 400; ++round) {
        ConversionContext ctx;
        ctx.Preserve = true;
        // The plan is filed under the name in upper case, while Name keeps the spelling of the
        // source.
        HandlerPlan& plan = ctx.FPreservePlan.Handlers["BAND1"];
        plan.Name = "Band1";
        plan.Keep = plan.Used = true;
        plan.Wired = static_cast<HandlerEvent>(rng() % 3);
        std::string text;
        // Up to 79 pieces, about one in five from RandomText. LoadFromText then makes the lines,
        // so headings also break wherever a line end was drawn.
        for (int i = static_cast<int>(rng() % 80); i > 0; --i)
            text += rng() % 5 == 0 ? RandomText(rng, 1) : pieces[rng() % pieces.size()];
        ctx.FConvert.PasOut.LoadFromText(text);
        ASSERT_NO_THROW({ RunUnitPasses(ctx); }) << "round " << round;
    }
}

} // namespace
} // namespace zv
