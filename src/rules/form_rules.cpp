/*
 * Applies the class and property rules of a rules file to the text of a form. WalkFormObjects
 * reports headers, properties and ends, and a stack of open objects gathers what the rules need.
 * During the walk the text stays as it was: rewritten lines, dropped lines and lines to add are
 * collected by index, and Write carries them out at the end in that order. A rule that changes
 * something adds a count to ctx.RuleHits and a note to ctx.Review, so RuleHits must have its full
 * size before the walk starts.
 */
#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "inherit/form_blocks.h"
#include "rules/apply_rules.h"
#include "rules/object_line.h"
#include "rules/rule_set.h"
#include "state/finding_kinds.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace zv {

namespace {

// State of one object between its header and its "end". Object keeps the class the form was
// written with even when Target is set, so notes go on naming the old class.
struct OpenObject {
    std::size_t Header;
    RuleObject Object;
    // Where a property set by a rule goes: before the first child or "end".
    std::optional<std::size_t> InsertAt;
    std::string Indent; // of the object's properties
    // Names after renaming. A dropped property is missing here, so a set rule can write it anew.
    std::vector<std::string> Names;
    // The class a rule gave it, whose own rules apply too.
    std::string Target;
};

class FormRules {
  public:
    FormRules(ConversionContext& ctx, StringList& text,
              const std::function<int(std::size_t)>& sourceLine)
        : ctx_(ctx), rules_(*ctx.Rules), text_(text), sourceLine_(sourceLine) {}

    void Run() {
        std::vector<OpenObject> open;
        WalkFormObjects(
            text_,
            [&](std::size_t i, std::string_view) {
                // The parent is still on top here, because the child is pushed only afterwards.
                // Its first child fixes the place, as form text has properties ahead of child
                // objects.
                if (!open.empty() && !open.back().InsertAt)
                    open.back().InsertAt = i;
                open.push_back(Opened(i));
            },
            [&](std::size_t i) {
                // With no child the place is the "end" line itself, so InsertAt has a value
                // whenever Closed dereferences it.
                if (!open.back().InsertAt)
                    open.back().InsertAt = i;
                Closed(open.back());
                open.pop_back();
            },
            [&](std::size_t i, std::string_view, std::size_t count) {
                Property(open.back(), i, count);
            });
        Write();
    }

  private:
    OpenObject Opened(std::size_t i) {
        OpenObject o{i, ParseRuleObject(TrimView(text_[i])), std::nullopt, "", {}, ""};
        const std::string_view raw = text_[i];
        // Two spaces below the header serve until a property line shows the real indent.
        o.Indent = std::string(raw.substr(0, raw.find_first_not_of(" \t"))) + "  ";
        if (const long r = rules_.ClassRule(o.Object.Class); r >= 0) {
            const Rule& rule = rules_.Rules[static_cast<std::size_t>(r)];
            Hit(static_cast<std::size_t>(r));
            const std::string was = o.Object.Class;
            Note(i, o.Object, rule, "now of class " + rule.To);
            // WithClass gives no leading blanks, so the indent of the header is put back.
            replaced_[i] = std::string(raw.substr(0, raw.find_first_not_of(" \t"))) +
                           o.Object.WithClass(rule.To);
            ctx_.FRuleClassChanges.push_back({o.Object.Name, was, static_cast<std::size_t>(r)});
            mapped_.push_back(was);
            o.Target = rule.To;
        }
        return o;
    }

    // The rules of a kind for the object: its class's, its new class's, then
    // those of every class.
    std::vector<std::size_t> Matching(const OpenObject& o, Rule::Kind kind) const {
        std::vector<std::size_t> out = rules_.ForClass(o.Object.Class, kind);
        // A target that differs only in case has its rules in the list already, and so do the
        // rules of "*", which the first ForClass call returned.
        if (!o.Target.empty() && !SameTextCI(o.Target, o.Object.Class))
            for (const std::size_t r : rules_.ForClass(o.Target, kind))
                if (rules_.Rules[r].Section != "*")
                    out.insert(out.begin(), r);
        return out;
    }

    // Drop comes first and ends the matter, then rename, then value. A property takes count lines
    // from at on, and only the first holds the name.
    void Property(OpenObject& o, std::size_t at, std::size_t count) {
        const std::string_view raw = text_[at];
        const std::size_t eq = raw.find('=');
        if (eq == std::string_view::npos)
            return;
        std::string name = Trim(raw.substr(0, eq));
        std::string value = Trim(raw.substr(eq + 1));
        // What a class's own section keeps, a drop of every class leaves.
        bool kept = false;
        // With Hint kept for one class and dropped for "*", kept is true and Hint stays on that
        // class; a drop in the class's own section still removes it.
        for (const std::size_t r : Matching(o, Rule::Kind::Keep))
            kept |= rules_.Rules[r].Section != "*" && SameTextCI(rules_.Rules[r].Name, name);
        for (const std::size_t r : Matching(o, Rule::Kind::Drop))
            if (SameTextCI(rules_.Rules[r].Name, name) &&
                !(kept && rules_.Rules[r].Section == "*")) {
                Hit(r);
                // Of the kind of a removed property, as its text reads.
                Note(o.Header, o.Object, rules_.Rules[r],
                     "property " + name + (count == 1 ? " = " + value : "") + " was removed",
                     KindMadeBy(count == 1 ? msg::ReviewDroppedProperty
                                           : msg::ReviewDroppedEmptyProperty));
                // A list or other long value goes with all its lines, or its tail would be left
                // behind without a name.
                std::fill_n(gone_.begin() + static_cast<std::ptrdiff_t>(at), count, true);
                return;
            }
        bool changed = false;
        for (const std::size_t r : Matching(o, Rule::Kind::Rename))
            if (SameTextCI(rules_.Rules[r].Name, name)) {
                Hit(r);
                Note(o.Header, o.Object, rules_.Rules[r],
                     "property " + name + " is now " + rules_.Rules[r].To);
                name = rules_.Rules[r].To;
                changed = true;
                break;
            }
        // A longer value has only its first line in value, so it is not compared.
        if (count == 1)
            for (const std::size_t r : Matching(o, Rule::Kind::Value)) {
                const Rule& rule = rules_.Rules[r];
                // The rename above may have changed name, so a value rule can go by the old name
                // or the new one.
                if ((SameTextCI(rule.Name, name) ||
                     SameTextCI(rule.Name, Trim(raw.substr(0, eq)))) &&
                    SameTextCI(rule.From, value)) {
                    Hit(r);
                    Note(o.Header, o.Object, rule,
                         name + " = " + value + " is now " + name + " = " + rule.To);
                    value = rule.To;
                    changed = true;
                    // One value rule for each property: with A -> B and B -> A both given, A
                    // becomes B and does not turn back.
                    break;
                }
            }
        if (changed) {
            // Only the first line is built anew; further lines of a long value stay as they are.
            std::string line(raw.substr(0, raw.find_first_not_of(" \t")));
            line += name + " = " + value;
            replaced_[at] = line;
        }
        o.Indent = std::string(raw.substr(0, raw.find_first_not_of(" \t")));
        o.Names.push_back(name);
    }

    // Waits for the end of the object, since only then are all its property names known.
    void Closed(const OpenObject& o) {
        // An inherited object has its ancestor's value already.
        if (o.Object.Inherited)
            return;
        for (const std::size_t r : Matching(o, Rule::Kind::Set)) {
            const Rule& rule = rules_.Rules[r];
            if (std::any_of(o.Names.begin(), o.Names.end(),
                            [&](const std::string& n) { return SameTextCI(n, rule.Name); }))
                continue;
            Hit(r);
            Note(o.Header, o.Object, rule, rule.Name + " = " + rule.To + " was written");
            inserts_.push_back({*o.InsertAt, o.Indent + rule.Name + " = " + rule.To});
        }
    }

    void Hit(std::size_t rule) { ++ctx_.RuleHits[rule]; }

    // The finding stores the address of kind, so what is passed must outlive the finding.
    void Note(std::size_t header, const RuleObject& object, const Rule& rule,
              const std::string& what, const FindingKind& kind = KindMadeBy(msg::RuleApplied)) {
        ctx_.Review.Add(
            {Finding::Severity::Note, ctx_.FSrcDfmName, sourceLine_(header), object.Name,
             object.Class,
             FillMessage(msg::RuleApplied, {rule.Label(), object.Name, object.Class, what}),
             &kind});
    }

    void Write() {
        for (const auto& [at, line] : replaced_)
            text_.Set(at, line);
        // Inserted lines go where their place is once the dropped ones are gone.
        std::vector<std::size_t> goneBefore(gone_.size() + 1, 0);
        for (std::size_t i = 0; i < gone_.size(); ++i)
            goneBefore[i + 1] = goneBefore[i] + (gone_[i] ? 1 : 0);
        if (goneBefore.back() > 0)
            text_.DeleteMarked(gone_);
        // From the bottom up, so that an insertion does not shift the places still to come.
        std::stable_sort(inserts_.begin(), inserts_.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [at, line] : inserts_)
            text_.Insert(at - goneBefore[at], line);
        // The object now has a rule for its class.
        if (!mapped_.empty())
            ctx_.Review.Rework(0, [&](const Finding& f) {
                // False just for an unconverted-class warning about a class that a rule has
                // replaced. Kinds are compared by address, not by content.
                return f.Level != Finding::Severity::Warning ||
                       std::none_of(mapped_.begin(), mapped_.end(),
                                    [&](const std::string& c) { return SameTextCI(c, f.Class); }) ||
                       &KindOf(f) != &KindMadeBy(msg::ReviewUnconvertedClass);
            });
    }

    ConversionContext& ctx_;
    const RuleSet& rules_;
    StringList& text_;
    const std::function<int(std::size_t)>& sourceLine_;
    std::map<std::size_t, std::string> replaced_;
    // Uses text_, so text_ has to stay declared above it: members are initialised in the order of
    // declaration.
    std::vector<bool> gone_ = std::vector<bool>(text_.Count(), false);
    std::vector<std::pair<std::size_t, std::string>> inserts_;
    std::vector<std::string> mapped_;
};

} // namespace

void ApplyFormRules(ConversionContext& ctx, StringList& text,
                    const std::function<int(std::size_t)>& sourceLine) {
    if (!ctx.Rules || ctx.Rules->Empty())
        return;
    // Hit indexes without a check. Resizing keeps the counts that are there already.
    ctx.RuleHits.resize(ctx.Rules->Rules.size(), 0);
    FormRules(ctx, text, sourceLine).Run();
}

} // namespace zv
