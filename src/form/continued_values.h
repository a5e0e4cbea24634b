#pragma once

// String values that go on over lines: "Name = 'abc' +" then "'def'", or,
// as long strings are written, "Name =" then "'abc' +" and "'def'".
#include "base/string_list.h"
#include "form/tree_build.h"

#include <cstddef>
#include <string>

namespace zv {

// The first line of the string value that ends on body line last, when it
// goes on over lines; else last itself.
std::size_t ContinuedStart(const StringList& lines, std::size_t last);

// One string value over lines first to last, seen by a pass as one property
// whose value is the whole string as one quoted text.
// A string value longer than 64 characters that a pass gave body line i,
// written over lines as long strings are written; a line that was not
// changed (was is still its text) or holds no such string stays.
void WrapLongString(StringList& lines, std::size_t i, const char* was);

class ContinuedValue {
  public:
    ContinuedValue(const StringList& lines, std::size_t first, std::size_t last);
    const Property& Whole() const { return whole_; }
    // After the pass had the property: its other lines go with a line it
    // deleted or gave a value of its own; with a line it only renamed they
    // stay as they were.
    void Settle(StringList& lines) const;

  private:
    std::size_t first_, last_, count_;
    std::string firstLine_;
    Property whole_;
};

} // namespace zv
