#pragma once

#include "base/errors.h"
#include "base/string_list.h"
#include "form/form_stream.h"
#include "inherit/descendant_run.h"
#include "state/context.h"

#include <cstddef>
#include <string>

namespace zv {

// Where what the run finds in a text it made comes from in the source form.

struct ObjectLine {
    std::string Name;
    std::string Class;
};

// Name and class of an object line: "object Name: TClass",
// "inherited Name: TClass [2]", "inline TClass".
ObjectLine ObjectOfLine(std::string_view line);

// The passes read a descendant form merged with its ancestor, so their
// findings from position from on name lines of that text. They move to the
// lines of the object or property in the descendant form; findings about
// what the descendant takes from its ancestor unchanged belong to the
// ancestor's own conversion and are dropped.
void MoveFindingsToSource(ConversionContext& ctx, std::size_t from, const DescendantJob& job);

// The failure of a destination form text (DfmOut, numbered by source lines)
// that the form-text reader cannot read, told by the object and its line in
// the source form rather than by a line of the converted text.
Error UnreadableDestination(const ConversionContext& ctx, const FormTextError& e);

// Whether two nestings hold the same objects at the same depths, in order;
// their lines may differ where lines were removed after the writing.
bool SameNesting(const FormNesting& a, const FormNesting& b);

// The failure of a destination form text whose objects read back nested
// otherwise than the tree wrote them (FWrittenNesting), told by the first
// object where they part.
Error UnnestedDestination(const ConversionContext& ctx, const FormNesting& read);

} // namespace zv
