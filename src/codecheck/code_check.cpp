// The code check of the converted unit. The unit is read once as tokens,
// not parsed: a name followed by "." and a member, a name as the target of a
// with statement, a cast followed by a member, and the members a with
// statement's target takes without a name. What the tokens cannot tell (a
// bare name in a with statement that the unit declares as something else)
// is left alone rather than guessed at.
#include "codecheck/code_check.h"

#include "base/case_fold.h"
#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "codecheck/class_members.h"
#include "codecheck/unit_tokens.h"
#include "state/finding_kinds.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    {"rbEOFSummary", msg::ReviewCodeOldConstant, msg::UseSummary},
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
    // Every library class begins with a T; most words do not.
    return !cls.empty() && (cls[0] == 'T' || cls[0] == 't') && KnownClass(NewClassOf(cls));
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

template <class Value> using NameMap = CaseFoldMap<std::string, Value>;
using NameSet = CaseFoldSet<std::string>;

// How far back and ahead of the token in hand the check looks: a cast or a
// with statement longer than that is not read.
constexpr std::size_t Behind = 512;
constexpr std::size_t Ahead = 2048;

// Names by the hash of their letters, added as a unit declares them and
// looked up rarely: a few bytes each for the many fields of a large unit.
class HashSet {
  public:
    void emplace(std::string_view name) {
        tail_.push_back(CodeFacts::HashOf(name));
        if (tail_.size() >= 4096)
            Merge();
    }
    bool count(std::string_view name) const {
        const std::uint64_t hash = CodeFacts::HashOf(name);
        return std::binary_search(sorted_.begin(), sorted_.end(), hash) ||
               std::find(tail_.begin(), tail_.end(), hash) != tail_.end();
    }

  private:
    void Merge() {
        std::sort(tail_.begin(), tail_.end());
        const std::size_t middle = sorted_.size();
        sorted_.insert(sorted_.end(), tail_.begin(), tail_.end());
        std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(middle),
                           sorted_.end());
        tail_.clear();
    }
    std::vector<std::uint64_t> sorted_;
    std::vector<std::uint64_t> tail_;
};

class UnitCheck {
  public:
    explicit UnitCheck(ConversionContext& ctx) : ctx_(ctx), t_(ctx.FConvert.PasOut) {}

    void Run() {
        CodeFacts& facts = ctx_.FCodeFacts;
        facts.Seal();
        for (const std::string& cls : facts.KeptClasses())
            keptClasses_.insert(cls);
        // Sized so that most words of a unit find their bit unset.
        std::size_t bits = 4096;
        while (bits < 8 * facts.Entries().size())
            bits *= 2;
        named_.assign(bits, false);
        for (const CodeFacts::Entry& e : facts.Entries())
            named_[QuickFoldHashOf(facts.NameOf(e)) & (bits - 1)] = true;
        Walk();
        ApplyEdits();
    }

  private:
    ConversionContext& ctx_;
    UnitTokens t_;
    NameSet keptClasses_;
    HashSet declared_;
    NameMap<Target> locals_;
    // A bit per hash of every name above: most words of a unit are none,
    // and are passed over by one bit, by the hash that reads a word's ends
    // and not each of its bytes.
    std::vector<bool> named_;
    std::set<std::pair<int, std::string>> filed_;
    struct Edit {
        std::size_t Line;
        std::size_t Column;
        std::size_t Size;
        std::string Text;
    };
    std::vector<Edit> edits_;

    struct WithScope {
        int Depth;
        bool Block;
        std::vector<Target> Targets;
        // False when a target is not one the check can read.
        bool Readable;
    };

    void File(std::size_t token, const std::string& component, const std::string& cls,
              std::string message, Finding::Severity level = Finding::Severity::Warning,
              const FindingKind* kind = nullptr) {
        const int line = t_.SourceLine(t_[token].Line);
        if (!filed_.emplace(line, message).second)
            return;
        ctx_.Review.Add({level, ctx_.FSrcPasName, line, component, cls, std::move(message), kind});
    }
    void File(std::size_t token, const std::string& component, const std::string& cls,
              const char* messageTemplate, std::initializer_list<std::string_view> values,
              Finding::Severity level = Finding::Severity::Warning) {
        File(token, component, cls, FillMessage(messageTemplate, values), level,
             &KindMadeBy(messageTemplate));
    }

    // The unit's tokens once, in order.
    void Walk() {
        bool inCode = false, inUses = false;
        int depth = 0;
        std::vector<WithScope> withs;
        for (std::size_t i = 0; t_.Has(i); ++i) {
            t_.Release(i > Behind ? i - Behind : 0);
            const CodeToken tok = t_[i];
            // Pascal declares a name before its use: what is declared so
            // far is all a bare word may be besides a member.
            if (DeclarationColon(t_, i))
                ForEachDeclaredName(t_, i, [&](std::string_view name) { declared_.emplace(name); });
            if (tok.Is(Keyword::Uses)) {
                inUses = true;
                continue;
            }
            if (inUses) {
                if (tok.Is(';'))
                    inUses = false;
                else if (tok.Is(OldUnit) && !t_[i - 1].Is('.'))
                    File(i, {}, {}, msg::ReviewCodeOldUnit, {tok.Text, msg::CodeOldUnits});
                continue;
            }
            if (tok.IsWord() && !t_[i - 1].Is('.'))
                CheckOldName(i, tok, inCode);
            if (!inCode) {
                inCode = tok.Is(Keyword::Implementation);
                DeclareRoutine(i, tok);
                continue;
            }
            if (tok.Is(Keyword::Initialization) || tok.Is(Keyword::Finalization)) {
                depth = 1;
                withs.clear();
                locals_.clear();
                continue;
            }
            if (tok.Is(Keyword::Begin) || tok.Is(Keyword::Case) || tok.Is(Keyword::Try) ||
                tok.Is(Keyword::Asm) || tok.Is(Keyword::Record)) {
                ++depth;
                continue;
            }
            if (tok.Is(Keyword::End)) {
                depth = std::max(0, depth - 1);
                // A block body ends with its end; a single statement with
                // the block around it.
                std::erase_if(withs, [&](const WithScope& w) {
                    return w.Block ? w.Depth >= depth : w.Depth > depth;
                });
                continue;
            }
            if (tok.Is(';')) {
                std::erase_if(withs,
                              [&](const WithScope& w) { return !w.Block && w.Depth == depth; });
                continue;
            }
            if (depth == 0) {
                if (tok.Is(Keyword::Procedure) || tok.Is(Keyword::Function) ||
                    tok.Is(Keyword::Constructor) || tok.Is(Keyword::Destructor))
                    locals_.clear();
                DeclareRoutine(i, tok);
                if (DeclarationColon(t_, i) && t_[i + 1].IsWord() &&
                    IsLibraryClass(t_[i + 1].Text)) {
                    const std::string_view cls = t_[i + 1].Text;
                    ForEachDeclaredName(t_, i, [&](std::string_view name) {
                        locals_[std::string(name)] = Typed(name, cls);
                        Name(name);
                    });
                }
                continue;
            }
            if (tok.Is(Keyword::With)) {
                i = OpenWith(i, depth, withs);
                continue;
            }
            if (!tok.IsWord() || t_[i - 1].Is('.'))
                continue;
            CheckWord(i, tok, withs);
        }
    }

    // A routine's or property's name, the last part of "TForm1.Run".
    void DeclareRoutine(std::size_t i, const CodeToken& tok) {
        if (!(tok.Is(Keyword::Procedure) || tok.Is(Keyword::Function) ||
              tok.Is(Keyword::Property)) ||
            !t_[i + 1].IsWord())
            return;
        std::size_t k = i + 1;
        while (t_[k + 1].Is('.') && t_[k + 2].IsWord())
            k += 2;
        declared_.emplace(t_[k].Text);
    }

    // Classes and constants of Zorvane 1 anywhere in the unit.
    void CheckOldName(std::size_t i, const CodeToken& tok, bool inCode) {
        const char first = UpperAZ(tok.Text[0]);
        if (keptClasses_.empty() && first != 'T' && first != 'R' && first != 'Z')
            return;
        for (const OldName& old : OldNames)
            if (tok.Is(old.Name)) {
                // A detail link's declaration left in the class has a
                // warning of its own.
                if (!inCode && old.Name == "TZVDetailLink")
                    return;
                File(i, {}, std::string(tok.Text), old.Template, {tok.Text, old.Instead});
                return;
            }
        // Kept classes begin with TZV or TZorv.
        if (first == 'T' && !keptClasses_.empty() && keptClasses_.count(tok.Text))
            File(i, {}, std::string(tok.Text), msg::ReviewCodeOldClass,
                 {tok.Text, msg::CodeKeptClass});
    }

    void CheckWord(std::size_t i, const CodeToken& tok, const std::vector<WithScope>& withs) {
        if (tok.Is(Keyword::As)) {
            if (t_[i + 1].IsWord() && t_[i + 2].Is(')') && t_[i + 3].Is('.') &&
                t_[i + 4].IsWord() && IsLibraryClass(t_[i + 1].Text)) {
                const std::string cast = SpanText(Opening(i + 2), i + 2);
                CheckMember(Typed(cast, t_[i + 1].Text), i + 4);
            }
            return;
        }
        if (t_[i + 1].Is('(') && IsLibraryClass(tok.Text)) {
            const std::size_t close = Closing(i + 1);
            if (close && t_[close + 1].Is('.') && t_[close + 2].IsWord())
                CheckMember(Typed(SpanText(i, close), tok.Text), close + 2);
            return;
        }
        if (std::optional<Target> target = Component(tok.Text)) {
            CheckNamed(*target, i);
            return;
        }
        if (!withs.empty())
            CheckBare(i, withs.back());
    }

    void Name(std::string_view name) { named_[QuickFoldHashOf(name) & (named_.size() - 1)] = true; }

    // What a word names: a local of a library class, or a component the
    // unit declares as a field; a removed component before a converted one
    // of the same name.
    std::optional<Target> Component(std::string_view word) const {
        if (!named_[QuickFoldHashOf(word) & (named_.size() - 1)])
            return std::nullopt;
        if (auto local = locals_.find(word); local != locals_.end())
            return local->second;
        const CodeFacts& facts = ctx_.FCodeFacts;
        std::optional<Target> found;
        std::string_view dataSet;
        facts.ForEachOf(word, [&](const CodeFacts::Entry& e) {
            // Copied only for the fact that makes the target.
            auto name = [&] { return std::string(facts.NameOf(e)); };
            auto value = [&] { return std::string(facts.ValueOf(e)); };
            switch (e.What) {
            case CodeFacts::Kind::Converted:
            case CodeFacts::Kind::Printable:
                if (!found)
                    found = Target{Target::What::Converted,
                                   name(),
                                   value(),
                                   e.What == CodeFacts::Kind::Printable,
                                   {},
                                   {}};
                break;
            case CodeFacts::Kind::Link:
                found = Target{Target::What::Link, name(), "TZVDetailLink", false, value(), {}};
                break;
            case CodeFacts::Kind::HeaderBand:
                found = Target{Target::What::HeaderBand, name(), "TZVBand", false, value(), {}};
                break;
            case CodeFacts::Kind::GroupDataSet:
                dataSet = facts.ValueOf(e);
                break;
            }
        });
        if (found && found->Is == Target::What::Converted)
            found->DataSet = std::string(dataSet);
        return found;
    }

    static Target Typed(std::string_view name, std::string_view cls) {
        Target target;
        target.Is = Target::What::Typed;
        target.Name = std::string(name);
        target.Class = std::string(NewClassOf(cls));
        return target;
    }

    // Where the parenthesis opened at open closes; 0 when not near.
    std::size_t Closing(std::size_t open) {
        int depth = 0;
        for (std::size_t k = open; k < open + Ahead && t_.Has(k); ++k) {
            if (t_[k].Is('('))
                ++depth;
            else if (t_[k].Is(')') && --depth == 0)
                return k;
        }
        return 0;
    }

    // Where the parenthesis closed at close opened, or close.
    std::size_t Opening(std::size_t close) {
        int depth = 0;
        for (std::size_t k = close + 1; k-- > 0 && t_.Has(k);) {
            if (t_[k].Is(')'))
                ++depth;
            else if (t_[k].Is('(') && --depth == 0)
                return k;
        }
        return close;
    }

    // The code from token first to token last (and on to the end of the
    // last change), as it reads or with the changes made; a line break
    // reads as a blank.
    struct TextChange {
        std::size_t Line;
        std::size_t Column;
        std::size_t Size;
        std::string Text;
    };
    std::string SpanText(std::size_t first, std::size_t last,
                         const std::vector<TextChange>& changes = {}, bool changed = false) {
        const StringList& lines = t_.Lines();
        const CodeToken from = t_[first], to = t_[last];
        std::string text;
        for (std::size_t line = from.Line; line <= to.Line; ++line) {
            const std::string_view s = lines[line];
            const std::size_t begin = line == from.Line ? from.Column : 0;
            std::size_t end = line == to.Line ? to.Column + to.Text.size() : s.size();
            for (const TextChange& c : changes)
                if (c.Line == line)
                    end = std::max(end, c.Column + c.Size);
            end = std::min(end, s.size());
            std::string piece;
            std::size_t at = begin;
            if (changed)
                for (const TextChange& c : changes)
                    if (c.Line == line && c.Column >= at && c.Column + c.Size <= end) {
                        piece += s.substr(at, c.Column - at);
                        piece += c.Text;
                        at = c.Column + c.Size;
                    }
            piece += s.substr(at, end > at ? end - at : 0);
            if (!text.empty())
                text += ' ';
            text += TrimView(piece);
        }
        return text;
    }

    // A with statement's target from first up to last (not included): a
    // component, a local, or a cast to a library class.
    std::optional<Target> WithTarget(std::size_t first, std::size_t last) {
        if (last == first + 1 && t_[first].IsWord()) {
            if (std::optional<Target> target = Component(t_[first].Text))
                return *target;
            return std::nullopt;
        }
        if (last > first + 2 && t_[first].IsWord() && t_[first + 1].Is('(') &&
            Closing(first + 1) == last - 1 && IsLibraryClass(t_[first].Text))
            return Typed(SpanText(first, last - 1), t_[first].Text);
        if (last > first + 4 && t_[first].Is('(') && Closing(first) == last - 1 &&
            t_[last - 3].Is(Keyword::As) && IsLibraryClass(t_[last - 2].Text))
            return Typed(SpanText(first, last - 1), t_[last - 2].Text);
        return std::nullopt;
    }

    // Reads "with A, B do" from the with token; gives the index of "do".
    std::size_t OpenWith(std::size_t at, int depth, std::vector<WithScope>& withs) {
        WithScope scope{depth, false, {}, true};
        std::size_t first = at + 1;
        int parens = 0;
        std::size_t k = first;
        for (; k < at + Ahead && t_.Has(k); ++k) {
            if (t_[k].Is('('))
                ++parens;
            else if (t_[k].Is(')'))
                --parens;
            const bool end = t_[k].Is(Keyword::Do);
            if (parens == 0 && (end || t_[k].Is(','))) {
                if (k == first + 1 && t_[first].IsWord())
                    if (std::optional<Target> target = Component(t_[first].Text);
                        target && (target->Is == Target::What::Link ||
                                   target->Is == Target::What::HeaderBand))
                        FileRemoved(first, *target);
                if (std::optional<Target> target = WithTarget(first, k))
                    scope.Targets.push_back(std::move(*target));
                else
                    scope.Readable = false;
                first = k + 1;
                if (end)
                    break;
            }
            if (t_[k].Is(';'))
                return k - 1;
        }
        if (!t_[k].Is(Keyword::Do))
            return at;
        if (t_[k + 1].Is(Keyword::Begin) || t_[k + 1].Is(Keyword::Try) ||
            t_[k + 1].Is(Keyword::Case))
            scope.Block = true;
        withs.push_back(std::move(scope));
        return k;
    }

    // A name with what follows it: ".Member", ".Member.Sub".
    void CheckNamed(const Target& target, std::size_t at) {
        const bool member = t_[at + 1].Is('.') && t_[at + 2].IsWord();
        if (target.Is == Target::What::Link || target.Is == Target::What::HeaderBand) {
            if (member && target.Is == Target::What::Link && !target.Into.empty())
                for (std::string_view handed : HandedToBand)
                    if (t_[at + 2].Is(handed)) {
                        Rewrite(at, target, {TokenChange(at, target.Into)}, at + 2,
                                FillMessage(msg::CodeWhyLink, {handed, target.Into}));
                        return;
                    }
            FileRemoved(at, target);
            return;
        }
        if (member)
            CheckMember(target, at + 2);
    }

    TextChange TokenChange(std::size_t token, std::string text) {
        const CodeToken& tok = t_[token];
        return {tok.Line, tok.Column, tok.Text.size(), std::move(text)};
    }

    void FileRemoved(std::size_t at, const Target& target) {
        const std::string became =
            target.Is == Target::What::HeaderBand ? FillMessage(msg::CodeBecameGroup, {target.Into})
            : target.Into.empty()                 ? std::string(msg::CodeBecameNothing)
                                  : FillMessage(msg::CodeBecameSubDetail, {target.Into});
        File(at, target.Name, target.Class, msg::ReviewCodeRemoved,
             {target.Name, target.Class, became});
    }

    // The member at index member of an object of the target's class; the
    // word before it is the name, or none in a with statement.
    void CheckMember(const Target& target, std::size_t member) {
        if (!KnownClass(target.Class))
            return;
        const CodeToken name = t_[member];
        const bool named = member > 0 && t_[member - 1].Is('.');
        const std::size_t head = named ? member - 2 : member;
        const CodeRules& rules = ctx_.FCodeRules;
        if (target.Printable && name.Is("Visible")) {
            Rewrite(head, target, {TokenChange(member, "Enabled")}, member, msg::CodeWhyEnabled);
            return;
        }
        if (SameTextCI(target.Class, "TZVGroup") && name.Is("DataField") &&
            !KnownMember(target.Class, name.Text, rules) &&
            !DecidedByRules(target.Class, name.Text, {}, rules) && GroupField(target, head, member))
            return;
        const bool sub = t_[member + 1].Is('.') && t_[member + 2].IsWord();
        const std::string_view subName = sub ? t_[member + 2].Text : std::string_view();
        if (DecidedByRules(target.Class, name.Text, {}, rules) ||
            (sub && DecidedByRules(target.Class, name.Text, subName, rules)))
            return;
        std::string what(name.Text);
        if (KnownMember(target.Class, name.Text, rules)) {
            if (!sub || KnownSubMember(target.Class, name.Text, subName, rules))
                return;
            what += '.';
            what += subName;
        }
        File(member, target.Name, target.Class, msg::ReviewCodeUnknownMember,
             {target.Name, target.Class, what});
    }

    // "Group.DataField := 'LIT'": the group's Expression by the rule of the
    // group pass. False when the member is not set, for the general check.
    bool GroupField(const Target& target, std::size_t head, std::size_t member) {
        if (!(t_[member + 1].Is(':') && t_[member + 2].Is('=')))
            return false;
        const CodeToken equals = t_[member + 2];
        const CodeToken next = t_[member + 3];
        const std::string_view line = t_.Lines()[equals.Line];
        // The value up to what ends the statement, on the line of ":=".
        const bool ends = next.Is(';') || next.Is("end") || next.Is("else") || next.Text.empty();
        const std::size_t from = equals.Column + 1;
        const std::size_t to =
            next.Text.empty() || next.Line != equals.Line ? line.size() : next.Column;
        const std::string_view value = TrimView(line.substr(from, to - from));
        const std::string prefix = target.DataSet.empty() ? std::string() : target.DataSet + ".";
        if (!ends || next.Line != equals.Line || !IsOneLiteral(value)) {
            File(member, target.Name, target.Class, msg::ReviewCodeGroupField,
                 {target.Name, target.Class, prefix});
            return true;
        }
        const std::size_t valueAt = static_cast<std::size_t>(value.data() - line.data());
        Rewrite(head, target,
                {TokenChange(member, "Expression"),
                 {equals.Line, valueAt, value.size(), "'" + prefix + std::string(value.substr(1))}},
                member + 2, msg::CodeWhyGroup);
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

    // The code from token first to token last and what the changes make of
    // it; they are made with --preserve.
    void Rewrite(std::size_t first, const Target& target, std::vector<TextChange> changes,
                 std::size_t last, const std::string& why) {
        std::sort(changes.begin(), changes.end(), [](const TextChange& a, const TextChange& b) {
            return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
        });
        const std::string before = SpanText(first, last, changes);
        const std::string after = SpanText(first, last, changes, true);
        if (ctx_.Preserve) {
            for (TextChange& c : changes)
                edits_.push_back({c.Line, c.Column, c.Size, std::move(c.Text)});
            File(first, target.Name, target.Class, msg::ReviewCodeRewritten,
                 {target.Name, target.Class, before, after, why}, Finding::Severity::Note);
        } else {
            File(first, target.Name, target.Class, msg::ReviewCodeRewrite,
                 {target.Name, target.Class, before, after, why});
        }
    }

    // A word in a with statement without a name before it: a member of the
    // innermost targets when the unit declares nothing of that name.
    void CheckBare(std::size_t at, const WithScope& scope) {
        const bool assigned = t_[at + 1].Is(':') && t_[at + 2].Is('=');
        const bool dotted = t_[at + 1].Is('.');
        if (!assigned && !dotted)
            return;
        const std::string_view word = t_[at].Text;
        if (NeverAMember(word) || LooksLikeType(word) || declared_.count(word))
            return;
        if (!scope.Readable || scope.Targets.empty())
            return;
        // The last target listed is looked in first; any that has it takes it.
        for (auto it = scope.Targets.rbegin(); it != scope.Targets.rend(); ++it) {
            if ((it->Is != Target::What::Converted && it->Is != Target::What::Typed) ||
                !KnownClass(it->Class))
                return;
            if (KnownMember(it->Class, word, ctx_.FCodeRules) ||
                DecidedByRules(it->Class, word, {}, ctx_.FCodeRules)) {
                CheckMember(*it, at);
                return;
            }
        }
        CheckMember(scope.Targets.back(), at);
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
            // From the right; an edit that would overlap the one made
            // before it is not made.
            std::size_t limit = text.size();
            for (; k < edits_.size() && edits_[k].Line == line; ++k)
                if (edits_[k].Column + edits_[k].Size <= limit) {
                    text.replace(edits_[k].Column, edits_[k].Size, edits_[k].Text);
                    limit = edits_[k].Column;
                }
            lines[line] = text;
        }
    }
};

} // namespace

void CheckUnitCode(ConversionContext& ctx) {
    UnitCheck(ctx).Run();
}

} // namespace zv
