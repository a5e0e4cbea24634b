#pragma once

#include "inherit/form_blocks.h"

#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A property of a block view: the name and line of one property, and the
// value lines of the same or of another, both kept elsewhere.
struct PropertyView {
    const FormProperty* Named = nullptr;
    const std::vector<std::string>* Lines = nullptr;

    std::string_view Name() const { return Named->Name; }
};

// An object block made of others without copying their text: the merged form
// of a descendant, or a converted form written as a descendant, on its way
// to form text or to a comparison. What it points into must outlive it.
struct BlockView {
    std::string_view Keyword;
    std::string_view Name;
    std::string_view Class;
    int Index = -1;
    int Line = 0;
    std::vector<PropertyView> Props;
    std::list<BlockView> Children;

    bool IsInherited() const { return Keyword == "inherited"; }
    bool IsInline() const { return Keyword == "inline"; }
};

// The view of a block and, with children, of everything below it.
BlockView ViewOf(const FormBlock& block, bool children = true);

// The view as a block of its own.
FormBlock Materialize(const BlockView& view);

// As WriteFormBlocks does for a block; numberOf, when given, numbers each line.
StringList WriteFormBlocks(const BlockView& root,
                           const std::function<int(std::string_view line)>* numberOf = nullptr);

// As FirstDifference does for two blocks.
std::string FirstDifference(const BlockView& a, const FormBlock& b);

} // namespace zv
