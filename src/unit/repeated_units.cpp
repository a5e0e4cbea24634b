// The uses clauses of a unit name each unit once: the header pass writes
// Zorvax, ZVExpr and Zvctrls where Zorvan stood, also into a clause that
// names them already, and Delphi stops at a unit named twice.
#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "state/finding_kinds.h"
#include "unit/unit_passes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv {

namespace {

// What a byte may be to the reader, by a table: the reader looks at every
// byte of the unit.
enum CharClass : unsigned char { Other, Digit, Letter, Opener };
constexpr std::array<CharClass, 256> CharClasses = [] {
    std::array<CharClass, 256> table{};
    for (int c = 0; c < 256; ++c) {
        CharClass& k = table[static_cast<std::size_t>(c)];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            k = Letter;
        else if (c >= '0' && c <= '9')
            k = Digit;
        else if (c == '{' || c == '(' || c == '/' || c == '\'')
            k = Opener; // of a comment, a directive or a string, maybe
    }
    return table;
}();

CharClass ClassOf(char c) {
    return CharClasses[static_cast<unsigned char>(c)];
}

bool WordStart(char c) {
    return ClassOf(c) == Letter;
}

bool WordChar(char c) {
    const CharClass k = ClassOf(c);
    return k == Letter || k == Digit;
}

// One entry of a uses clause: "Name", "Dotted.Name", "Name in 'file.pas'".
struct Entry {
    std::string Unit; // upper case
    std::size_t From; // its first character in the text
    std::size_t To;   // past its last
    bool Conditional; // between compiler directives
};

struct Clause {
    std::vector<Entry> Entries;
    // Where each entry's separator stands: the "," after it, or the ";" that
    // ends the clause after the last.
    std::vector<std::size_t> Separators;
    std::size_t Keyword; // "uses"
};

// Reads the text of a unit for its uses clauses, past comments and strings,
// keeping count of the conditional directives around each entry.
class ClauseReader {
  public:
    explicit ClauseReader(std::string_view text) : s_(text) {}

    std::vector<Clause> Clauses() {
        std::vector<Clause> clauses;
        while (i_ < s_.size()) {
            // Most of a unit is words and blanks: only a few signs may open
            // what is not read.
            const CharClass k = ClassOf(s_[i_]);
            if (k != Letter) {
                if (!(k == Opener && SkipUnread()))
                    ++i_;
                continue;
            }
            const std::size_t from = i_;
            const std::string_view word = Word();
            if (word.size() == 4 && SameTextCI(word, "uses")) {
                Clause clause;
                clause.Keyword = from;
                if (ReadEntries(clause))
                    clauses.push_back(std::move(clause));
            }
        }
        return clauses;
    }

  private:
    std::string_view Word() {
        const std::size_t from = i_;
        while (i_ < s_.size() && WordChar(s_[i_]))
            ++i_;
        return s_.substr(from, i_ - from);
    }

    // Passes over a comment, directive or string at i_; false when none.
    bool SkipUnread() {
        const char c = s_[i_];
        if (c == '{' || (c == '(' && i_ + 1 < s_.size() && s_[i_ + 1] == '*')) {
            const std::string_view close = c == '{' ? "}" : "*)";
            const std::size_t open = c == '{' ? 1 : 2;
            const std::size_t end = s_.find(close, i_ + open);
            const std::size_t past = end == std::string_view::npos ? s_.size() : end + close.size();
            if (i_ + open < s_.size() && s_[i_ + open] == '$')
                Directive(s_.substr(i_ + open + 1, past - i_ - open - 1));
            i_ = past;
            return true;
        }
        if (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '/') {
            const std::size_t end = s_.find('\n', i_);
            i_ = end == std::string_view::npos ? s_.size() : end;
            return true;
        }
        if (c == '\'') {
            std::size_t j = i_ + 1;
            while (j < s_.size() && s_[j] != '\'' && s_[j] != '\n')
                ++j;
            i_ = j < s_.size() ? j + 1 : j;
            return true;
        }
        return false;
    }

    void Directive(std::string_view body) {
        std::size_t n = 0;
        while (n < body.size() && WordChar(body[n]))
            ++n;
        const std::string name = UpperAZ(body.substr(0, n));
        if (name == "IF" || name == "IFDEF" || name == "IFNDEF" || name == "IFOPT")
            ++depth_;
        else if ((name == "ENDIF" || name == "IFEND") && depth_ > 0)
            --depth_;
    }

    // The entries up to the ";"; false when the text ends first.
    bool ReadEntries(Clause& clause) {
        Entry entry{"", 0, 0, false};
        bool inEntry = false;
        while (i_ < s_.size()) {
            if (SkipUnread())
                continue;
            const char c = s_[i_];
            if (c == ',' || c == ';') {
                if (inEntry) {
                    clause.Entries.push_back(entry);
                    clause.Separators.push_back(i_);
                }
                inEntry = false;
                ++i_;
                if (c == ';')
                    return true;
                continue;
            }
            if (static_cast<unsigned char>(c) <= 32) {
                ++i_;
                continue;
            }
            if (!inEntry) {
                entry = {"", i_, i_, depth_ > 0};
                inEntry = true;
            }
            if (WordStart(c)) {
                const std::string_view word = Word();
                // The name is the words before "in"; a dotted name is one name.
                if (entry.Unit.empty() || entry.Unit.back() == '.')
                    entry.Unit += UpperAZ(word);
            } else {
                if (c == '.' && !entry.Unit.empty() && entry.To == i_)
                    entry.Unit += '.';
                ++i_;
            }
            entry.To = i_;
        }
        return false;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int depth_ = 0;
};

// The 1-based line of a position, by the starts of the lines.
int LineOf(const std::vector<std::size_t>& starts, std::size_t at) {
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin());
}

// Text to take out, and what to put in its place besides its line ends.
struct Cut {
    std::size_t From, To;
    const char* Put = "";
};

void AddUnitNote(ConversionContext& ctx, Finding::Severity level, int line,
                 const char* messageTemplate, std::initializer_list<std::string_view> values) {
    ctx.Review.Add({level, ctx.FSrcPasName, line, "", "", FillMessage(messageTemplate, values),
                    &KindMadeBy(messageTemplate)});
}

} // namespace

void DropRepeatedUnits(ConversionContext& ctx) {
    StringList& lines = ctx.FConvert.PasOut;
    std::string text;
    std::vector<std::size_t> starts;
    for (const std::string_view line : lines) {
        starts.push_back(text.size());
        text += line;
        text += '\n';
    }
    const std::vector<Clause> clauses = ClauseReader(text).Clauses();
    if (clauses.empty())
        return;
    auto lineOf = [&](std::size_t at) { return LineOf(starts, at); };
    // The first entry of each unit, over every clause: one named in the
    // interface part may not be named in the implementation part either.
    std::unordered_map<std::string, const Entry*> named;
    std::vector<Cut> cuts;
    for (const Clause& clause : clauses) {
        std::vector<bool> gone(clause.Entries.size(), false);
        for (std::size_t k = 0; k < clause.Entries.size(); ++k) {
            const Entry& entry = clause.Entries[k];
            if (entry.Unit.empty())
                continue;
            const auto [first, added] = named.emplace(entry.Unit, &entry);
            if (added)
                continue;
            const Entry* before = first->second;
            const std::string line = std::to_string(lineOf(before->From));
            const std::string unit(
                std::string_view(text).substr(entry.From, entry.To - entry.From));
            if (entry.Conditional || before->Conditional) {
                // Either may be left out by the defines; only one of them
                // outside every directive is surely named twice at times.
                if (entry.Conditional != before->Conditional)
                    AddUnitNote(ctx, Finding::Severity::Warning, lineOf(entry.From),
                                msg::ReviewUnitNamedTwiceConditional, {unit, line});
                continue;
            }
            AddUnitNote(ctx, Finding::Severity::Note, lineOf(entry.From), msg::ReviewUnitNamedTwice,
                        {unit, line});
            gone[k] = true;
        }
        const std::size_t count = clause.Entries.size();
        std::size_t last = count; // past the last entry kept
        while (last > 0 && gone[last - 1])
            --last;
        if (last == 0) {
            // Nothing is left to use: the clause goes whole.
            if (count > 0)
                cuts.push_back({clause.Keyword, clause.Separators.back() + 1});
            continue;
        }
        // An entry goes with the "," after it and the blanks after that;
        // those after the last one kept go from the "," behind that one.
        for (std::size_t k = 0; k < last; ++k) {
            if (!gone[k])
                continue;
            std::size_t to = clause.Separators[k] + 1;
            while (to < text.size() && (text[to] == ' ' || text[to] == '\t'))
                ++to;
            cuts.push_back({clause.Entries[k].From, to});
        }
        if (last < count)
            // The ";" moves up behind the last entry kept.
            cuts.push_back({clause.Separators[last - 1], clause.Separators[count - 1] + 1, ";"});
    }
    if (cuts.empty())
        return;
    // Cut from the end, keeping line ends, so that every line keeps its
    // number; the lines changed lose their trailing blanks.
    std::vector<bool> changed(lines.Count(), false);
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        std::string kept = it->Put;
        for (std::size_t i = it->From; i < it->To; ++i)
            if (text[i] == '\n')
                kept += '\n';
        const int first = lineOf(it->From);
        const int breaks = static_cast<int>(std::count(kept.begin(), kept.end(), '\n'));
        for (int l = first; l <= first + breaks; ++l)
            if (l - 1 < static_cast<int>(changed.size()))
                changed[static_cast<std::size_t>(l - 1)] = true;
        text.replace(it->From, it->To - it->From, kept);
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::size_t end = text.find('\n', at);
        if (changed[i])
            lines[i] = TrimRight(std::string_view(text).substr(at, end - at));
        at = end + 1;
    }
}

} // namespace zv
