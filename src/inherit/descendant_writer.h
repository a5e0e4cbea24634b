#pragma once

#include "inherit/block_view.h"
#include "inherit/form_blocks.h"

#include <string>
#include <vector>

namespace zv {

// A change of the converted form that a descendant cannot state.
struct Unexpressed {
    std::string Object;
    std::string What;
};

// The converted form written as a descendant of the converted ancestor, as
// the platform stores one: the root and every object the ancestor has as
// "inherited" blocks holding only what differs from the ancestor (left out
// when nothing does), every other object as an "object" block in full, with
// "[n]" when it stands before an inherited sibling. Objects whose parent or
// class differ from the ancestor's, and objects or properties the ancestor
// has but the converted form lost, go to unexpressed; such objects are
// written with their class and all their properties where the converted form
// has them.
FormBlock WriteDescendant(const FormBlock& converted, const FormBlock& ancestor,
                          std::vector<Unexpressed>& unexpressed);
// The same as a view into converted.
BlockView WriteDescendantView(const FormBlock& converted, const FormBlock& ancestor,
                              std::vector<Unexpressed>& unexpressed);

} // namespace zv
