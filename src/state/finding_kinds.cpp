/*
 * Sorts review messages by the template they were filled from and reads the filled-in values back
 * out of their text. The table of kinds is built once, on first use, and ordered by how much fixed
 * text a template has, because the lookup by message returns the first kind that fits. Lookups go
 * by a kind already recorded in the finding, by the template, or by matching the message, and fall
 * back to a catch-all kind kept outside the table. Subject extraction then takes a kind and its
 * message, decides whether the single or the list template was used, and cuts the names out.
 */
#include "state/finding_kinds.h"

#include "base/messages.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// Whether message is pattern with each "%s" filled by any text.
bool Fills(std::string_view pattern, std::string_view message) {
    const std::size_t hole = pattern.find("%s");
    if (hole == std::string_view::npos)
        return pattern == message;
    // The text before the first hole must open the message; it is cut off next, so the same
    // characters cannot also serve as the closing text.
    if (!message.starts_with(pattern.substr(0, hole)))
        return false;
    message.remove_prefix(hole);
    const std::string_view rest = pattern.substr(hole + 2);
    const std::size_t next = rest.find("%s");
    const std::string_view literal = rest.substr(0, next);
    if (next == std::string_view::npos)
        return message.ends_with(literal);
    // Two holes in a row: the first is taken as empty and the second gets the text, since nothing
    // marks where one would end.
    if (literal.empty())
        return Fills(rest, message);
    // The literal may also occur inside a value, so a later occurrence is tried when the remainder
    // fails at an earlier one. The literal stays at the head of both rest and the message, where
    // the recursive call checks it as its prefix.
    for (std::size_t at = message.find(literal); at != std::string_view::npos;
         at = message.find(literal, at + 1))
        if (Fills(rest, message.substr(at)))
            return true;
    return false;
}

// Follows the same steps as Fills but records what each hole took. Earlier holes take the shortest
// text that lets the rest fit: "%s = %s" against "A = B = C" gives "A" and "B = C". The values are
// views into message, so its bytes must outlive them. A failed call leaves values as it found
// them.
bool Match(std::string_view pattern, std::string_view message,
           std::vector<std::string_view>& values) {
    const std::size_t hole = pattern.find("%s");
    if (hole == std::string_view::npos)
        return pattern == message;
    if (!message.starts_with(pattern.substr(0, hole)))
        return false;
    message.remove_prefix(hole);
    const std::string_view rest = pattern.substr(hole + 2);
    const std::size_t next = rest.find("%s");
    const std::string_view literal = rest.substr(0, next);
    if (next == std::string_view::npos) {
        if (!message.ends_with(literal))
            return false;
        values.push_back(message.substr(0, message.size() - literal.size()));
        return true;
    }
    // Values up to this mark belong to the callers further up; a failed attempt is cut back to it
    // before the next one.
    const std::size_t mark = values.size();
    for (std::size_t at = literal.empty() ? 0 : message.find(literal); at != std::string_view::npos;
         at = message.find(literal, at + 1)) {
        values.push_back(message.substr(0, at));
        if (Match(rest, message.substr(at), values))
            return true;
        values.resize(mark);
        // An empty literal is tried at position 0 alone, which gives the first of two adjacent
        // holes an empty value.
        if (literal.empty())
            break;
    }
    return false;
}

// Counts the fixed characters of a template, without its holes: "property %s was removed" has 23
// characters and counts 21, while "property %s = %s was removed" has 28 and counts 24, so the
// latter sorts first.
std::size_t LiteralSize(const char* text) {
    std::size_t n = std::strlen(text);
    for (const char* at = std::strstr(text, "%s"); at; at = std::strstr(at + 2, "%s"))
        n -= 2;
    return n;
}

std::vector<FindingKind> MakeKinds() {
    std::vector<FindingKind> kinds = {
        {"event_removed", msg::ReviewDroppedEvent},
        {"event_removed_not_kept", msg::ReviewDroppedEventWhy},
        {"property_removed", msg::ReviewDroppedProperty},
        {"empty_property_removed", msg::ReviewDroppedEmptyProperty},
        {"data_source_not_in_form", msg::ReviewUnresolvedDataSource},
        {"object_kept_inherited_or_inline", msg::ReviewKeptObject},
        {"class_not_converted", msg::ReviewUnconvertedClass},
        {"descendant_position_kept", msg::ReviewPositionedObject},
        {"value_carried", msg::ReviewCarriedValue},
        {"value_lost", msg::ReviewLostValue},
        {"expression_without_field", msg::ReviewNoOwnField},
        {"band_type_not_in_zorvane3", msg::ReviewBandType},
        {"printable_outside_bands", msg::ReviewOutsideBands},
        {"paper_size_kept", msg::ReviewPaperSizeKept},
        {"detail_link_moved", msg::ReviewLinkMoved},
        {"detail_link_without_band", msg::ReviewLinkWithoutBand},
        {"detail_link_names_no_band", msg::ReviewLinkNamesNoBand},
        {"sub_detail_without_line", msg::ReviewSubDetailWithout},
        {"master_relinked", msg::ReviewMasterRelinked},
        {"master_removed", msg::ReviewMasterRemoved},
        {"reference_to_removed", msg::ReviewRemovedReference},
        {"header_merged_into_group", msg::ReviewHeaderMerged},
        {"unknown_property", msg::ReviewUnknownProperty, msg::ReviewUnknownProperties},
        {"unknown_property_removed", msg::ReviewUnknownPropertyDropped},
        {"uses_without_zorvan", msg::ReviewUsesWithoutZorvan},
        {"no_uses_clause", msg::ReviewNoUses},
        {"report_heading_not_found", msg::ReviewHeadingNotFound},
        {"report_heading_of_earlier_report", msg::ReviewEarlierReportHeading},
        {"unit_named_twice_removed", msg::ReviewUnitNamedTwice},
        {"unit_named_twice_conditional", msg::ReviewUnitNamedTwiceConditional},
        {"field_of_removed_band", msg::ReviewFieldDroppedBand},
        {"field_of_detail_link", msg::ReviewFieldDetailLink},
        {"field_of_sub_detail", msg::ReviewFieldSubDetail},
        {"field_of_band_image", msg::ReviewFieldBandImage},
        {"event_kept", msg::ReviewKeptEvent},
        {"property_kept", msg::ReviewKeptProperty},
        {"mask_kept", msg::ReviewKeptMask},
        {"reference_removed", msg::ReviewDroppedReference},
        {"ancestor_used", msg::ReviewAncestorUsed},
        {"no_ancestor", msg::ReviewNoAncestor},
        {"not_expressible_in_descendant", msg::ReviewNotExpressible},
        {"frame_kept", msg::ReviewInlineKept},
        {"code_names_removed", msg::ReviewCodeRemoved},
        {"code_unknown_member", msg::ReviewCodeUnknownMember},
        {"code_old_class", msg::ReviewCodeOldClass},
        {"code_old_unit", msg::ReviewCodeOldUnit},
        {"code_old_constant", msg::ReviewCodeOldConstant},
        {"code_rewritten", msg::ReviewCodeRewritten},
        {"code_rewrite_offered", msg::ReviewCodeRewrite},
        {"code_group_field", msg::ReviewCodeGroupField},
        {"rule_applied", msg::RuleApplied},
        {"rule_applied_to_unit", msg::RuleAppliedUnit},
        {"rule_stale", msg::RuleStale},
        {"rule_names_no_class", msg::RuleNoSuchClass},
        {"rule_names_no_property", msg::RuleNoSuchProperty},
    };
    // A message can fit several templates ("property %s was removed" fits
    // every "property %s = %s was removed"): the one with the most fixed
    // text is the one it was made from.
    std::stable_sort(kinds.begin(), kinds.end(), [](const FindingKind& a, const FindingKind& b) {
        // Ties keep the order of the list above, so moving entries of equal size can change which
        // kind a message gets. The length of a ListTemplate has no influence.
        return LiteralSize(a.Template) > LiteralSize(b.Template);
    });
    return kinds;
}

} // namespace

std::string FindingKind::Label() const {
    std::string_view text = Template;
    if (text == "%s")
        return "other";
    // Form findings begin with the component and its class.
    std::string label;
    if (text.starts_with("%s (%s): "))
        text.remove_prefix(9);
    else if (text.starts_with("%s (%s) ")) {
        // Removes 7 of the 8 matched characters and keeps the space, so "%s (%s) was moved"
        // becomes "... was moved".
        text.remove_prefix(7);
        label = "...";
    }
    for (std::size_t hole; (hole = text.find("%s")) != std::string_view::npos;) {
        label += text.substr(0, hole);
        label += "...";
        text.remove_prefix(hole + 2);
    }
    label += text;
    return label;
}

const std::vector<FindingKind>& FindingKinds() {
    // Built on the first call and not changed afterwards, so references and pointers to its
    // elements stay valid while the program runs.
    static const std::vector<FindingKind> kinds = MakeKinds();
    return kinds;
}

namespace {

// Finds where the first value ends by the fixed text that follows it. With the template "%s (%s):
// property %s was removed", the message "A (B): property C was removed" gives "C"; with "%s (%s):
// not converted", "A (B): not converted" gives "B".
std::string SubjectIn(std::string_view text, std::string_view message) {
    constexpr std::string_view Owner = "%s (%s): ";
    if (text.starts_with(Owner)) {
        // Component names hold no "): ".
        const std::size_t end = message.find("): ");
        // Searches backwards from the closing mark, so the class is what follows the last " ("
        // before it.
        const std::size_t open = message.substr(0, end).rfind(" (");
        if (end == std::string_view::npos || open == std::string_view::npos)
            return {};
        text.remove_prefix(Owner.size());
        // A finding with no value of its own is about its class.
        if (text.find("%s") == std::string_view::npos)
            return std::string(message.substr(open + 2, end - open - 2));
        message.remove_prefix(end + 3);
    }
    const std::size_t hole = text.find("%s");
    if (hole == std::string_view::npos || !message.starts_with(text.substr(0, hole)))
        return {};
    message.remove_prefix(hole);
    text.remove_prefix(hole + 2);
    const std::string_view literal = text.substr(0, text.find("%s"));
    // A value that ends the template, or is followed directly by another hole, has no text to mark
    // its end and yields an empty subject. The catch-all template "%s" is such a case.
    if (literal.empty())
        return {};
    const std::size_t end = message.find(literal);
    return end == std::string_view::npos ? std::string() : std::string(message.substr(0, end));
}

bool FromList(const FindingKind& kind, std::string_view message) {
    // The single template is tested first, so a message that fits both counts as single.
    return kind.ListTemplate && !Fills(kind.Template, message) && Fills(kind.ListTemplate, message);
}

} // namespace

std::string SubjectOf(const FindingKind& kind, std::string_view message) {
    return SubjectIn(FromList(kind, message) ? kind.ListTemplate : kind.Template, message);
}

bool MadeFromList(const Finding& finding, const FindingKind& kind) {
    // The Listed flag counts when the finding has its Kind recorded; otherwise the message text
    // decides.
    return finding.Kind ? finding.Listed : FromList(kind, finding.Message);
}

bool ValuesOf(std::string_view pattern, std::string_view message,
              std::vector<std::string_view>& values) {
    // Results of an earlier call are dropped, and after a failed match the vector is empty.
    values.clear();
    return Match(pattern, message, values);
}

std::vector<std::string> SubjectsOf(const FindingKind& kind, std::string_view message) {
    return SubjectsOf(kind, message, FromList(kind, message));
}

// Listed may be true only for a kind that has a ListTemplate, because a string view is made from
// that pointer.
std::vector<std::string> SubjectsOf(const FindingKind& kind, std::string_view message,
                                    bool listed) {
    std::string subject = SubjectIn(listed ? kind.ListTemplate : kind.Template, message);
    if (subject.empty())
        return {};
    if (!listed)
        return {std::move(subject)};
    // Subjects of a list are names, which hold neither ", " nor " and ".
    std::vector<std::string> subjects;
    std::string_view rest = subject;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(", ");
        const std::size_t andAt = rest.find(" and ");
        // A separator that is not found gives npos, the largest value, so the minimum picks the
        // nearer one that exists. "A, B and C" is cut at the comma, then at " and "; for "C" both
        // are npos, which takes the remainder and ends the loop.
        const std::size_t end = std::min(comma, andAt);
        subjects.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + (end == comma ? 2 : 5));
    }
    return subjects;
}

namespace {
// Its template fits every message, so it is kept out of the table and returned when nothing there
// fits.
const FindingKind Other{"other", "%s"};
} // namespace

const FindingKind& OtherKind() {
    return Other;
}

const FindingKind& KindOf(const Finding& finding) {
    return finding.Kind ? *finding.Kind : KindOf(finding.Message);
}

// Compares addresses across the whole table first, then texts, as equal strings may lie at
// different addresses. The argument must not be null: it would equal the ListTemplate of a kind
// that has none.
const FindingKind& KindMadeBy(const char* messageTemplate) {
    for (const FindingKind& kind : FindingKinds())
        if (kind.Template == messageTemplate || kind.ListTemplate == messageTemplate)
            return kind;
    for (const FindingKind& kind : FindingKinds())
        if (std::strcmp(kind.Template, messageTemplate) == 0 ||
            (kind.ListTemplate && std::strcmp(kind.ListTemplate, messageTemplate) == 0))
            return kind;
    return Other;
}

const FindingKind& KindOf(std::string_view message) {
    const FindingKind& other = Other;
    // A descendant's findings say this where the line is one of its
    // ancestor's (source_lines.cpp).
    static constexpr std::string_view InAncestor = "(in the ancestor form)";
    // Declared outside the if because message becomes a view into it and is read by the loop
    // below.
    std::string normal;
    if (const std::size_t at = message.find(InAncestor); at != std::string_view::npos) {
        normal = std::string(message.substr(0, at)) + "(line 0)" +
                 std::string(message.substr(at + InAncestor.size()));
        message = normal;
    }
    // The first fit wins, which relies on the table's order from most to least fixed text.
    for (const FindingKind& kind : FindingKinds())
        if (Fills(kind.Template, message) ||
            (kind.ListTemplate && Fills(kind.ListTemplate, message)))
            return kind;
    return other;
}

} // namespace zv
