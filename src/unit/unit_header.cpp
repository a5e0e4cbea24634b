#include "base/paths.h"
#include "base/text.h"
#include "unit/unit_passes.h"

namespace zv {

namespace {

// The destination file name without its directory, cut before its first ".".
std::string DestUnitBaseName(const std::string& destPasName) {
    std::string name = ExtractFileName(destPasName);
    auto dot = name.find('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

} // namespace

void ConvertUnitHeader(ConversionContext& ctx) {
    auto& lines = ctx.FConvert.PasOut;
    const std::string unitLine = "unit " + DestUnitBaseName(ctx.FDestPasName) + ";";
    bool inUses = false;
    const std::size_t count = lines.Count();
    for (std::size_t i = 0; i < count; ++i) {
        std::string& line = lines[i];
        if (StartsWith(line, "unit"))
            line = unitLine;
        if (StartsWith(line, "uses"))
            inUses = true;
        if (line == "type")
            inUses = false;
        if (line == "implementation")
            return;
        if (inUses)
            line = ReplaceFirstCI(line, "Zorvan", "Zorvax, ZVExpr, Zvctrls");
    }
}

} // namespace zv
