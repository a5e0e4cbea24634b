#pragma once

#include "form/continued_values.h"
#include "form/tree_build.h"
#include "state/context.h"

#include <array>
#include <cstddef>
#include <functional>
#include <utility>

namespace zv {

// Report properties that survive, with their new names.
extern const std::array<TEventRec, 18> ReportPropTable;
// Band properties that survive, with their new names.
extern const std::array<TEventRec, 10> BandPropTable;

// A rewritten property line: two blanks, the name, " = " and the value.
std::string PropertyLine(const std::string& name, const std::string& value);

// A string value of form text as it stands between quotes: its characters,
// quotes doubled, codes as quoted runs of their own ("'#13'"). Anything else
// without its first and last characters; two characters or fewer leave
// nothing.
std::string Unquoted(const std::string& value);

// Calls visit(index, property) for every body line of a node, from the last
// one up to line 1, so that deleting the visited line leaves the lines still
// to visit in place. A node with fewer than three lines has none. A string
// value over lines is visited once, at its first line, whole; deleting or
// rewriting that line takes its other lines along. A long string a pass
// writes goes over lines as long strings are written.
template <class Visit> void VisitBodyLines(StringList& lines, Visit visit) {
    // One property for all lines: most fit the room an earlier one left.
    Property property;
    for (std::size_t i = lines.Count() > 0 ? lines.Count() - 1 : 0; i-- > 1;) {
        const std::size_t first = ContinuedStart(lines, i);
        if (first == i) {
            const std::size_t count = lines.Count();
            const std::string_view line = std::as_const(lines)[i];
            SplitPropertyInto(line, property);
            visit(i, std::as_const(property));
            if (lines.Count() == count)
                WrapLongString(lines, i, line.data());
            continue;
        }
        const ContinuedValue value(lines, first, i);
        visit(first, value.Whole());
        value.Settle(lines);
        i = first;
    }
}

// Builds the component tree of the form text and runs every form pass on it,
// in order, with the run's status texts and progress positions. The run, the
// tests and the fuzz target all convert a form through this one call. The
// tree follows the nesting the form-text reader finds in the lines (read
// here unless given): a text that does not read fails.
void ConvertTree(ConversionContext& ctx, IConvertWindow& win, const StringList& lines,
                 const FormNesting* nesting = nullptr);
// The tree of ConvertTree, before the passes: from the lines as they are
// where each object opens and ends on lines of its own, else from the form
// written out anew, with a note.
void BuildReadTree(ConversionContext& ctx, IConvertWindow& win, const StringList& lines,
                   const FormNesting* nesting = nullptr);

// The form passes, in the order ConvertTree runs them. Each walks the
// component tree of the context and changes it and the context in place.
void BuildDataSourceMap(ConversionContext& ctx);
void ConvertReports(ConversionContext& ctx);
void ConvertReportNode(ConversionContext& ctx, StringList& lines);
void MoveBandsToReport(ConversionContext& ctx);
void ConvertBands(ConversionContext& ctx);
// Called with the index and the property of a line just before a pass
// deletes it.
using DroppedLine = std::function<void(std::size_t, const Property&)>;
// Asked for a line the table does not list; true keeps it as it is.
using KeptLine = std::function<bool(std::size_t, const Property&)>;
void ConvertBandNode(StringList& lines, const DroppedLine& dropped = {}, const KeptLine& kept = {});
void ConvertPrintables(ConversionContext& ctx);
void ConvertCalcs(ConversionContext& ctx);
void ConvertImages(ConversionContext& ctx);
void ConvertDetailLinks(ConversionContext& ctx);
void ConvertGroups(ConversionContext& ctx);

} // namespace zv
