/*
 * Keeps track of the properties that the conversion's own rules put on form objects. RulesWrite
 * answers from fixed name lists and tables per class, without looking at a form. The Note
 * functions record in the context what a pass did to a node, but only for names the vocabulary
 * could dispute, and PassesWrote reads that record back. A pass therefore has to note its lines
 * before anyone asks, and a false answer can also mean that the name was filtered out.
 */
#include "form/written_names.h"

#include "base/text.h"
#include "form/form_findings.h"
#include "form/form_passes.h"
#include "form/preserve.h"
#include "vocabulary/vocabulary.h"

#include <initializer_list>

namespace zv {

namespace {

bool Among(std::string_view property, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (SameTextCI(property, name))
            return true;
    return false;
}

template <std::size_t N>
bool NewNameOf(std::string_view property, const std::array<TEventRec, N>& table) {
    for (const TEventRec& row : table)
        if (SameTextCI(property, row.NewName()))
            return true;
    return false;
}

// What the band pass, and --preserve, leave on a band.
bool BandLine(std::string_view property) {
    return NewNameOf(property, BandPropTable) || PreservedBandProperty(property) ||
           Among(property, {"BeforePrint", "AfterPrint"});
}

} // namespace

namespace {

// Whether PassesWrote can decide anything about the property: only on an
// object of a class the vocabulary lists, whose rules write the name and
// whose vocabulary lacks it, whatever class the object ends with.
bool WrittenNameMatters(ConversionContext& ctx, std::string_view property) {
    // The answer for an upper-cased name is kept in the context, so the walk over the classes runs
    // once per name. The entry starts as false and stays so when no class decides otherwise.
    auto [at, added] = ctx.FWrittenNames.try_emplace(UpperAZ(property), false);
    if (added)
        for (const ClassVocabulary& vocabulary : VocabularyClasses())
            if (RulesWrite(vocabulary.Class, property) && !Publishes(vocabulary, property)) {
                at->second = true;
                break;
            }
    return at->second;
}

} // namespace

void NoteWritten(ConversionContext& ctx, const TreeNode* node, std::string_view property) {
    if (WrittenNameMatters(ctx, property))
        ctx.FWrittenProperties.Add(node->Text.View(), property);
}

void NoteWrittenLines(ConversionContext& ctx, const TreeNode* node) {
    const StringList& lines = node->Lines;
    // Leaves out the first line, which opens the object, and the last, its closing "end".
    // Comparing i + 1 rather than subtracting from Count() keeps an empty list from wrapping
    // around.
    for (std::size_t i = 1; i + 1 < lines.Count(); ++i)
        if (const Property p = SplitProperty(lines[i]); BeginsProperty(p))
            NoteWritten(ctx, node, p.Name);
}

bool PassesWrote(const ConversionContext& ctx, std::string_view object, std::string_view property) {
    return ctx.FWrittenProperties.Contains(object, property);
}

// Classes are matched by their whole name, letter case aside, and one not listed here gives false.
bool RulesWrite(std::string_view className, std::string_view property) {
    if (SameTextCI(className, "TZorvan"))
        return NewNameOf(property, ReportPropTable);
    if (SameTextCI(className, "TZVBand"))
        return BandLine(property);
    if (SameTextCI(className, "TZVSubDetail"))
        return BandLine(property) || Among(property, {"Master", "DataSet", "PrintBefore",
                                                      "OnNeedData", "FooterBand", "HeaderBand"});
    if (SameTextCI(className, "TZVChildBand"))
        return Among(property, {"BeforePrint", "AfterPrint"});
    if (SameTextCI(className, "TZVGroup"))
        return Among(property, {"Master", "Expression", "BeforePrint", "AfterPrint", "Height"});
    if (SameTextCI(className, "TZVExpr"))
        return Among(property, {"Expression", "Mask"});
    if (Among(className, {"TZVShape", "TZVSysData", "TZVDBText", "TZVLabel", "TZVMemo"}))
        return Among(property, {"Enabled", "Dataset", "AutoSize"});
    return false;
}

} // namespace zv
