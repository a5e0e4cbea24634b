#pragma once

#include <string_view>

namespace zv {

// Name and class of an object line, as views of it: "object Name: TClass",
// "inherited Name: TClass [2]"; a line with no colon, "inline TClass", has a
// class and no name. Every reader of object lines takes them from here, so
// they agree on odd lines too.
struct ObjectLineParts {
    std::string_view Name;
    std::string_view Class;
};

ObjectLineParts ObjectLineView(std::string_view line);

} // namespace zv
