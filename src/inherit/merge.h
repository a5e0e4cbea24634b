#pragma once

#include "inherit/block_view.h"
#include "inherit/form_blocks.h"

#include <vector>

namespace zv {

// The form a descendant describes: the ancestor with the descendant applied,
// as the platform loads it. Every "inherited" object of the descendant is the
// ancestor's object of that name, wherever it stands; its properties replace
// the ancestor's of the same name or are added after them. Objects opened
// with "object" are new and go under the block they stand in, at "[n]" or
// last; "inline" objects are taken as they are. The root becomes an "object"
// with the descendant's name and class. An inherited object the ancestor
// lacks fails with "Ancestor for '%s' not found".
FormBlock MergeDescendant(const FormBlock& ancestor, const FormBlock& descendant);
// The same as a view into both, for a merged form that is only written or
// compared.
BlockView MergeDescendant(const FormBlock& ancestor, const BlockView& descendant);

// The "inline" objects anywhere below root, in the order they stand.
std::vector<const FormBlock*> InlineBlocks(const FormBlock& root);

} // namespace zv
