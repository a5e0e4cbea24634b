#pragma once

#include "state/component_tree.h"
#include "state/context.h"

#include <string_view>

namespace zv {

// Whether the conversion's own rules write the property on an object of the
// class: the rules were made for the newer library, so what they write is
// read by it, also where the vocabulary of real forms never saw the name
// (a report's OnNeedData, a sub-detail's OnNeedData kept by --preserve).
bool RulesWrite(std::string_view className, std::string_view property);

// A form pass wrote the property on the component of node (a line it made,
// rewrote or kept by a rule).
void NoteWritten(ConversionContext& ctx, const TreeNode* node, std::string_view property);

// The same for every property line the node has now.
void NoteWrittenLines(ConversionContext& ctx, const TreeNode* node);

// Whether a pass of this conversion wrote the property on the object of
// that name, letter case aside.
bool PassesWrote(const ConversionContext& ctx, std::string_view object, std::string_view property);

} // namespace zv
