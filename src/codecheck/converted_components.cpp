#include "base/text.h"
#include "codecheck/class_members.h"
#include "codecheck/code_check.h"
#include "codecheck/unit_tokens.h"

#include <algorithm>

namespace zv {

namespace {

// The class of "object Name: TClass" or "inherited Name: TClass [2]".
std::string_view ClassOfObjectLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return {};
    std::string_view rest = TrimView(line.substr(colon + 1));
    const std::size_t end = rest.find_first_of(" [\t");
    return end == std::string_view::npos ? rest : rest.substr(0, end);
}

// How far back a declaration is read: "A, B, ...: T".
constexpr std::size_t Behind = 512;

void AddFields(const StringList& unit, std::vector<std::uint64_t>& hashes) {
    UnitTokens t(unit);
    for (std::size_t i = 0; t.Has(i) && !t[i].Is("implementation"); ++i) {
        t.Release(i > Behind ? i - Behind : 0);
        if (DeclarationColon(t, i))
            ForEachDeclaredName(
                t, i, [&](std::string_view name) { hashes.push_back(CodeFacts::HashOf(name)); });
    }
}

} // namespace

void CollectUnitFields(ConversionContext& ctx) {
    std::vector<std::uint64_t> hashes;
    AddFields(ctx.FConvert.PasIn, hashes);
    // The ancestors' units are the same for each of their descendants.
    if (ctx.FAncestorUnits) {
        const std::vector<std::uint64_t>& inherited =
            ctx.FAncestorUnits->Fields([](const std::vector<StringList>& units) {
                std::vector<std::uint64_t> fields;
                for (const StringList& unit : units)
                    AddFields(unit, fields);
                return fields;
            });
        hashes.insert(hashes.end(), inherited.begin(), inherited.end());
    }
    ctx.FCodeFacts.SetFields(std::move(hashes));
}

void RecordConvertedComponents(ConversionContext& ctx) {
    CodeFacts& facts = ctx.FCodeFacts;
    // The few classes of a form, each judged once.
    std::vector<std::string> judged;
    // The root is the form itself.
    for (const TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        if (n->Lines.Empty())
            continue;
        const std::string_view cls = ClassOfObjectLine(n->Lines[0]);
        if (std::find(judged.begin(), judged.end(), cls) == judged.end()) {
            judged.emplace_back(cls);
            const std::string upper = UpperAZ(cls.substr(0, 5));
            if ((StartsWith(upper, "TZV") || StartsWith(upper, "TZORV")) && !KnownClass(cls))
                facts.AddKeptClass(cls);
        }
        facts.Add(n->Kind == ckPrintable ? CodeFacts::Kind::Printable : CodeFacts::Kind::Converted,
                  n->Text, cls);
    }
    facts.Seal();
}

} // namespace zv
