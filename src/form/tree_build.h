#pragma once

#include "base/string_list.h"
#include "state/context.h"
#include "state/window.h"

#include <string>
#include <string_view>

namespace zv {

// Frees every node of the component tree, after the tree pane let go of them.
void ClearTree(ConversionContext& ctx, IConvertWindow& win);

// Cuts the form text into one node per object line. Given the nesting the
// reader found in the lines (laid out by line), the nodes open at its object
// lines and nest as it says, with a note where the indentation says
// otherwise; without it, as the indentation says.
void BuildTree(ConversionContext& ctx, IConvertWindow& win, const StringList& lines,
               const FormNesting* nesting = nullptr);
// "OBJECT ", "INHERITED " or "INLINE " for a line that opens a node of the
// tree, else empty.
std::string_view NodeKeyword(std::string_view line);
// Makes form text no more than the tree and the passes read of it: lines that
// open a node as they are, every other line trimmed (behind two blanks where
// it was indented by two or more), which TidyNodes makes of it anyway; each
// line ends in LF. Read into lines, it gives as many lines as before. A text
// that no one shows as it was then costs less while it is converted.
void TrimForTree(std::string& text);

int NestingLevel(std::string_view line);
int ClassifyComponent(std::string_view classText);

// Brings the lines of every node into one shape: trimmed object line, body
// lines with a two-blank prefix, exactly one closing "end".
void TidyNodes(ConversionContext& ctx);

// Appends the tree as form text to DfmOut and shows it; a context that does
// not keep its tree frees it once the text is made.
void WriteTree(ConversionContext& ctx, IConvertWindow& win);

struct Property {
    std::string Name;
    std::string Value;
};

// Name and value of a property line, both trimmed; the value is all of the
// line behind the first "=" (the whole line without one).
Property SplitProperty(std::string_view line);
// The same into a property that keeps its room, for a pass that splits line
// after line.
void SplitPropertyInto(std::string_view line, Property& prop);

// The component name of a trimmed object line.
std::string ObjectNameOf(std::string_view line);
// The same, as a view of the line.
std::string_view ObjectNameView(std::string_view line);

} // namespace zv
