#pragma once

#include "state/review.h"

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The shape of a finding: the message template it was filled from. Reports
// and summaries group findings by it, so the id stays the same when the
// values in a message change, and from one release to the next.
struct FindingKind {
    const char* Id;       // lower_snake_case, never changed once published
    const char* Template; // the message with "%s" for each value
    // The same finding about several subjects at once, listed as "A, B and
    // C" in its first value after the component and its class.
    const char* ListTemplate = nullptr;
    // The template with its values left out, as the summaries print it.
    std::string Label() const;
};

// Every kind a conversion files, the most specific templates first.
const std::vector<FindingKind>& FindingKinds();

// The kind whose template the message was filled from; a message made from no
// known template is of the kind "other".
const FindingKind& KindOf(std::string_view message);
// The kind the finding was made as, or else the one of its message.
const FindingKind& KindOf(const Finding& finding);
// The kind of the template, for the code that fills it; "other" for a
// template of no kind.
const FindingKind& KindMadeBy(const char* messageTemplate);
// The kind of a message made from no known template.
const FindingKind& OtherKind();

// The first value the message put into its kind's template after the
// component and its class (the event or property a finding is about, as
// "BeforePrint" in "the BeforePrint event handler ... was removed"), or
// its class when it has no value of its own; empty when there is none.
std::string SubjectOf(const FindingKind& kind, std::string_view message);
// The values a message put into pattern's "%s", in order; false when the
// message was not made from it.
bool ValuesOf(std::string_view pattern, std::string_view message,
              std::vector<std::string_view>& values);

// The subjects of a message: its subject, or each one of its list.
std::vector<std::string> SubjectsOf(const FindingKind& kind, std::string_view message);
// The same, told whether the message was filled from the kind's ListTemplate.
std::vector<std::string> SubjectsOf(const FindingKind& kind, std::string_view message, bool listed);
// Whether the finding was filled from kind's ListTemplate: as the finding
// says, or else as its text shows.
bool MadeFromList(const Finding& finding, const FindingKind& kind);

} // namespace zv
