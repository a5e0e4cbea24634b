/*
 * Adds up a run's findings by kind and severity, and turns the counts into the summary lines.
 * Reports come in one at a time through Add, which folds their findings into kinds_ and puts those
 * with warnings in reports_. The other methods sort copies of these two members or only read them,
 * so they can be called between two Adds and tell the state so far. The sorts are stable, so ties
 * keep the order of the container: key order for the maps, order of adding for reports_.
 */
#include "migrate/review_summary.h"

#include "base/errors.h"
#include "base/messages.h"

#include <algorithm>
#include <cassert>
#include <set>

namespace zv {

namespace {

// The subjects a kind of warning came up with most, when they differ: what
// a team works through first.
// What deals with a whole kind of warning at once.
const char* RemedyOf(const FindingKind& kind) {
    const std::string_view id = kind.Id;
    if (id == "unknown_property")
        return msg::RemedyUnknownProperty;
    if (id == "event_removed")
        return msg::RemedyEventRemoved;
    // Null makes RemedyText give no line, even when this kind makes up most of the warnings.
    return nullptr;
}

// Ends in a newline or is empty, so that Text can append it without a test. Notes always give an
// empty one, as Add counts subjects for warnings only.
std::string MostOften(const ReviewSummary::KindCount& kind) {
    const std::string list = ReviewSummary::SubjectsText(kind);
    return list.empty() ? std::string() : FillMessage(msg::SummaryMostOften, {list}) + "\n";
}

} // namespace

std::vector<const FindingKind*> KindsOf(const std::vector<Finding>& findings) {
    std::vector<const FindingKind*> kinds;
    kinds.reserve(findings.size());
    for (const Finding& f : findings) {
#ifndef NDEBUG
        // A kind given where the finding was made is the one its text has,
        // and so is its template.
        if (f.Kind) {
            std::vector<std::string_view> values;
            assert(f.Kind == &KindOf(f.Message));
            // A text that fits both templates counts as not listed, as the plain template is tried
            // first.
            assert(f.Listed ==
                   (f.Kind->ListTemplate && !ValuesOf(f.Kind->Template, f.Message, values) &&
                    ValuesOf(f.Kind->ListTemplate, f.Message, values)));
        }
#endif
        kinds.push_back(&KindOf(f));
    }
    return kinds;
}

void ReviewSummary::Add(const std::string& report, const std::vector<Finding>& findings) {
    Add(report, findings, KindsOf(findings));
}

// kinds must run parallel to findings, with no null in it: each entry is dereferenced unchecked.
// Call it once per report, as a second call with the same name counts as another report and adds a
// second entry to reports_.
void ReviewSummary::Add(const std::string& report, const std::vector<Finding>& findings,
                        const std::vector<const FindingKind*>& kinds) {
    // The counts this report has added to, by kind and severity: a report's
    // findings are of a few kinds.
    struct Seen {
        const FindingKind* Kind;
        Finding::Severity Level;
        // Points into kinds_, which is a std::map: its elements stay where they are while others
        // are inserted, so the pointer holds for the whole loop.
        KindCount* Count;
    };
    std::vector<Seen> seen;
    int warnings = 0;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        const FindingKind& kind = *kinds[i];
        auto at = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) {
            return s.Kind == &kind && s.Level == f.Level;
        });
        if (at == seen.end()) {
            // First finding of this kind and severity in this report, so Reports goes up here and
            // not for each finding: three alike in one report give Findings 3 and Reports 1. A
            // kind that comes both as a warning and as a note has two entries.
            KindCount& count = kinds_[{static_cast<int>(f.Level), kind.Id}];
            count.Kind = &kind;
            count.Level = f.Level;
            ++count.Reports;
            at = seen.insert(seen.end(), {&kind, f.Level, &count});
        }
        KindCount& count = *at->Count;
        ++count.Findings;
        // A finding with several subjects adds one to each, so the subject counts can sum to more
        // than Findings.
        if (f.Level == Finding::Severity::Warning)
            for (std::string& subject : SubjectsOf(kind, f.Message, MadeFromList(f, kind)))
                ++count.Subjects[std::move(subject)];
        if (f.Level == Finding::Severity::Warning)
            ++warnings;
    }
    if (warnings > 0)
        reports_.push_back({report, warnings});
}

// A single subject gives nothing, as there is no ranking to show. Counts of A 2, B 5 and C 2 with
// top 2 give B 5, A 2: the map hands the names over in order, and A stays before C.
std::vector<std::pair<std::string, int>> ReviewSummary::TopSubjects(const KindCount& kind,
                                                                    std::size_t top) {
    if (kind.Subjects.size() < 2)
        return {};
    std::vector<std::pair<std::string, int>> most(kind.Subjects.begin(), kind.Subjects.end());
    std::stable_sort(most.begin(), most.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (top > 0 && most.size() > top)
        most.resize(top);
    return most;
}

std::string ReviewSummary::SubjectsText(const KindCount& kind) {
    const auto top = TopSubjects(kind, SubjectsListed);
    std::string list;
    for (const auto& [name, count] : top)
        list += (list.empty() ? "" : ", ") + name + " " + std::to_string(count);
    // The test for an empty top matters with a single subject: TopSubjects then gives none while
    // Subjects holds one, and the text would be just ", ...".
    if (!top.empty() && kind.Subjects.size() > top.size())
        list += ", ...";
    return list;
}

std::vector<ReviewSummary::KindCount> ReviewSummary::Kinds() const {
    std::vector<KindCount> kinds;
    for (const auto& [key, count] : kinds_)
        kinds.push_back(count);
    // Equal counts of one severity stay in the order of kinds_, which is by id.
    std::stable_sort(kinds.begin(), kinds.end(), [](const KindCount& a, const KindCount& b) {
        if (a.Level != b.Level)
            return a.Level == Finding::Severity::Warning;
        return a.Findings > b.Findings;
    });
    return kinds;
}

std::string ReviewSummary::RemedyText() const {
    int warnings = 0;
    for (const auto& [key, count] : kinds_)
        if (count.Level == Finding::Severity::Warning)
            warnings += count.Findings;
    // More than half, without division: 6 of 10 passes as 12 > 10, 5 of 10 does not. At most one
    // kind can pass, so the order of the loop does not matter.
    for (const auto& [key, count] : kinds_)
        if (count.Level == Finding::Severity::Warning && 2 * count.Findings > warnings)
            if (const char* remedy = RemedyOf(*count.Kind))
                return FillMessage(msg::SummaryDominantKind, {std::to_string(count.Findings),
                                                              std::to_string(warnings), remedy}) +
                       "\n";
    return {};
}

// A top of 0 gives an empty list here, unlike in TopSubjects, where it means no limit.
std::vector<ReviewSummary::ReportCount> ReviewSummary::MostWarnings(std::size_t top) const {
    std::vector<ReportCount> most = reports_;
    std::stable_sort(most.begin(), most.end(), [](const ReportCount& a, const ReportCount& b) {
        return a.Warnings > b.Warnings;
    });
    if (most.size() > top)
        most.resize(top);
    return most;
}

std::string ReviewSummary::Text(std::size_t top) const {
    std::string out;
    Finding::Severity heading = Finding::Severity::Note;
    bool first = true;
    for (const KindCount& k : Kinds()) {
        // A heading goes out when the severity changes, which relies on Kinds keeping each
        // severity together. The flag is needed when there are only notes: heading starts as Note,
        // and without it theirs would be left out.
        if (first || k.Level != heading) {
            heading = k.Level;
            out += heading == Finding::Severity::Warning ? msg::SummaryWarningKinds
                                                         : msg::SummaryNoteKinds;
            out += "\n";
            first = false;
        }
        out += FillMessage(msg::SummaryKind, {k.Kind->Label(), std::to_string(k.Findings),
                                              CountOf(k.Reports, "report", "reports")}) +
               "\n";
        out += MostOften(k);
    }
    const std::vector<ReportCount> most = MostWarnings(top);
    if (!most.empty()) {
        out += msg::SummaryMostWarnings;
        out += "\n";
        for (const ReportCount& r : most)
            out += FillMessage(msg::SummaryReportWarnings,
                               {r.Report, CountOf(r.Warnings, "warning", "warnings")}) +
                   "\n";
    }
    return out;
}

} // namespace zv
