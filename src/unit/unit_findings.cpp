/*
 * Compares the source unit with its converted text and adds a finding to ctx.Review for what the
 * conversion did not reach. The field check maps upper-case component names to rules, splits each
 * source line into names and type, and looks in the marked unit, at the same index, for the trace
 * the rule leaves. The heading check searches the source for handler names to give its findings a
 * line. Both only read the two texts, and lines are counted in the source unit.
 */
#include "unit/unit_findings.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "state/finding_kinds.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zv {

namespace {

bool IdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IdentChar(char c) {
    return IdentStart(c) || (c >= '0' && c <= '9');
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The names a line declares as "A, B: T", blanks allowed around the commas
// and the colon, and what follows the colon; no names for any other line.
std::string_view DeclaredNames(std::string_view line, std::vector<std::string_view>& names) {
    names.clear();
    std::size_t p = 0;
    // Control characters count as blanks too. Without the cast, a byte from 0x80 up would be
    // negative where char is signed, and would be skipped as one.
    auto skipBlanks = [&] {
        while (p < line.size() && static_cast<unsigned char>(line[p]) <= 32)
            ++p;
    };
    for (;;) {
        skipBlanks();
        if (p >= line.size() || !IdentStart(line[p]))
            break;
        std::size_t from = p;
        while (p < line.size() && IdentChar(line[p]))
            ++p;
        names.push_back(line.substr(from, p - from));
        skipBlanks();
        if (p < line.size() && line[p] == ',') {
            ++p;
            continue;
        }
        // A colon followed by "=" is an assignment, so "A := 1" gives no names, while "A, B:
        // TZVBand;" gives A and B and returns " TZVBand;".
        if (p < line.size() && line[p] == ':' && (p + 1 >= line.size() || line[p + 1] != '='))
            return line.substr(p + 1);
        break;
    }
    // Drops what was collected before the line proved to be no declaration: "procedure Foo;" has
    // put "procedure" in the list by now, and the caller takes any name as a field.
    names.clear();
    return {};
}

// Whether text holds pattern, letter case aside; pattern is upper case.
bool ContainsCI(std::string_view text, std::string_view upperPattern) {
    return FindCI(text, upperPattern) != std::string_view::npos;
}

enum class Change { Removed, SubDetail, BandImage };

// The message serves twice: as the text of the finding and as the key to its kind. The old class
// goes into the finding as it is.
struct Rule {
    Change change;
    const char* oldClass;
    const char* message;
};

constexpr Rule DroppedBandRule{Change::Removed, "TZVBand", msg::ReviewFieldDroppedBand};
constexpr Rule DetailLinkRule{Change::Removed, "TZVDetailLink", msg::ReviewFieldDetailLink};
constexpr Rule SubDetailRule{Change::SubDetail, "TZVBand", msg::ReviewFieldSubDetail};
constexpr Rule BandImageRule{Change::BandImage, "TImage", msg::ReviewFieldBandImage};

// Judges by the text of the converted line alone: a removed field has the marker at the start, a
// retyped one holds the new class name somewhere in the line. The patterns are upper case, as
// ContainsCI needs.
bool Reached(const Rule& rule, std::string_view marked) {
    switch (rule.change) {
    case Change::Removed:
        return StartsWith(marked, msg::DeleteMarker);
    case Change::SubDetail:
        return ContainsCI(marked, "TZVSUBDETAIL");
    case Change::BandImage:
        return ContainsCI(marked, "TZVIMAGE");
    }
    return true;
}

void AddUnitFinding(ConversionContext& ctx, std::size_t index, std::string_view name,
                    const Rule& rule) {
    ctx.Review.Add({Finding::Severity::Warning, ctx.FSrcPasName, static_cast<int>(index) + 1,
                    std::string(name), rule.oldClass, FillMessage(rule.message, {name}),
                    &KindMadeBy(rule.message)});
}

} // namespace

void ReviewFieldDeclarations(ConversionContext& ctx, const StringList& marked) {
    const StringList& source = ctx.FConvert.PasIn;
    // Names as the compiler matches them: letter case aside.
    std::unordered_map<std::string, const Rule*> rules;
    // The map keeps pointers to the rules, which are constants at namespace scope and so outlive
    // it. emplace leaves an existing entry alone, so a name in several lists keeps the rule added
    // first: a dropped band comes before a sub-detail.
    auto addNames = [&](const StringList& names, const Rule& rule) {
        for (const std::string_view name : names)
            rules.emplace(UpperAZ(name), &rule);
    };
    addNames(ctx.FDroppedBands, DroppedBandRule);
    addNames(ctx.FSubDetails, SubDetailRule);
    addNames(ctx.FBandImages, BandImageRule);

    // The shorter count keeps marked[i] in range should the two lists differ in length.
    const std::size_t count = std::min(source.Count(), marked.Count());
    std::string upper;
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < count && source[i] != "implementation"; ++i) {
        const std::string_view type = DeclaredNames(source[i], names);
        if (names.empty())
            continue;
        // A detail link is known by its type, so no list of names is needed, and the rules by name
        // are passed over for such a line.
        if (ContainsCI(type, "TZVDETAILLINK")) {
            if (!Reached(DetailLinkRule, marked[i]))
                for (std::string_view name : names)
                    AddUnitFinding(ctx, i, name, DetailLinkRule);
            continue;
        }
        if (rules.empty())
            continue;
        // The names of one line share its type but are looked up one by one: in "A, B: TZVBand;"
        // with only B listed, B alone can give a finding.
        for (std::string_view name : names) {
            // One buffer serves every name. The folding must agree with UpperAZ, which made the
            // keys.
            upper.assign(name);
            for (char& c : upper)
                c = Upper(c);
            auto found = rules.find(upper);
            if (found != rules.end() && !Reached(*found->second, marked[i]))
                AddUnitFinding(ctx, i, name, *found->second);
        }
    }
}

namespace {

// The index of the first source line that names the handler, or the count.
std::size_t FirstLineNaming(const StringList& source, const std::string& handler) {
    // Any mention counts, in a heading or elsewhere, and the search is for part of a line.
    const std::string name = UpperAZ(handler);
    for (std::size_t i = 0; i < source.Count(); ++i)
        if (ContainsCI(source[i], name))
            return i;
    return source.Count();
}

} // namespace

// Row is dereferenced for the headings of both lists, so it must not be null.
void ReviewEventHeadings(ConversionContext& ctx, const std::vector<ReportHeading>& missing,
                         const std::vector<ReportHeading>& earlier) {
    const StringList& source = ctx.FConvert.PasIn;
    for (const ReportHeading& h : earlier) {
        const std::size_t first = FirstLineNaming(source, h.Name);
        const int line = first < source.Count() ? static_cast<int>(first) + 1 : 0;
        ctx.Review.Add({Finding::Severity::Note, ctx.FSrcPasName, line, "", "",
                        FillMessage(msg::ReviewEarlierReportHeading,
                                    {h.Name, h.Name, h.Row->NewParams, h.Row->EventName, h.Report}),
                        &KindMadeBy(msg::ReviewEarlierReportHeading)});
    }
    for (const ReportHeading& h : missing) {
        const TEventRec* row = h.Row;
        const std::string name = UpperAZ(h.Name);
        // The count stands for "not found" until min lowers it to the first hit. The loop goes on
        // after that hit, because the broken heading may come on a later line than the first
        // mention.
        std::size_t first = source.Count();
        bool continued = false;
        for (std::size_t i = 0; i < source.Count(); ++i) {
            if (!ContainsCI(source[i], name))
                continue;
            first = std::min(first, i);
            // A heading broken after "BeforePrint(" is completed on its own.
            if (EndsWith(TrimRight(source[i]), "BeforePrint("))
                continued = true;
        }
        if (continued)
            continue;
        const int line = first < source.Count() ? static_cast<int>(first) + 1 : 0;
        ctx.Review.Add({Finding::Severity::Warning, ctx.FSrcPasName, line, "", "",
                        FillMessage(msg::ReviewHeadingNotFound, {h.Name, h.Name, row->OldParams,
                                                                 row->EventName, row->NewParams}),
                        &KindMadeBy(msg::ReviewHeadingNotFound)});
    }
}

} // namespace zv
