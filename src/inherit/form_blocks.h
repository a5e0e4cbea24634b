#pragma once

#include "base/string_list.h"
#include "base/text.h"

#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv {

// One property of an object block: its name and every line of its value,
// trimmed, the first line holding "Name = ..." and the rest continuation lines
// (strings joined with "+", lists, collections, binary data).
struct FormProperty {
    std::string Name;
    std::vector<std::string> Lines;
    // 1-based line of the property in the parsed text; 0 when made.
    int Line = 0;

    bool operator==(const FormProperty& other) const {
        return SameName(other) && Lines == other.Lines;
    }
    bool SameName(const FormProperty& other) const;
};

// One object of form text with its properties and children, as written:
// "object", "inherited" or "inline", the name, the class and an optional
// position "[n]".
struct FormBlock {
    std::string Keyword;
    std::string Name;
    std::string Class;
    // The "[n]" of the object line; -1 when there is none.
    int Index = -1;
    std::vector<FormProperty> Props;
    // A list, so that blocks found by name stay put while others are added.
    std::list<FormBlock> Children;
    int Line = 0;

    bool IsInherited() const;
    bool IsInline() const;
    FormProperty* FindProperty(std::string_view name);
    const FormProperty* FindProperty(std::string_view name) const;
};

// Whether the trimmed line opens an object: "object", "inherited" or
// "inline" and a blank, in any letter case.
bool IsObjectHeader(std::string_view trimmed);

// The number of lines that the property beginning at lines[at] takes: its
// own and those that go on with its value (strings joined with "+", lists,
// collections, binary data, a long value on the next line).
std::size_t PropertyLineCount(const StringList& lines, std::size_t at);
// The same, given lines[at] trimmed.
std::size_t PropertyLineCount(const StringList& lines, std::size_t at, std::string_view trimmed);

// Walks the object nesting of form text: opened(i, line) at each object
// line, closed(i) at the "end" of an open object, and property(i, line,
// count) at each property of an open object, which takes count lines; line
// is trimmed. Blank lines, lines outside every object and a byte-order mark
// are passed over.
template <class Opened, class Closed, class Property>
void WalkFormObjects(const StringList& text, Opened opened, Closed closed, Property property) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.Count();) {
        std::string_view raw = text[i];
        if (i == 0 && raw.substr(0, 3) == "\xEF\xBB\xBF")
            raw.remove_prefix(3);
        const std::string_view line = TrimView(raw);
        if (line.empty()) {
            ++i;
        } else if (IsObjectHeader(line)) {
            opened(i, line);
            ++depth;
            ++i;
        } else if (SameTextCI(line, "end") || depth == 0) {
            if (depth > 0) {
                --depth;
                closed(i);
            }
            ++i;
        } else {
            const std::size_t count = PropertyLineCount(text, i, line);
            property(i, line, count);
            i += count;
        }
    }
}

// Parses form text into its root block. Fails with "Invalid stream format"
// when the text holds no object or does not balance.
FormBlock ParseFormBlocks(const StringList& lines);

// The keyword ("object", "inherited" or "inline") and class of a form file's
// root object, read from its first object line (or, for a binary form, the
// start of its stream) without reading the rest; both empty where that does
// not tell the class plainly. What it gives is what ParseFormBlocks gives
// for the whole form, if that reads.
struct FormRoot {
    std::string Keyword;
    std::string Class;
};
FormRoot RootOfFormFile(std::string_view bytes);
std::string RootClassOfFormFile(std::string_view bytes);

// The form text of a block: two blanks per level, continuation lines two
// blanks deeper than their property.
StringList WriteFormBlocks(const FormBlock& root);
// The same with each line given the number that numberOf gives for it.
StringList WriteFormBlocks(const FormBlock& root,
                           const std::function<int(std::string_view line)>& numberOf);

// The object name of a line that IsObjectHeader takes (the part before ":",
// a position "[n]" left out); empty when it names only a class.
std::string_view ObjectLineName(std::string_view line);

// Finds a block by name (letter case ignored) anywhere below and including
// root; null when there is none.
FormBlock* FindBlock(FormBlock& root, std::string_view name);
const FormBlock* FindBlock(const FormBlock& root, std::string_view name);

// Hashes and compares names with letter case ignored, as SameTextCI does;
// inline, since every object of a form is looked up so.
struct NameHashCI {
    std::size_t operator()(std::string_view name) const noexcept {
        std::size_t hash = 14695981039346656037ull;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c)) *
                   1099511628211ull;
        return hash;
    }
};
struct NameSameCI {
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && (a[i] >= 'a' && a[i] <= 'z' ? a[i] - 32 : a[i]) !=
                                    (b[i] >= 'a' && b[i] <= 'z' ? b[i] - 32 : b[i]))
                return false;
        return true;
    }
};

// The blocks below a root by name, for look-ups that FindBlock would make
// one by one: Find gives what FindBlock gives, as long as no block is added,
// removed or renamed. The root itself is matched by the one passed to Find,
// so that the index survives the root being moved.
class BlockIndex {
  public:
    BlockIndex() = default;
    explicit BlockIndex(const FormBlock& root);
    const FormBlock* Find(const FormBlock& root, std::string_view name) const;
    FormBlock* Find(FormBlock& root, std::string_view name) const;

  private:
    void Add(const FormBlock& parent);
    std::unordered_map<std::string_view, const FormBlock*, NameHashCI, NameSameCI> byName_;
};

// Object blocks compare by keyword, name, class, position, properties and
// children, in order.
bool SameBlocks(const FormBlock& a, const FormBlock& b);

// The path of the first object at which two trees differ, empty when none
// does.
std::string FirstDifference(const FormBlock& a, const FormBlock& b);

} // namespace zv
