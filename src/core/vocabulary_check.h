#pragma once

#include "base/string_list.h"
#include "inherit/form_blocks.h"
#include "state/context.h"
#include "state/review.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {

// A property that Zorvane 3 does not publish on the class of its object.
struct UnknownProperty {
    const FormBlock* Object;
    const FormProperty* Property;
};

// Every such property of every object of a class the vocabulary lists, in
// the order of the text. Objects of other classes are not looked at.
std::vector<UnknownProperty> FindUnknownProperties(const FormBlock& root);

// The warning about one of them, filed against file at line.
Finding UnknownPropertyFinding(const UnknownProperty& unknown, const std::string& file, int line);

// Checks the destination form text (DfmOut) of the run: a warning for each
// unknown property or, with ctx.DropUnknownProperties, the property removed
// from DfmOut and a note. Findings name the object at the line sourceLine
// gives for it: the line of its object in the source form. Text that does not
// parse into objects is left to the read-back of the destination form.
void CheckDestinationForm(ConversionContext& ctx,
                          const std::function<int(const FormBlock&)>& sourceLine);

// The check command's reading of one form file, text or binary: the warnings
// about it, against the lines of its form text.
std::vector<Finding> CheckFormFile(const std::string& path);

} // namespace zv
