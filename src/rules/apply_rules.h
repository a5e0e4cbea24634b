#pragma once

#include "base/string_list.h"
#include "state/context.h"

#include <cstddef>
#include <functional>

namespace zv {

// What ctx.Rules says about the converted form text, applied to it in place
// after the form passes and before the check of the form: classes, then
// renamed, changed and dropped properties, then properties set where they
// are absent. Each change is a note at the line sourceLine gives for the
// index of its object's line; each rule that applies counts in
// ctx.RuleHits. Warnings that an object of a class the rules convert has no
// rule go.
void ApplyFormRules(ConversionContext& ctx, StringList& text,
                    const std::function<int(std::size_t)>& sourceLine);

// In the uses clauses of PasOut, before the unit passes: the project's
// copies of a Zorvane 1 unit by that unit's name.
void ApplyUnitAliases(ConversionContext& ctx);

// On PasOut after the unit passes and before the code check: what the rules
// keep made known to the check (ctx.FCodeRules); the members the rules
// remove or rename, where code names them on a component of their class
// (a removed one's statement goes); the classes a rule changes, wherever
// code names them.
void ApplyMemberRules(ConversionContext& ctx);

// On PasOut after the unit passes: the other units of the uses clauses
// replaced or removed, and the field declarations of the objects whose
// class a rule changed.
void ApplyUnitRules(ConversionContext& ctx);

} // namespace zv
