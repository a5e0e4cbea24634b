/*
 * Applies the member, class and keep rules to the lines of the converted unit in
 * ctx.FConvert.PasOut. MemberEdit sorts the rules by kind, then Run goes through the unit token by
 * token and records each change as a span. No line changes while tokens are read; Apply makes all
 * the edits afterwards, the last one first. ApplyMemberRules also hands the keep decisions to the
 * code check through ctx.FCodeRules, and it sizes ctx.RuleHits before anything is counted.
 */
#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "codecheck/unit_tokens.h"
#include "rules/apply_rules.h"
#include "rules/rule_set.h"
#include "state/finding_kinds.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zv {

namespace {

// A member rule taken apart: "TZorvan.ZVPrinter.OnZoom" is the class, then
// the member path below it.
struct MemberPath {
    std::size_t Rule;
    std::string Class;
    std::vector<std::string> Parts;
};

// One edit: what lies between the two positions gives way to Text, and an empty Text removes it.
// Lines and columns count from 0.
struct Span {
    std::size_t Line;
    std::size_t From; // column
    std::size_t EndLine;
    std::size_t To; // column, not included
    std::string Text;
};

// Tokens after which any number of statements may follow, so that one can go together with its
// ";".
bool OpensStatementList(const CodeToken& t) {
    return t.Is(';') || t.Is("begin") || t.Is("repeat") || t.Is("try") || t.Is("finally") ||
           t.Is("except");
}

// Adds the words that take a single statement, such as "then" and "do". An empty token stands for
// the start of the unit.
bool StartsStatement(const CodeToken& t) {
    return t.Text.empty() || OpensStatementList(t) || t.Is("then") || t.Is("else") || t.Is("do") ||
           t.Is("otherwise");
}

// Tokens that close a statement without being part of it. An empty token, past the last one,
// closes it too.
bool EndsStatement(const CodeToken& t) {
    return t.Text.empty() || t.Is(';') || t.Is("end") || t.Is("else") || t.Is("until") ||
           t.Is("except") || t.Is("finally");
}

std::size_t End(const CodeToken& t) {
    return t.Column + t.Text.size();
}

class MemberEdit {
  public:
    explicit MemberEdit(ConversionContext& ctx)
        : ctx_(ctx), rules_(*ctx.Rules), lines_(ctx.FConvert.PasOut) {
        const CodeFacts& facts = ctx.FCodeFacts;
        // Upper-case keys make the lookup in Member blind to case. When a name occurs twice,
        // emplace keeps the first entry.
        for (const CodeFacts::Entry& e : facts.Entries())
            if (e.What == CodeFacts::Kind::Converted || e.What == CodeFacts::Kind::Printable)
                components_.emplace(UpperAZ(facts.NameOf(e)), std::string(facts.ValueOf(e)));
        for (std::size_t i = 0; i < rules_.Rules.size(); ++i) {
            const Rule& r = rules_.Rules[i];
            if (r.What == Rule::Kind::Member) {
                MemberPath p{i, "", {}};
                std::size_t from = 0;
                // "TZorvan.ZVPrinter.OnZoom" gives three parts; the first moves to Class, which
                // leaves ZVPrinter and OnZoom. The rules file reader insists on a dot inside the
                // name, so at least one part remains.
                for (std::size_t dot; (dot = r.Name.find('.', from)) != std::string::npos;
                     from = dot + 1)
                    p.Parts.push_back(r.Name.substr(from, dot - from));
                p.Parts.push_back(r.Name.substr(from));
                p.Class = p.Parts.front();
                p.Parts.erase(p.Parts.begin());
                members_.push_back(std::move(p));
            } else if (r.What == Rule::Kind::Class) {
                classes_.push_back(i);
            } else if (r.What == Rule::Kind::Keep) {
                keeps_.push_back(i);
            }
        }
    }

    void Run() {
        if (members_.empty() && classes_.empty() && keeps_.empty())
            return;
        UnitTokens t(lines_);
        for (std::size_t k = 0; t.Has(k); ++k) {
            // Tokens well behind the current one are let go. Member looks back by one token only,
            // so the last eight are more than enough.
            if (k > 8)
                t.Release(k - 8);
            const CodeToken& word = t[k];
            if (!word.IsWord())
                continue;
            // Comes before the test for a dot, so a class name qualified by its unit is replaced
            // too.
            for (const std::size_t r : classes_)
                if (word.Is(rules_.Rules[r].Section)) {
                    Replace(r, word, rules_.Rules[r].To,
                            std::string(word.Text) + " in code is now " + rules_.Rules[r].To);
                    break;
                }
            if (k > 0 && t[k - 1].Is('.')) {
                // A kept property that code names counts as a use of its rule.
                for (const std::size_t r : keeps_)
                    if (word.Is(rules_.Rules[r].Name))
                        ++ctx_.RuleHits[r];
                // A word after a dot is itself a member and cannot be the head of a path.
                continue;
            }
            for (const MemberPath& m : members_)
                Member(t, k, m);
        }
        Apply();
    }

  private:
    void Member(UnitTokens& t, std::size_t k, const MemberPath& m) {
        // word . part . part ...
        std::size_t last = k;
        // Each part takes two tokens, the dot and the name. For View1.ZVPrinter.OnZoom with the
        // head at k, last ends at k + 4.
        for (const std::string& part : m.Parts) {
            if (!t[last + 1].Is('.') || !t[last + 2].Is(part))
                return;
            last += 2;
        }
        const Rule& rule = rules_.Rules[m.Rule];
        const CodeToken head = t[k];
        const auto component = components_.find(UpperAZ(head.Text));
        const bool ofClass =
            component != components_.end() && SameTextCI(component->second, m.Class);
        // A keep rule counts as used on the path alone, whatever the head turns out to be.
        if (SameTextCI(rule.To, "keep")) {
            ++ctx_.RuleHits[m.Rule];
            return;
        }
        // What names the member through a variable, a cast or a with
        // statement is left to the code check.
        if (!ofClass)
            return;
        const std::string path = rule.Name.substr(rule.Name.find('.') + 1);
        if (!SameTextCI(rule.To, "remove")) {
            // Only the last name of the path is replaced; the head and the parts between stay.
            Replace(m.Rule, t[last], rule.To,
                    std::string(head.Text) + "." + path + " now names " + rule.To);
            return;
        }
        // Only a whole statement can be taken out. Where the member is read inside an expression,
        // the code stays and the rule is not counted.
        const CodeToken before = k > 0 ? t[k - 1] : CodeToken();
        if (!StartsStatement(before))
            return;
        std::size_t end = last;
        // Moves end to the last token of the statement. Words and semicolons inside brackets do
        // not close it, hence the depth.
        for (int depth = 0; t.Has(end + 1); ++end) {
            const CodeToken& next = t[end + 1];
            if (next.Is('(') || next.Is('['))
                ++depth;
            else if (next.Is(')') || next.Is(']'))
                --depth;
            else if (depth <= 0 && EndsStatement(next))
                break;
        }
        const CodeToken stop = t[end + 1];
        // In a list of statements its ";" goes with it.
        const bool withSemicolon = stop.Is(';') && OpensStatementList(before);
        const CodeToken& tail = withSemicolon ? stop : t[end];
        ++ctx_.RuleHits[m.Rule];
        Note(m.Rule, head.Line,
             "the statement with " + std::string(head.Text) + "." + path + " was removed");
        spans_.push_back({head.Line, head.Column, tail.Line, End(tail), ""});
    }

    void Replace(std::size_t rule, const CodeToken& token, const std::string& with,
                 const std::string& what) {
        ++ctx_.RuleHits[rule];
        Note(rule, token.Line, what);
        spans_.push_back({token.Line, token.Column, token.Line, End(token), with});
    }

    void Note(std::size_t rule, std::size_t line, const std::string& what) {
        // Without a positive number for the line, its place in the unit serves, counted from 1.
        const int number = lines_.Number(line);
        ctx_.Review.Add({Finding::Severity::Note, ctx_.FSrcPasName,
                         number > 0 ? number : static_cast<int>(line) + 1, "", "",
                         FillMessage(msg::RuleAppliedUnit, {rules_.Rules[rule].Label(), what}),
                         &KindMadeBy(msg::RuleAppliedUnit)});
    }

    // From the last edit up, so that the places of the others hold.
    void Apply() {
        // Edits on one line run from right to left, so the columns of those still to come stay
        // valid.
        std::sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) {
            return a.Line != b.Line ? a.Line > b.Line : a.From > b.From;
        });
        std::vector<bool> gone(lines_.Count(), false);
        for (const Span& s : spans_) {
            std::string first(lines_[s.Line]);
            const bool wasBlank = TrimView(first).empty();
            const std::string_view endLine = lines_[s.EndLine];
            // Copied before the line is set, as endLine only views it. For a span over several
            // lines this tail joins the first line.
            const std::string rest(endLine.substr(std::min(s.To, endLine.size())));
            first = first.substr(0, s.From) + s.Text + rest;
            for (std::size_t l = s.Line + 1; l <= s.EndLine; ++l)
                gone[l] = true;
            lines_.Set(s.Line, first);
            // A line that the edit emptied goes, while one that was blank before stays. Deletion
            // waits until all spans are done, because their line numbers refer to the full text.
            if (!wasBlank && TrimView(first).empty())
                gone[s.Line] = true;
        }
        if (std::find(gone.begin(), gone.end(), true) != gone.end())
            lines_.DeleteMarked(gone);
    }

    ConversionContext& ctx_;
    const RuleSet& rules_;
    StringList& lines_;
    std::map<std::string, std::string> components_; // by upper-case name
    std::vector<MemberPath> members_;
    std::vector<std::size_t> classes_;
    std::vector<std::size_t> keeps_;
    std::vector<Span> spans_;
};

} // namespace

void ApplyMemberRules(ConversionContext& ctx) {
    if (!ctx.Rules || ctx.Rules->Empty())
        return;
    // Counts from the form rules of the same context are kept; resize only adds missing zeros.
    ctx.RuleHits.resize(ctx.Rules->Rules.size(), 0);
    // What the rules keep is known to the code check; the members they
    // keep it names no more. The others it sees where they are left.
    for (const Rule& r : ctx.Rules->Rules) {
        // Entries are appended, so a second call for the same context would add them twice.
        if (r.What == Rule::Kind::Keep)
            ctx.FCodeRules.Kept.emplace_back(r.Section, r.Name);
        else if (r.What == Rule::Kind::Member && SameTextCI(r.To, "keep"))
            ctx.FCodeRules.Members.emplace_back(r.Name, r.To);
    }
    MemberEdit(ctx).Run();
}

} // namespace zv
