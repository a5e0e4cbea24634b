/*
 * Checks that messages and their kinds map onto each other both ways: a filled template must be
 * recognised as its own kind, and the values read back from the message must rebuild it. The first
 * test walks the whole table from FindingKinds(), so a kind added there is checked without a
 * change here. The golden lists then put expected report lines through KindOf, and the last test
 * checks which names SubjectsOf picks out of a message. The id "other" marks a message that no
 * template matches.
 */
#include "state/finding_kinds.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zv {

namespace {

// Puts value in place of every %s of pattern. Only the unread rest of pattern is searched, so a %s
// inside value would be copied and not filled in turn: "a %s b %s" with "x" gives "a x b x".
std::string Filled(std::string_view pattern, std::string_view value) {
    std::string out;
    for (std::size_t hole; (hole = pattern.find("%s")) != std::string_view::npos;) {
        out += pattern.substr(0, hole);
        out += value;
        pattern.remove_prefix(hole + 2);
    }
    return out + std::string(pattern);
}

} // namespace

TEST(FindingKinds, EachTemplateFilledIsItsOwnKind) {
    std::set<std::string> ids;
    for (const FindingKind& kind : FindingKinds()) {
        SCOPED_TRACE(kind.Id);
        EXPECT_TRUE(ids.insert(kind.Id).second) << "id used twice";
        // Values that hold the fixed text of another template ("went to",
        // "removed") must not move the message to it.
        for (std::string_view value : {"x", "'went to the expression of' (removed)", ""}) {
            // With the empty value the fixed pieces of the template stand side by side, and they
            // alone must still tell the kind.
            EXPECT_STREQ(KindOf(Filled(kind.Template, value)).Id, kind.Id) << value;
            if (kind.ListTemplate) {
                EXPECT_STREQ(KindOf(Filled(kind.ListTemplate, value)).Id, kind.Id) << value;
            }
            // The page keeps a message as its template and these values,
            // which give the message back.
            const std::string message = Filled(kind.Template, value);
            // These are views, not copies, so message is a named variable that lives as long as
            // they do.
            std::vector<std::string_view> values;
            ASSERT_TRUE(ValuesOf(kind.Template, message, values)) << value;
            std::string_view pattern = kind.Template;
            std::string made;
            // Puts one value back per hole. With a value too few, a %s would stay in the rest of
            // pattern and the comparison after the loop would fail.
            for (std::string_view v : values) {
                const std::size_t hole = pattern.find("%s");
                made += std::string(pattern.substr(0, hole)) + std::string(v);
                pattern.remove_prefix(hole + 2);
            }
            EXPECT_EQ(made + std::string(pattern), message);
        }
        EXPECT_EQ(kind.Label().find("%s"), std::string::npos);
        // The code that fills a template files the finding as this kind,
        // also from a copy of the template's text.
        EXPECT_EQ(&KindMadeBy(kind.Template), &kind);
        // The copy lies at another address, so a lookup that compared only pointers would miss it.
        EXPECT_EQ(&KindMadeBy(std::string(kind.Template).c_str()), &kind);
        if (kind.ListTemplate) {
            EXPECT_EQ(&KindMadeBy(kind.ListTemplate), &kind);
        }
        // A kind set on the finding wins over its text, which here is worded like no template.
        Finding made;
        made.Message = "no template makes this";
        made.Kind = &kind;
        EXPECT_EQ(&KindOf(made), &kind);
    }
    EXPECT_STREQ(KindMadeBy("no template %s").Id, "other");
    EXPECT_STREQ(KindOf("something no template makes").Id, "other");
    EXPECT_EQ(KindOf("Report (TZorvane): property Left = 3 was removed").Label(),
              "property ... = ... was removed");
    // Two wordings share this kind: the message says "in the ancestor form" where the label has
    // "line ...".
    EXPECT_EQ(KindOf("L (TZVDetailLink) was removed; its settings went to band O (in the ancestor "
                     "form), now a TZVSubDetail")
                  .Label(),
              "... was removed; its settings went to band ... (line ...), now a TZVSubDetail");
}

// Every finding of the golden review lists comes from a known template.
TEST(FindingKinds, GoldenReviewListsHaveNoOtherKind) {
    for (const char* name : {"review/Review.expected.txt", "review/ChildText.expected.txt",
                             "review/ChildBin.expected.txt", "preserve/Ledger.expected.txt",
                             "preserve/LedgerZV3.expected.txt", "preserve/BaseZV3.expected.txt",
                             "preserve/ChildZV3.expected.txt", "codecheck/OrdersZV3.expected.txt",
                             "codecheck/OrdersZV3.preserve.expected.txt"}) {
        std::istringstream lines(test::ReadFixture(name));
        // The message is what follows the mark: "a.dfm(9): Note: f9" gives "f9". A line with
        // neither mark is skipped.
        for (std::string line; std::getline(lines, line);)
            for (std::string_view mark : {"): Warning: ", "): Note: "})
                if (const std::size_t at = line.find(mark); at != std::string::npos) {
                    EXPECT_STRNE(KindOf(line.substr(at + mark.size())).Id, "other")
                        << name << ": " << line;
                }
    }
}

TEST(FindingKinds, SubjectIsTheFirstValueOrElseTheClass) {
    const struct {
        const char* Message;
        // In the order the message names them. Empty for the uses clause message, which names
        // units but has no object with its class in front.
        std::vector<std::string> Subjects;
    } cases[] = {
        {"B (TZVBand): the BeforePrint event handler BBP was removed; re-attach it by hand",
         {"BeforePrint"}},
        {"L (TZVLabel): Zorvane 3 has no property SynLigne; Delphi stops loading the form there. "
         "Remove it with --drop-unknown or map it",
         {"SynLigne"}},
        // One warning for all of an object's: each property counts.
        {"L (TZVLabel): Zorvane 3 has no properties SynLigne, Font.Name and NoRepeatValue; Delphi "
         "stops loading the form at the first. Remove them with --drop-unknown or map them",
         {"SynLigne", "Font.Name", "NoRepeatValue"}},
        {"L (TZVLabel): Zorvane 3 has no properties A and B; Delphi stops loading the form at the "
         "first. Remove them with --drop-unknown or map them",
         {"A", "B"}},
        {"F (TZVListForm): no conversion rule for this class; the class was kept as it is",
         {"TZVListForm"}},
        {"uses clause without the unit Zorvan to replace; add Zorvax, ZVExpr and Zvctrls by hand",
         {}},
    };
    for (const auto& c : cases) {
        const FindingKind& kind = KindOf(c.Message);
        EXPECT_EQ(SubjectsOf(kind, c.Message), c.Subjects) << c.Message;
        // SubjectOf must be empty exactly when SubjectsOf finds nothing; which name it gives is
        // not compared here.
        EXPECT_EQ(SubjectOf(kind, c.Message).empty(), c.Subjects.empty()) << c.Message;
    }
    EXPECT_STREQ(KindOf(cases[2].Message).Id, "unknown_property");
}

} // namespace zv
