// The code check of the converted unit. The unit is read as tokens, not
// parsed: a name followed by "." and a member, a name as the target of a
// with statement, a cast followed by a member, and the members a with
// statement's target takes without a name. What the tokens cannot tell (a
// bare name in a with statement that is declared elsewhere in the unit) is
// left alone rather than guessed at.
#include "codecheck/code_check.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "codecheck/class_members.h"
#include "codecheck/unit_tokens.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace zv {

namespace {

// The properties a detail link handed to the band it made a sub-detail band.
constexpr std::array<std::string_view, 6> HandedToBand = {
    "PrintBefore", "Master", "DataSet", "FooterBand", "HeaderBand", "OnNeedData"};

// Words of Zorvane 1 that Zorvane 3 lacks, with what to use instead.
struct OldName {
    std::string_view Name;
    const char* Template;
    const char* Instead;
};
constexpr std::array<OldName, 9> OldNames = {{
    {"TZorvane", msg::ReviewCodeOldClass, msg::CodeOldReport},
    {"TZVDetailLink", msg::ReviewCodeOldClass, msg::CodeOldLink},
    {"rbSubDetail", msg::ReviewCodeOldConstant, msg::CodeOldSubDetail},
    {"rbEOFSummary", msg::ReviewCodeOldConstant, msg::CodeOldSummary},
    {"zvcCOUNT", msg::ReviewCodeOldConstant, msg::CodeOldOperation},
    {"zvcSUM", msg::ReviewCodeOldConstant, msg::CodeOldOperation},
    {"zvcMIN", msg::ReviewCodeOldConstant, msg::CodeOldOperation},
    {"zvcMAX", msg::ReviewCodeOldConstant, msg::CodeOldOperation},
    {"zvcAVERAGE", msg::ReviewCodeOldConstant, msg::CodeOldOperation},
}};
constexpr std::string_view OldUnit = "Zorvan";

// What a name in the code stands for.
struct Target {
    enum class What { Converted, Link, HeaderBand, Typed };
    What Is = What::Typed;
    std::string Name;  // as the form (or the declaration) writes it
    std::string Class; // the Zorvane 3 class, or the old one of a removed component
    bool Printable = false;
    std::string Into;    // the band or group a removed component went to
    std::string DataSet; // of a group
};

// Old classes in code name the class of the converted component.
std::string_view NewClassOf(std::string_view cls) {
    if (SameTextCI(cls, "TZorvane"))
        return "TZorvan";
    if (SameTextCI(cls, "TZVDBCalc"))
        return "TZVExpr";
    return cls;
}

bool IsLibraryClass(std::string_view cls) {
    return KnownClass(NewClassOf(cls));
}

// Names a bare word in a with statement is never a member of: the language,
// the platform's globals and the routine's own result.
bool NeverAMember(std::string_view word) {
    static const std::unordered_set<std::string> words = [] {
        std::unordered_set<std::string> w;
        for (const char* k : {"AND",         "ARRAY",     "AS",      "ASM",
                              "BEGIN",       "CASE",      "CONST",   "DIV",
                              "DO",          "DOWNTO",    "ELSE",    "END",
                              "EXCEPT",      "EXIT",      "FALSE",   "FINALLY",
                              "FOR",         "FUNCTION",  "GOTO",    "IF",
                              "IN",          "INHERITED", "IS",      "MOD",
                              "NIL",         "NOT",       "OF",      "OR",
                              "PROCEDURE",   "RAISE",     "REPEAT",  "RESULT",
                              "SELF",        "SHL",       "SHR",     "THEN",
                              "TO",          "TRUE",      "TRY",     "UNTIL",
                              "VAR",         "WHILE",     "WITH",    "XOR",
                              "APPLICATION", "SCREEN",    "PRINTER", "CLIPBOARD",
                              "MOUSE",       "SESSION",   "SENDER",  "FORMATSETTINGS",
                              "BREAK",       "CONTINUE"})
            w.insert(k);
        return w;
    }();
    return words.count(UpperAZ(word)) > 0;
}

// A type or exception name by the platform's convention: "TName", "EName".
bool LooksLikeType(std::string_view word) {
    return word.size() > 1 && (word[0] == 'T' || word[0] == 'E') && word[1] >= 'A' &&
           word[1] <= 'Z';
}

bool IsSign(const PascalToken& t, char c) {
    return t.Is(c);
}

class UnitCheck {
  public:
    explicit UnitCheck(ConversionContext& ctx) : ctx_(ctx), code_(ctx.FConvert.PasOut) {}

    void Run() {
        IndexFacts();
        CollectFields(ctx_.FConvert.PasIn);
        for (const StringList& ancestor : ctx_.FAncestorUnits)
            CollectFields(ancestor);
        const std::vector<PascalToken>& t = code_.Tokens();
        CollectDeclared(t);
        CheckOldNames(t);
        CheckCode(t);
        ApplyEdits();
    }

  private:
    ConversionContext& ctx_;
    UnitTokens code_;
    std::unordered_map<std::string, Target> components_; // by upper-case name
    std::unordered_set<std::string> keptClasses_;        // upper case
    std::unordered_set<std::string> fields_;             // upper case
    std::unordered_set<std::string> declared_;           // upper case
    std::unordered_map<std::string, Target> locals_;
    std::set<std::pair<int, std::string>> filed_;
    struct Edit {
        std::size_t Line;
        std::size_t Column;
        std::size_t Size;
        std::string Text;
    };
    std::vector<Edit> edits_;

    void IndexFacts() {
        const CodeFacts& facts = ctx_.FCodeFacts;
        for (const CodeFacts::Component& c : facts.Components) {
            Target& target = components_[UpperAZ(c.Name)];
            target.Is = Target::What::Converted;
            target.Name = c.Name;
            target.Class = c.Class;
            target.Printable = c.Printable;
            const std::string upper = UpperAZ(c.Class);
            if ((StartsWith(upper, "TZV") || StartsWith(upper, "TZORV")) && !KnownClass(c.Class))
                keptClasses_.insert(upper);
        }
        for (const auto& [group, dataSet] : facts.GroupDataSets)
            if (auto found = components_.find(UpperAZ(group)); found != components_.end())
                found->second.DataSet = dataSet;
        // Removed last: a name the tree no longer has.
        for (const auto& [link, band] : facts.Links)
            if (!link.empty())
                components_[UpperAZ(link)] = {
                    Target::What::Link, link, "TZVDetailLink", false, band, {}};
        for (const auto& [band, group] : facts.HeaderBands)
            if (!band.empty())
                components_[UpperAZ(band)] = {
                    Target::What::HeaderBand, band, "TZVBand", false, group, {}};
    }

    // The names declared "A, B: T" in the interface part of a unit: the form
    // class's fields among them.
    void CollectFields(const StringList& unit) {
        UnitTokens tokens(unit);
        const std::vector<PascalToken>& t = tokens.Tokens();
        for (std::size_t i = 0; i < t.size() && !t[i].Is("implementation"); ++i)
            if (DeclarationColon(t, i))
                ForEachDeclaredName(t, i,
                                    [&](std::size_t k) { fields_.insert(UpperAZ(t[k].Text)); });
    }

    // Every name the unit declares anywhere, and its routines' names: a bare
    // word in a with statement that is one of them may well be that.
    void CollectDeclared(const std::vector<PascalToken>& t) {
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (DeclarationColon(t, i))
                ForEachDeclaredName(t, i,
                                    [&](std::size_t k) { declared_.insert(UpperAZ(t[k].Text)); });
            if ((t[i].Is("procedure") || t[i].Is("function") || t[i].Is("property")) &&
                i + 1 < t.size() && t[i + 1].IsWord()) {
                std::size_t k = i + 1;
                while (k + 2 < t.size() && IsSign(t[k + 1], '.') && t[k + 2].IsWord())
                    k += 2;
                declared_.insert(UpperAZ(t[k].Text));
            }
        }
    }

    // A ":" that ends the names of a declaration, not ":=".
    static bool DeclarationColon(const std::vector<PascalToken>& t, std::size_t i) {
        return IsSign(t[i], ':') && i > 0 && t[i - 1].IsWord() &&
               !(i + 1 < t.size() && IsSign(t[i + 1], '=')) && i + 1 < t.size();
    }

    template <class Each>
    static void ForEachDeclaredName(const std::vector<PascalToken>& t, std::size_t colon,
                                    Each each) {
        for (std::size_t k = colon; k-- > 0;) {
            if (!t[k].IsWord())
                break;
            each(k);
            if (k == 0 || !IsSign(t[k - 1], ','))
                break;
            --k;
        }
    }

    void File(std::size_t token, const std::string& component, const std::string& cls,
              std::string message, Finding::Severity level = Finding::Severity::Warning) {
        const int line = code_.SourceLine(code_.LineOf(code_.Tokens()[token].At));
        if (!filed_.emplace(line, message).second)
            return;
        ctx_.Review.Add({level, ctx_.FSrcPasName, line, component, cls, std::move(message)});
    }

    // Classes, units and constants of Zorvane 1 anywhere in the unit.
    void CheckOldNames(const std::vector<PascalToken>& t) {
        bool inUses = false;
        bool inInterface = true;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const PascalToken& tok = t[i];
            if (tok.Is("implementation"))
                inInterface = false;
            if (tok.Is("uses")) {
                inUses = true;
                continue;
            }
            if (inUses && IsSign(tok, ';'))
                inUses = false;
            if (!tok.IsWord())
                continue;
            if (inUses) {
                if (SameTextCI(tok.Text, OldUnit) && !(i > 0 && IsSign(t[i - 1], '.')))
                    File(i, {}, {},
                         FillMessage(msg::ReviewCodeOldUnit, {tok.Text, msg::CodeOldUnits}));
                continue;
            }
            if (i > 0 && IsSign(t[i - 1], '.'))
                continue;
            for (const OldName& old : OldNames)
                if (SameTextCI(tok.Text, old.Name)) {
                    // A detail link's declaration left in the class has a
                    // warning of its own.
                    if (inInterface && old.Name == "TZVDetailLink")
                        break;
                    File(i, {}, std::string(tok.Text),
                         FillMessage(old.Template, {tok.Text, old.Instead}));
                }
            if (!keptClasses_.empty() && keptClasses_.count(UpperAZ(tok.Text)))
                File(i, {}, std::string(tok.Text),
                     FillMessage(msg::ReviewCodeOldClass, {tok.Text, msg::CodeKeptClass}));
        }
    }

    const Target* Component(std::string_view word) const {
        const std::string upper = UpperAZ(word);
        if (auto local = locals_.find(upper); local != locals_.end())
            return &local->second;
        auto found = components_.find(upper);
        if (found == components_.end() || !fields_.count(upper))
            return nullptr;
        return &found->second;
    }

    static Target Typed(std::string_view name, std::string_view cls) {
        Target target;
        target.Is = Target::What::Typed;
        target.Name = std::string(name);
        target.Class = std::string(NewClassOf(cls));
        return target;
    }

    // Where the parenthesis opened at open closes, or the end.
    static std::size_t Closing(const std::vector<PascalToken>& t, std::size_t open) {
        int depth = 0;
        for (std::size_t k = open; k < t.size(); ++k) {
            if (IsSign(t[k], '('))
                ++depth;
            else if (IsSign(t[k], ')') && --depth == 0)
                return k;
        }
        return t.size();
    }

    // Where the parenthesis closed at close opened, or close.
    static std::size_t Opening(const std::vector<PascalToken>& t, std::size_t close) {
        int depth = 0;
        for (std::size_t k = close + 1; k-- > 0;) {
            if (IsSign(t[k], ')'))
                ++depth;
            else if (IsSign(t[k], '(') && --depth == 0)
                return k;
        }
        return close;
    }

    // A cast as the code writes it, to name it in a finding.
    std::string CastText(const std::vector<PascalToken>& t, std::size_t first,
                         std::size_t last) const {
        return std::string(code_.Text().substr(t[first].At, t[last].At + 1 - t[first].At));
    }

    // A with statement's target from first up to last (not included): a
    // component, a local, or a cast to a library class.
    std::optional<Target> WithTarget(const std::vector<PascalToken>& t, std::size_t first,
                                     std::size_t last) const {
        if (last == first + 1 && t[first].IsWord()) {
            if (const Target* target = Component(t[first].Text))
                return *target;
            return std::nullopt;
        }
        if (last > first + 2 && t[first].IsWord() && IsSign(t[first + 1], '(') &&
            Closing(t, first + 1) == last - 1 && IsLibraryClass(t[first].Text))
            return Typed(t[first].Text, t[first].Text);
        if (last > first + 4 && IsSign(t[first], '(') && Closing(t, first) == last - 1 &&
            t[last - 3].Is("as") && IsLibraryClass(t[last - 2].Text))
            return Typed(t[last - 2].Text, t[last - 2].Text);
        return std::nullopt;
    }

    struct WithScope {
        int Depth;
        bool Block;
        // Targets that the check cannot read make the scope unreadable.
        std::vector<Target> Targets;
        bool Readable;
    };

    void CheckCode(const std::vector<PascalToken>& t) {
        std::size_t i = 0;
        while (i < t.size() && !t[i].Is("implementation"))
            ++i;
        int depth = 0;
        std::vector<WithScope> withs;
        for (; i < t.size(); ++i) {
            const PascalToken& tok = t[i];
            if (tok.Is("initialization") || tok.Is("finalization")) {
                depth = 1;
                withs.clear();
                locals_.clear();
                continue;
            }
            if (tok.Is("begin") || tok.Is("case") || tok.Is("try") || tok.Is("asm") ||
                tok.Is("record")) {
                ++depth;
                continue;
            }
            if (tok.Is("end")) {
                depth = std::max(0, depth - 1);
                // A block body ends with its end; a single statement
                // with the block around it.
                std::erase_if(withs, [&](const WithScope& w) {
                    return w.Block ? w.Depth >= depth : w.Depth > depth;
                });
                continue;
            }
            if (IsSign(tok, ';')) {
                std::erase_if(withs,
                              [&](const WithScope& w) { return !w.Block && w.Depth == depth; });
                continue;
            }
            if (depth == 0) {
                if (tok.Is("procedure") || tok.Is("function") || tok.Is("constructor") ||
                    tok.Is("destructor"))
                    locals_.clear();
                else if (DeclarationColon(t, i) && t[i + 1].IsWord() &&
                         IsLibraryClass(t[i + 1].Text))
                    ForEachDeclaredName(t, i, [&](std::size_t k) {
                        locals_[UpperAZ(t[k].Text)] = Typed(t[k].Text, t[i + 1].Text);
                    });
                continue;
            }
            if (tok.Is("with")) {
                i = OpenWith(t, i, depth, withs);
                continue;
            }
            if (!tok.IsWord() || (i > 0 && IsSign(t[i - 1], '.')))
                continue;
            if (tok.Is("as")) {
                if (i + 4 < t.size() && t[i + 1].IsWord() && IsSign(t[i + 2], ')') &&
                    IsSign(t[i + 3], '.') && t[i + 4].IsWord() && IsLibraryClass(t[i + 1].Text))
                    CheckMember(t, Typed(CastText(t, Opening(t, i + 2), i + 2), t[i + 1].Text),
                                i + 4);
                continue;
            }
            if (i + 1 < t.size() && IsSign(t[i + 1], '(') && IsLibraryClass(tok.Text)) {
                const std::size_t close = Closing(t, i + 1);
                if (close + 2 < t.size() && IsSign(t[close + 1], '.') && t[close + 2].IsWord())
                    CheckMember(t, Typed(CastText(t, i, close), tok.Text), close + 2);
                continue;
            }
            if (const Target* target = Component(tok.Text)) {
                CheckNamed(t, *target, i);
                continue;
            }
            if (!withs.empty())
                CheckBare(t, i, withs);
        }
    }

    // Reads "with A, B do" from the with token; gives the index of "do".
    std::size_t OpenWith(const std::vector<PascalToken>& t, std::size_t at, int depth,
                         std::vector<WithScope>& withs) {
        WithScope scope{depth, false, {}, true};
        std::size_t first = at + 1;
        int parens = 0;
        std::size_t k = first;
        for (; k < t.size(); ++k) {
            if (IsSign(t[k], '('))
                ++parens;
            else if (IsSign(t[k], ')'))
                --parens;
            const bool end = t[k].Is("do");
            if (parens == 0 && (end || IsSign(t[k], ','))) {
                if (k == first + 1 && t[first].IsWord())
                    if (const Target* target = Component(t[first].Text);
                        target && target->Is != Target::What::Converted &&
                        target->Is != Target::What::Typed)
                        FileRemoved(first, *target);
                if (std::optional<Target> target = WithTarget(t, first, k))
                    scope.Targets.push_back(std::move(*target));
                else
                    scope.Readable = false;
                first = k + 1;
                if (end)
                    break;
            }
            if (IsSign(t[k], ';'))
                return k - 1;
        }
        if (k + 1 < t.size() && (t[k + 1].Is("begin") || t[k + 1].Is("try") || t[k + 1].Is("case")))
            scope.Block = true;
        withs.push_back(std::move(scope));
        return k;
    }

    // A name with what follows it: ".Member", ".Member.Sub".
    void CheckNamed(const std::vector<PascalToken>& t, const Target& target, std::size_t at) {
        const bool member = at + 2 < t.size() && IsSign(t[at + 1], '.') && t[at + 2].IsWord();
        if (target.Is == Target::What::Link || target.Is == Target::What::HeaderBand) {
            if (member && target.Is == Target::What::Link && !target.Into.empty())
                for (std::string_view handed : HandedToBand)
                    if (SameTextCI(handed, t[at + 2].Text)) {
                        Rewrite(at, target, {{at, target.Into}}, at + 2,
                                FillMessage(msg::CodeWhyLink, {handed, target.Into}));
                        return;
                    }
            FileRemoved(at, target);
            return;
        }
        if (member)
            CheckMember(t, target, at + 2);
    }

    void FileRemoved(std::size_t at, const Target& target) {
        const std::string became =
            target.Is == Target::What::HeaderBand ? FillMessage(msg::CodeBecameGroup, {target.Into})
            : target.Into.empty()                 ? std::string(msg::CodeBecameNothing)
                                  : FillMessage(msg::CodeBecameSubDetail, {target.Into});
        File(at, target.Name, target.Class,
             FillMessage(msg::ReviewCodeRemoved, {target.Name, target.Class, became}));
    }

    // The member at index member of an object of the target's class; the
    // word before it is the name, or none in a with statement.
    void CheckMember(const std::vector<PascalToken>& t, const Target& target, std::size_t member) {
        if (!KnownClass(target.Class))
            return;
        const std::string_view name = t[member].Text;
        const bool named = member > 0 && IsSign(t[member - 1], '.');
        const std::size_t head = named ? member - 2 : member;
        if (target.Printable && SameTextCI(name, "Visible")) {
            Rewrite(head, target, {{member, "Enabled"}}, member, msg::CodeWhyEnabled);
            return;
        }
        if (SameTextCI(target.Class, "TZVGroup") && SameTextCI(name, "DataField") &&
            !KnownMember(target.Class, name, ctx_.FCodeRules) &&
            !DecidedByRules(target.Class, name, {}, ctx_.FCodeRules) &&
            GroupField(t, target, head, member))
            return;
        const bool sub =
            member + 2 < t.size() && IsSign(t[member + 1], '.') && t[member + 2].IsWord();
        if (DecidedByRules(target.Class, name, {}, ctx_.FCodeRules) ||
            (sub && DecidedByRules(target.Class, name, t[member + 2].Text, ctx_.FCodeRules)))
            return;
        std::string what(name);
        if (!KnownMember(target.Class, name, ctx_.FCodeRules)) {
        } else if (sub &&
                   !KnownSubMember(target.Class, name, t[member + 2].Text, ctx_.FCodeRules)) {
            what += '.';
            what += t[member + 2].Text;
        } else {
            return;
        }
        File(member, target.Name, target.Class,
             FillMessage(msg::ReviewCodeUnknownMember, {target.Name, target.Class, what}));
    }

    // "Group.DataField := 'LIT'": the group's Expression by the rule of the
    // group pass. False when the member is not assigned, for the general check.
    bool GroupField(const std::vector<PascalToken>& t, const Target& target, std::size_t head,
                    std::size_t member) {
        if (!(member + 2 < t.size() && IsSign(t[member + 1], ':') && IsSign(t[member + 2], '=')))
            return false;
        const std::string_view text = code_.Text();
        const std::size_t from = t[member + 2].At + 1;
        const std::size_t to = member + 3 < t.size() ? t[member + 3].At : text.size();
        const std::string_view value = TrimView(text.substr(from, to - from));
        const std::string prefix = target.DataSet.empty() ? std::string() : target.DataSet + ".";
        if (!IsOneLiteral(value) ||
            (member + 3 < t.size() && !(IsSign(t[member + 3], ';') || t[member + 3].Is("end") ||
                                        t[member + 3].Is("else")))) {
            File(member, target.Name, target.Class,
                 FillMessage(msg::ReviewCodeGroupField, {target.Name, target.Class, prefix}));
            return true;
        }
        const std::size_t valueAt = static_cast<std::size_t>(value.data() - text.data());
        std::string literal = "'" + prefix + std::string(value.substr(1));
        Rewrite(head, target, {{member, "Expression"}}, member + 2, msg::CodeWhyGroup,
                {{valueAt, value.size(), literal}});
        return true;
    }

    static bool IsOneLiteral(std::string_view value) {
        if (value.size() < 2 || value.front() != '\'' || value.back() != '\'')
            return false;
        for (std::size_t k = 1; k + 1 < value.size(); ++k)
            if (value[k] == '\'') {
                if (value[k + 1] != '\'' || k + 2 >= value.size())
                    return false;
                ++k;
            }
        return true;
    }

    struct TokenChange {
        std::size_t Token;
        std::string Text;
    };
    struct TextChange {
        std::size_t At;
        std::size_t Size;
        std::string Text;
    };

    // The code from token first to token last, as it reads and as the
    // changes would make it; the changes are kept with --preserve.
    void Rewrite(std::size_t first, const Target& target, std::vector<TokenChange> changes,
                 std::size_t last, const std::string& why, std::vector<TextChange> more = {}) {
        const std::vector<PascalToken>& t = code_.Tokens();
        for (const TokenChange& c : changes)
            more.push_back({t[c.Token].At, t[c.Token].Text.size(), c.Text});
        std::sort(more.begin(), more.end(),
                  [](const TextChange& a, const TextChange& b) { return a.At < b.At; });
        const std::string_view text = code_.Text();
        const std::size_t from = t[first].At;
        std::size_t to = t[last].At + t[last].Text.size();
        for (const TextChange& c : more)
            to = std::max(to, c.At + c.Size);
        const std::string before(text.substr(from, to - from));
        std::string after;
        std::size_t at = from;
        for (const TextChange& c : more) {
            after += text.substr(at, c.At - at);
            after += c.Text;
            at = c.At + c.Size;
        }
        after += text.substr(at, to - at);
        if (ctx_.Preserve) {
            for (const TextChange& c : more) {
                const std::size_t line = code_.LineOf(c.At);
                edits_.push_back({line, c.At - code_.LineStart(line), c.Size, c.Text});
            }
            File(first, target.Name, target.Class,
                 FillMessage(msg::ReviewCodeRewritten,
                             {target.Name, target.Class, before, after, why}),
                 Finding::Severity::Note);
        } else {
            File(first, target.Name, target.Class,
                 FillMessage(msg::ReviewCodeRewrite,
                             {target.Name, target.Class, before, after, why}));
        }
    }

    // A word in a with statement without a name before it: a member of the
    // innermost target when nothing else in the unit has that name.
    void CheckBare(const std::vector<PascalToken>& t, std::size_t at,
                   const std::vector<WithScope>& withs) {
        const bool assigned = at + 2 < t.size() && IsSign(t[at + 1], ':') && IsSign(t[at + 2], '=');
        const bool dotted = at + 1 < t.size() && IsSign(t[at + 1], '.');
        if (!assigned && !dotted)
            return;
        const std::string_view word = t[at].Text;
        if (NeverAMember(word) || LooksLikeType(word) || declared_.count(UpperAZ(word)))
            return;
        const WithScope& scope = withs.back();
        if (!scope.Readable || scope.Targets.empty())
            return;
        // Any target that has it takes it; the last listed is looked in first.
        for (auto it = scope.Targets.rbegin(); it != scope.Targets.rend(); ++it) {
            if (it->Is != Target::What::Converted && it->Is != Target::What::Typed)
                return;
            if (!KnownClass(it->Class))
                return;
            if (KnownMember(it->Class, word, ctx_.FCodeRules) ||
                DecidedByRules(it->Class, word, {}, ctx_.FCodeRules)) {
                CheckMember(t, *it, at);
                return;
            }
        }
        CheckMember(t, scope.Targets.back(), at);
    }

    void ApplyEdits() {
        if (edits_.empty())
            return;
        std::sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) {
            return a.Line != b.Line ? a.Line < b.Line : a.Column > b.Column;
        });
        StringList& lines = ctx_.FConvert.PasOut;
        for (std::size_t k = 0; k < edits_.size();) {
            const std::size_t line = edits_[k].Line;
            std::string text(lines[line]);
            for (; k < edits_.size() && edits_[k].Line == line; ++k)
                text.replace(edits_[k].Column, edits_[k].Size, edits_[k].Text);
            lines[line] = text;
        }
    }
};

} // namespace

void CheckUnitCode(ConversionContext& ctx) {
    UnitCheck(ctx).Run();
}

} // namespace zv
