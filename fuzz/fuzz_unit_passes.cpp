// Any unit text with any registries and handler names through the unit
// passes and the code check: never a crash, hang or stray access.
//
// The input begins with lines that fill the registries, up to the first empty
// line: "S name" a sub-detail, "I name" a band image, "D name" a dropped band,
// "0 name" to "3 name" the handler of an event table row, "P path" the
// destination unit path, "C name class" a component of the converted form
// ("c" a printable), "L link band" a removed detail link, "H band group" a
// merged header band, "G group dataset" a group's data set, "+" --preserve. What follows is the
// unit, split at line feeds only, so its lines may hold any other byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codecheck/code_check.h"
#include "unit/unit_passes.h"

namespace {

// The two words of "a b".
std::pair<std::string, std::string> Pair(const std::string& value) {
    const auto blank = value.find(' ');
    if (blank == std::string::npos)
        return {value, {}};
    return {value.substr(0, blank), value.substr(blank + 1)};
}

// The next line of text, without its line feed; text moves past it.
std::string_view NextLine(std::string_view& text) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    zv::ConversionContext ctx;
    ctx.FDestPasName = "Dest.pas";
    // Kept once the unit's fields are known.
    std::vector<std::pair<zv::CodeFacts::Kind, std::pair<std::string, std::string>>> facts;
    while (!input.empty()) {
        const std::string_view line = NextLine(input);
        if (line.empty())
            break;
        const std::string value(line.substr(line.size() > 1 ? 2 : 1));
        switch (line[0]) {
        case 'S':
            ctx.FSubDetails.Add(value);
            break;
        case 'I':
            ctx.FBandImages.Add(value);
            break;
        case 'D':
            ctx.FDroppedBands.Add(value);
            break;
        case '0':
        case '1':
        case '2':
        case '3':
            ctx.EventTable[static_cast<std::size_t>(line[0] - '0')].HandlerName = value;
            break;
        case 'P':
            ctx.FDestPasName = value;
            break;
        case 'C':
            facts.emplace_back(zv::CodeFacts::Kind::Converted, Pair(value));
            break;
        case 'c':
            facts.emplace_back(zv::CodeFacts::Kind::Printable, Pair(value));
            break;
        case 'L':
            facts.emplace_back(zv::CodeFacts::Kind::Link, Pair(value));
            break;
        case 'H':
            facts.emplace_back(zv::CodeFacts::Kind::HeaderBand, Pair(value));
            break;
        case 'G':
            facts.emplace_back(zv::CodeFacts::Kind::GroupDataSet, Pair(value));
            break;
        case '+':
            ctx.Preserve = true;
            break;
        default:
            break;
        }
    }
    auto& lines = ctx.FConvert.PasOut;
    while (!input.empty())
        lines.Add(std::string(NextLine(input)));
    ctx.FConvert.PasIn = lines;
    zv::CollectUnitFields(ctx);
    for (const auto& [kind, fact] : facts)
        ctx.FCodeFacts.Add(kind, fact.first, fact.second);
    zv::RunUnitPasses(ctx);
    zv::CheckUnitCode(ctx);
    return 0;
}
