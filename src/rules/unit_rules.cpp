#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "rules/apply_rules.h"
#include "rules/rule_set.h"
#include "rules/uses_clauses.h"
#include "state/finding_kinds.h"

#include <algorithm>
#include <optional>
#include <set>

namespace zv {

namespace {

bool Blank(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

class UnitEdit {
  public:
    explicit UnitEdit(ConversionContext& ctx) : ctx_(ctx), lines_(ctx.FConvert.PasOut) {
        for (std::size_t i = 0; i < lines_.Count(); ++i)
            origin_.push_back(static_cast<int>(i) + 1);
    }

    void Note(std::size_t rule, std::size_t line, const std::string& what) {
        ++ctx_.RuleHits[rule];
        ctx_.Review.Add({Finding::Severity::Note, ctx_.FSrcPasName, origin_[line], "", "",
                         FillMessage(msg::RuleAppliedUnit, {ctx_.Rules->Rules[rule].Label(), what}),
                         &KindMadeBy(msg::RuleAppliedUnit)});
    }

    void Replace(const UsesEntry& e, const std::string& with) {
        std::string line(lines_[e.Start.Line]);
        line.replace(e.Start.Column, e.Size, with);
        lines_.Set(e.Start.Line, line);
    }

    // Takes the unit out of its clause with one of the commas beside it, or
    // the whole clause when it is the only unit there.
    void Remove(const UsesClauses& all, const UsesEntry& e) {
        const UsesClause& clause = all.Clauses[e.Clause];
        std::vector<std::size_t> touched;
        auto erase = [&](std::size_t l, std::size_t from, std::size_t to) {
            std::string line(lines_[l]);
            to = std::min(to, line.size());
            if (from >= to)
                return;
            const bool wasBlank = Blank(line);
            line.erase(from, to - from);
            lines_.Set(l, line);
            if (!wasBlank && Blank(line))
                touched.push_back(l);
        };
        if (clause.Entries.size() == 1) {
            const TextAt k = clause.Keyword, end = clause.End;
            if (k.Line == end.Line) {
                erase(k.Line, k.Column, end.Column + 1);
            } else {
                erase(end.Line, 0, end.Column + 1);
                for (std::size_t l = end.Line - 1; l > k.Line; --l)
                    erase(l, 0, std::string_view(lines_[l]).size());
                erase(k.Line, k.Column, std::string_view(lines_[k.Line]).size());
            }
        } else if (e.Index + 1 < clause.Entries.size()) {
            std::size_t to =
                e.After.Line == e.Start.Line ? e.After.Column + 1 : e.Start.Column + e.Size;
            const std::string_view line = lines_[e.Start.Line];
            while (to < line.size() && line[to] == ' ')
                ++to;
            erase(e.Start.Line, e.Start.Column, to);
        } else {
            const UsesEntry& before = all.Entries[clause.Entries[e.Index - 1]];
            if (before.After.Line == e.Start.Line) {
                erase(e.Start.Line, before.After.Column, e.Start.Column + e.Size);
            } else {
                std::size_t from = e.Start.Column;
                const std::string_view line = lines_[e.Start.Line];
                while (from > 0 && line[from - 1] == ' ')
                    --from;
                // The ";" right behind the name goes up to the unit before.
                const bool closes = clause.End.Line == e.Start.Line &&
                                    Blank(line.substr(e.Start.Column + e.Size,
                                                      clause.End.Column - e.Start.Column - e.Size));
                erase(e.Start.Line, from, closes ? clause.End.Column + 1 : e.Start.Column + e.Size);
                std::string comma(lines_[before.After.Line]);
                if (closes)
                    comma[before.After.Column] = ';';
                else
                    comma.erase(before.After.Column, 1);
                lines_.Set(before.After.Line, comma);
            }
        }
        std::sort(touched.rbegin(), touched.rend());
        for (const std::size_t l : touched) {
            lines_.Delete(l);
            origin_.erase(origin_.begin() + static_cast<std::ptrdiff_t>(l));
        }
    }

    // Replaces or removes the units the rules of kind decide; a unit that
    // would be named twice in its clause is removed instead.
    void Units(Rule::Kind kind) {
        const RuleSet& rules = *ctx_.Rules;
        for (;;) {
            const UsesClauses all = ScanUsesClauses(lines_);
            std::optional<std::size_t> removal;
            std::size_t removalRule = 0;
            for (std::size_t i = all.Entries.size(); i-- > 0;) {
                const UsesEntry& e = all.Entries[i];
                const long r = rules.ForUnit(e.Name);
                if (r < 0 || rules.Rules[static_cast<std::size_t>(r)].What != kind ||
                    done_.count(Key(e)))
                    continue;
                const std::string& to = rules.Rules[static_cast<std::size_t>(r)].To;
                const auto& ids = all.Clauses[e.Clause].Entries;
                const bool named = std::any_of(ids.begin(), ids.end(), [&](std::size_t j) {
                    return j != i && SameTextCI(all.Entries[j].Name, to);
                });
                // Named as it is: the unit stays.
                if (SameTextCI(to, e.Name)) {
                    ++ctx_.RuleHits[static_cast<std::size_t>(r)];
                    done_.insert(Key(e));
                    continue;
                }
                if (to.empty() || named) {
                    removal = i;
                    removalRule = static_cast<std::size_t>(r);
                    break;
                }
                Note(static_cast<std::size_t>(r), e.Start.Line,
                     kind == Rule::Kind::UnitAlias ? e.Name + " converted as " + to
                                                   : e.Name + " is now " + to);
                Replace(e, to);
                done_.insert({e.Start.Line, e.Start.Column});
            }
            if (!removal)
                return;
            const UsesEntry& e = all.Entries[*removal];
            Note(removalRule, e.Start.Line, e.Name + " was removed from the uses clause");
            Remove(all, e);
            done_.clear(); // the places moved; what was replaced has its new name now
        }
    }

    void Fields() {
        for (const auto& change : ctx_.FRuleClassChanges) {
            const std::string& to = ctx_.Rules->Rules[change.Rule].To;
            for (std::size_t l = 0; l < lines_.Count(); ++l) {
                const std::string_view line = lines_[l];
                const std::string_view t = TrimView(line);
                if (t.size() <= change.Object.size() ||
                    !SameTextCI(t.substr(0, change.Object.size()), change.Object))
                    continue;
                std::string_view rest = TrimView(t.substr(change.Object.size()));
                if (rest.empty() || rest.front() != ':')
                    continue;
                rest = TrimView(rest.substr(1));
                if (rest.size() <= change.Was.size() ||
                    !SameTextCI(rest.substr(0, change.Was.size()), change.Was) ||
                    TrimView(rest.substr(change.Was.size())) != ";")
                    continue;
                const std::size_t at = static_cast<std::size_t>(rest.data() - line.data());
                std::string edited(line);
                edited.replace(at, change.Was.size(), to);
                lines_.Set(l, edited);
                ctx_.Review.Add({Finding::Severity::Note, ctx_.FSrcPasName, origin_[l],
                                 change.Object, change.Was,
                                 FillMessage(msg::RuleApplied,
                                             {ctx_.Rules->Rules[change.Rule].Label(), change.Object,
                                              change.Was, "field declared as " + to}),
                                 &KindMadeBy(msg::RuleApplied)});
                break;
            }
        }
    }

  private:
    static std::pair<std::size_t, std::size_t> Key(const UsesEntry& e) {
        return {e.Start.Line, e.Start.Column};
    }
    ConversionContext& ctx_;
    StringList& lines_;
    std::set<std::pair<std::size_t, std::size_t>> done_;
    // The line each line was when the edits began, 1-based, for the notes.
    std::vector<int> origin_;
};

} // namespace

void ApplyUnitAliases(ConversionContext& ctx) {
    if (!ctx.Rules || ctx.Rules->Empty())
        return;
    ctx.RuleHits.resize(ctx.Rules->Rules.size(), 0);
    UnitEdit(ctx).Units(Rule::Kind::UnitAlias);
}

void ApplyUnitRules(ConversionContext& ctx) {
    if (!ctx.Rules || ctx.Rules->Empty())
        return;
    ctx.RuleHits.resize(ctx.Rules->Rules.size(), 0);
    UnitEdit edit(ctx);
    edit.Units(Rule::Kind::UnitReplace);
    edit.Fields();
}

} // namespace zv
