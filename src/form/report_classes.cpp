#include "form/report_classes.h"

#include "base/text.h"
#include "form/form_stream.h"
#include "form/resource_to_text.h"

#include <array>
#include <exception>
#include <string>

namespace zv {

namespace {

constexpr std::string_view Zorvane1Report = "TZorvane";
constexpr std::string_view Zorvane3Report = "TZorvan";
constexpr std::array<std::string_view, 2> Zorvane1Parts = {"TZVDetailLink", "TZVDBCalc"};

// Whole names are compared, which matters because "TZorvan" is also the beginning of "TZorvane".
void Note(FormClasses& found, std::string_view cls) {
    if (SameTextCI(cls, Zorvane1Report))
        found.Zorvane1Report = true;
    else if (SameTextCI(cls, Zorvane3Report))
        found.Zorvane3Report = true;
    for (auto name : Zorvane1Parts)
        if (SameTextCI(cls, name))
            found.Zorvane1Parts = true;
}

// The cast keeps bytes from 0x80 up from counting as blanks where char is signed.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// "object Name: TClass", "inherited Name: TClass [2]", "inline TClass".
// Called for every line of every form of a tree: it copies nothing.
void ScanLine(std::string_view raw, FormClasses& found) {
    // Only a line that opens an object can name a class: most lines are
    // left at their first letter.
    std::size_t at = 0;
    while (at < raw.size() && IsBlank(raw[at]))
        ++at;
    if (at == raw.size())
        return;
    const char first = UpperAZ(raw[at]);
    if (first != 'O' && first != 'I')
        return;
    const std::string_view line = TrimView(raw.substr(at));
    const auto space = line.find_first_of(" \t");
    if (space == std::string_view::npos)
        return;
    const std::string_view keyword = line.substr(0, space);
    if (!SameTextCI(keyword, "OBJECT") && !SameTextCI(keyword, "INHERITED") &&
        !SameTextCI(keyword, "INLINE"))
        return;
    std::string_view rest = line;
    rest.remove_prefix(space);
    if (auto colon = rest.find(':'); colon != std::string_view::npos)
        rest.remove_prefix(colon + 1);
    while (!rest.empty() && IsBlank(rest.front()))
        rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end]) && rest[end] != '[')
        ++end;
    Note(found, rest.substr(0, end));
}

// The lines as a list of lines reads the text: up to a character 0, broken
// at CR, LF or both.
void ScanText(std::string_view text, FormClasses& found) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        ScanLine(text.substr(start, i - start), found);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        ScanLine(text.substr(start), found);
}

// The lines of the text a binary form reads as, scanned as they are made:
// only a line that opens with "O" or "I" is kept until its end, and values
// are not made where they cannot matter.
// CR, LF and a character 0, looked up.
struct BreakTable {
    bool at[256];
    constexpr BreakTable() : at() { at['\r'] = at['\n'] = at[0] = true; }
};
constexpr BreakTable Breaks;

class ClassLines {
  public:
    explicit ClassLines(FormClasses& found) : found_(found) {}

    bool Live() const { return state_ == State::Open; }
    bool Opening() const { return state_ == State::Open || state_ == State::Start; }
    void Skipped(char first) { Put(first); }

    // Most of the text goes to lines already left: only a break matters there.
    void Put(char c) {
        if (state_ != State::Dead || Breaks.at[static_cast<unsigned char>(c)])
            PutText(std::string_view(&c, 1));
    }
    void Put(std::string_view s) {
        // A line's first piece, a name most often, tells what the line is.
        if (state_ == State::Start && !s.empty() && !IsBlank(s.front()))
            state_ = Opens(s.front()) ? State::Open : State::Dead;
        if (state_ == State::Dead) {
            std::size_t i = 0;
            while (i < s.size() && !Breaks.at[static_cast<unsigned char>(s[i])])
                ++i;
            if (i == s.size())
                return;
        }
        PutText(s);
    }
    // The indentation is blanks, which the line scan trims.
    void NewLine(int) {
        if (state_ != State::Done)
            EndLine();
    }
    void Finish() {
        if (state_ != State::Done)
            EndLine();
    }

  private:
    enum class State { Start, Open, Dead, Done };

    static bool Opens(char first) {
        const char upper = UpperAZ(first);
        return upper == 'O' || upper == 'I';
    }

    void PutText(std::string_view s) {
        while (state_ != State::Done && !s.empty()) {
            std::size_t stop = 0;
            while (stop < s.size() && !Breaks.at[static_cast<unsigned char>(s[stop])])
                ++stop;
            Add(s.substr(0, stop));
            if (stop == s.size())
                return;
            // As ScanText reads the text: a character 0 ends it.
            EndLine();
            if (s[stop] == '\0')
                state_ = State::Done;
            s.remove_prefix(stop + 1);
        }
    }

    void Add(std::string_view piece) {
        if (state_ == State::Start) {
            while (!piece.empty() && IsBlank(piece.front()))
                piece.remove_prefix(1);
            if (piece.empty())
                return;
            state_ = Opens(piece.front()) ? State::Open : State::Dead;
        }
        if (state_ == State::Open)
            line_.append(piece);
    }
    void EndLine() {
        if (state_ == State::Open)
            ScanLine(line_, found_);
        line_.clear();
        state_ = State::Start;
    }

    FormClasses& found_;
    State state_ = State::Start;
    std::string line_;
};

// What ScanText finds in the text of a binary form, without the text.
FormClasses ScanResourceClasses(std::string_view resource) {
    FormClasses found;
    ClassLines lines(found);
    stream::ResourceToText<ClassLines>(resource, lines).Run();
    lines.Finish();
    return found;
}

// A binary form stores a class name as a length byte and its characters.
void ScanStoredNames(std::string_view bytes, FormClasses& found) {
    // The length byte tells the two report names apart: "TZorvan" is sought with a 7 before it,
    // while "TZorvane" is stored with an 8, so the longer name does not match the shorter.
    auto stored = [&](std::string_view name) {
        std::string needle(1, static_cast<char>(name.size()));
        needle += name;
        return bytes.find(needle) != std::string_view::npos;
    };
    if (stored(Zorvane1Report))
        Note(found, Zorvane1Report);
    if (stored(Zorvane3Report))
        Note(found, Zorvane3Report);
    for (auto name : Zorvane1Parts)
        if (stored(name))
            Note(found, name);
}

} // namespace

FormClasses ScanFormClasses(std::string_view formBytes) {
    FormClasses found;
    if (formBytes.empty())
        return found;
    if (formBytes.front() == 'o') {
        ScanText(formBytes, found);
        found.OfFormText = true;
        return found;
    }
    try {
        found = ScanResourceClasses(formBytes);
        found.OfFormText = true;
    } catch (const std::exception&) {
        // Not a form the stream reads: a damaged one, or form text that does
        // not begin with "object" (an inherited form, a byte-order mark).
        ScanStoredNames(formBytes, found);
        ScanText(formBytes, found);
    }
    return found;
}

FormClasses ScanFormTextClasses(const StringList& lines) {
    FormClasses found;
    found.OfFormText = true;
    for (const std::string_view line : lines)
        ScanLine(line, found);
    return found;
}

} // namespace zv
