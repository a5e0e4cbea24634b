#pragma once

#include "base/string_list.h"
#include "rules/rule_set.h"
#include "state/context.h"
#include "state/review.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A property that Zorvane 3 does not publish on the class of its object.
// Its names are views of the text it was found in, valid while that text
// is.
struct UnknownProperty {
    std::string_view Object;
    std::string_view Class;
    int ObjectLine;        // 1-based line of the object in the text
    std::string_view Name; // of the property, as the text writes it
    std::size_t First;     // index of the property's first line in the text
    std::size_t Count;     // its lines, those that go on with its value included
};

// Whether a name the conversion's own rules write on the class (RulesWrite)
// counts as published on this object: given its name, its class and the
// property's name.
using RulesWrote = std::function<bool(std::string_view, std::string_view, std::string_view)>;

// Every such property of every object of a class the vocabulary lists, in
// the order of the form text; names the conversion's own rules write on the
// class count as published, on the objects rulesWrote says (without it, on
// every object: a form converted before, whose conversion is not known).
// Objects of other classes are not looked at. The text is walked as it is,
// without a copy, since it may be large. What the rules of a rules file
// keep counts as published too, each time in hits when given.
std::vector<UnknownProperty> FindUnknownProperties(const StringList& text,
                                                   const RuleSet* rules = nullptr,
                                                   RuleHits* hits = nullptr,
                                                   const RulesWrote& rulesWrote = {});

// The check command's warning about one of them, filed against file at line.
Finding UnknownPropertyFinding(const UnknownProperty& unknown, const std::string& file, int line);

// The run's warning about the unknown properties of one object, all of the
// same ObjectLine, named in their order.
Finding UnknownPropertiesFinding(const std::vector<const UnknownProperty*>& ofObject,
                                 const std::string& file, int line);

// Checks the destination form text (DfmOut) of the run: one warning for each
// object with unknown properties or, with ctx.DropUnknownProperties, the
// properties removed from DfmOut and a note for each. Findings name the
// object at the line sourceLine gives for the line index of its object in
// DfmOut: its line in the source form.
void CheckDestinationForm(ConversionContext& ctx,
                          const std::function<int(std::size_t)>& sourceLine);

// The check command's reading of one form file, text or binary: the warnings
// about it, against the lines of its form text. A form that does not read
// fails with the reader's message.
std::vector<Finding> CheckFormFile(const std::string& path, const RuleSet* rules = nullptr);

} // namespace zv
