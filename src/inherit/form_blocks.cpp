#include "inherit/form_blocks.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_file_text.h"
#include "form/form_resource_header.h"
#include "form/form_stream_format.h"
#include "form/form_stream_reader.h"
#include "form/object_line.h"
#include "inherit/block_view.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zv {

namespace {

// Brackets opened minus closed outside quoted strings, and whether the line
// ends in "+" outside them (a string continued on the next line).
struct LineScan {
    int Depth = 0;
    bool Continued = false;
};

// What each byte is to ScanValueLine.
enum ValueByte : unsigned char { Plain, Quote, Opens, Closes };

constexpr std::array<ValueByte, 256> ValueBytes() {
    std::array<ValueByte, 256> kinds{};
    kinds['\''] = Quote;
    for (unsigned char c : {'(', '<', '{'})
        kinds[c] = Opens;
    for (unsigned char c : {')', '>', '}'})
        kinds[c] = Closes;
    return kinds;
}

constexpr std::array<ValueByte, 256> valueBytes = ValueBytes();

// The first quote or bracket from at on, or end.
const char* NextValueByte(const char* at, const char* const end) {
#if defined(__SSE2__)
    // Hex data and long values pass sixteen bytes at a time.
    for (; end - at >= 16; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i found = _mm_cmpeq_epi8(v, _mm_set1_epi8('\''));
        for (const char c : {'(', ')', '<', '>', '{', '}'})
            found = _mm_or_si128(found, _mm_cmpeq_epi8(v, _mm_set1_epi8(c)));
        if (const int bits = _mm_movemask_epi8(found))
            return at + std::countr_zero(static_cast<unsigned>(bits));
    }
#endif
    // Most lines are short: a byte at a time beats a call or a word test.
    while (at < end && valueBytes[static_cast<unsigned char>(*at)] == Plain)
        ++at;
    return at;
}

// The quote that closes a string from at on, or null.
const char* NextQuote(const char* at, const char* const end) {
    if (end - at >= 16)
        return static_cast<const char*>(std::memchr(at, '\'', static_cast<std::size_t>(end - at)));
    for (; at < end; ++at)
        if (*at == '\'')
            return at;
    return nullptr;
}

LineScan ScanValueLine(std::string_view line) {
    LineScan scan;
    bool quoted = false;
    const char* at = line.data();
    const char* const end = at + line.size();
    while (at < end) {
        if (quoted) {
            const char* quote = NextQuote(at, end);
            if (!quote)
                break;
            at = quote + 1;
            quoted = false;
            continue;
        }
        at = NextValueByte(at, end);
        if (at == end)
            break;
        switch (valueBytes[static_cast<unsigned char>(*at++)]) {
        case Quote:
            quoted = true;
            break;
        case Opens:
            ++scan.Depth;
            break;
        case Closes:
            --scan.Depth;
            break;
        case Plain:
            break;
        }
    }
    // Continued when the last byte above a blank is a "+" outside quotes:
    // bytes after it cannot open or close one.
    std::size_t last = line.size();
    while (last > 0 && static_cast<unsigned char>(line[last - 1]) <= ' ')
        --last;
    scan.Continued = !quoted && last > 0 && line[last - 1] == '+';
    return scan;
}

// Whether the line at at is the value of a property line ending in "=" (a
// long value the writer put on the next line), and not the next property,
// object or end of an empty value.
bool ValueFollows(const StringList& lines, std::size_t at) {
    if (at >= lines.Count())
        return false;
    const std::string_view next = TrimView(lines[at]);
    if (next.empty() || SameTextCI(next, "end") || IsObjectHeader(next))
        return false;
    return next[0] == '\'' || next[0] == '#' || next.find('=') == std::string_view::npos;
}

void ParseHeader(std::string_view trimmed, int line, FormBlock& block) {
    block.Line = line;
    const std::size_t blank = trimmed.find_first_of(" \t");
    block.Keyword = LowerAZ(trimmed.substr(0, blank));
    std::string_view rest =
        blank == std::string_view::npos ? std::string_view() : TrimView(trimmed.substr(blank));
    const std::size_t open = rest.find('[');
    if (open != std::string_view::npos) {
        const std::size_t close = rest.find(']', open);
        const std::string_view number = TrimView(rest.substr(open + 1, close - open - 1));
        // A position too large for an integer is no position either.
        if (number.empty() || number.size() > 9 ||
            number.find_first_not_of("0123456789") != std::string_view::npos)
            throw Error(msg::InvalidStreamFormat);
        block.Index = std::stoi(std::string(number));
        rest = TrimView(rest.substr(0, open));
    }
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) {
        block.Class = rest;
    } else {
        block.Name = TrimView(rest.substr(0, colon));
        block.Class = TrimView(rest.substr(colon + 1));
    }
}

class BlockParser {
  public:
    explicit BlockParser(const StringList& lines) : lines_(lines) {}

    FormBlock Root() {
        while (at_ < lines_.Count() && Text(at_).empty())
            ++at_;
        if (at_ >= lines_.Count() || !IsObjectHeader(Text(at_)))
            throw Error(msg::InvalidStreamFormat);
        FormBlock root;
        Block(root);
        return root;
    }

  private:
    // The trimmed line; a byte-order mark before the first line is dropped.
    std::string_view Text(std::size_t at) const {
        std::string_view line = lines_[at];
        if (at == 0 && line.substr(0, 3) == "\xEF\xBB\xBF")
            line.remove_prefix(3);
        return TrimView(line);
    }

    // Fills block from the object line at at_ to its "end"; children are
    // parsed in place, so that nothing is moved once made.
    void Block(FormBlock& block) {
        ParseHeader(Text(at_), static_cast<int>(at_) + 1, block);
        ++at_;
        while (at_ < lines_.Count()) {
            const std::string_view text = TrimView(lines_[at_]);
            if (text.size() == 3 && SameTextCI(text, "end")) {
                ++at_;
                return;
            }
            if (text.empty()) {
                ++at_;
            } else if (IsObjectHeader(text)) {
                Block(block.Children.emplace_back());
            } else {
                Property(text, block.Props.emplace_back());
            }
        }
        throw Error(msg::InvalidStreamFormat);
    }

    void Property(std::string_view first, FormProperty& prop) {
        prop.Line = static_cast<int>(at_) + 1;
        const std::size_t eq = first.find('=');
        if (eq != std::string_view::npos)
            prop.Name = TrimView(first.substr(0, eq));
        const std::size_t n = PropertyLineCount(lines_, at_, first);
        prop.Lines.reserve(n);
        prop.Lines.emplace_back(first);
        for (++at_; prop.Lines.size() < n; ++at_)
            prop.Lines.emplace_back(TrimView(lines_[at_]));
    }

    const StringList& lines_;
    std::size_t at_ = 0;
};

// The value lines of a property, kept in it or viewed.
const std::vector<std::string>& LinesOf(const FormProperty& prop) {
    return prop.Lines;
}
const std::vector<std::string>& LinesOf(const PropertyView& prop) {
    return *prop.Lines;
}
std::string_view NameOf(const FormProperty& prop) {
    return prop.Name;
}
std::string_view NameOf(const PropertyView& prop) {
    return prop.Name();
}

// Writes the lines of a block one after the other, each followed by CR LF,
// into one text that the list then takes whole, or else line by line.
class BlockWriter {
  public:
    using NumberOf = std::function<int(std::string_view)>;
    BlockWriter(const NumberOf* numberOf, bool asOneText)
        : numberOf_(numberOf), asOneText_(asOneText) {}

    // None when the one text would not read back as these lines: a line
    // holds a CR LF.
    template <class Block> std::optional<StringList> Lines(const Block& root) {
        if (asOneText_)
            text_.reserve(1 << 16);
        Write(root, 0);
        if (!asOneText_)
            return std::move(out_);
        // A lone CR or LF stays in its line; a CR LF of a line's own would
        // part it in two.
        out_.LoadFromCrLfText(std::move(text_));
        if (out_.Count() != lines_)
            return std::nullopt;
        if (numberOf_)
            out_.SetNumbers(std::move(numbers_));
        return std::move(out_);
    }

  private:
    template <class Block> void Write(const Block& block, std::size_t level) {
        Start(level);
        text_ += block.Keyword;
        text_ += ' ';
        if (!block.Name.empty()) {
            text_ += block.Name;
            text_ += ": ";
        }
        text_ += block.Class;
        if (block.Index >= 0) {
            text_ += " [";
            text_ += std::to_string(block.Index);
            text_ += ']';
        }
        End();
        for (const auto& prop : block.Props) {
            const std::vector<std::string>& lines = LinesOf(prop);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                Start(level + (i == 0 ? 1 : 2));
                text_ += lines[i];
                End();
            }
        }
        for (const Block& child : block.Children)
            Write(child, level + 1);
        Start(level);
        text_ += "end";
        End();
    }

    void Start(std::size_t level) {
        if (!asOneText_)
            text_.clear();
        start_ = text_.size();
        text_.append(2 * level, ' ');
    }

    void End() {
        const std::string_view line(text_.data() + start_, text_.size() - start_);
        ++lines_;
        if (asOneText_) {
            if (numberOf_)
                numbers_.push_back((*numberOf_)(line));
            text_ += "\r\n";
        } else if (numberOf_) {
            out_.Add(line, (*numberOf_)(line));
        } else {
            out_.Add(line);
        }
    }

    const NumberOf* numberOf_;
    const bool asOneText_;
    StringList out_;
    std::string text_;
    std::size_t start_ = 0;
    std::vector<int> numbers_;
    std::size_t lines_ = 0;
};

template <class Block>
StringList WriteLines(const Block& root, const BlockWriter::NumberOf* numberOf) {
    if (std::optional<StringList> out = BlockWriter(numberOf, true).Lines(root))
        return std::move(*out);
    return std::move(*BlockWriter(numberOf, false).Lines(root));
}

template <class Block> std::string Label(const Block& block) {
    return std::string(block.Name.empty() ? block.Class : block.Name);
}

bool SameProperty(const FormProperty& a, const FormProperty& b) {
    return a == b;
}

// A view of b itself is b: what a descendant changes or adds points there.
bool SameProperty(const PropertyView& a, const FormProperty& b) {
    return (a.Named == &b || SameTextCI(a.Name(), b.Name)) &&
           (a.Lines == &b.Lines || *a.Lines == b.Lines);
}

template <class Block>
std::string Difference(const Block& a, const FormBlock& b, const std::string& path) {
    const std::string here = path.empty() ? Label(a) : path + "." + Label(a);
    if (a.Keyword != b.Keyword || !SameTextCI(a.Name, b.Name) || a.Class != b.Class ||
        a.Index != b.Index)
        return here + " (object line)";
    const std::size_t props = std::min(a.Props.size(), b.Props.size());
    for (std::size_t i = 0; i < props; ++i)
        if (!SameProperty(a.Props[i], b.Props[i]))
            return here + "." + std::string(NameOf(a.Props[i]));
    if (a.Props.size() != b.Props.size())
        return here + " (properties)";
    auto ia = a.Children.begin();
    auto ib = b.Children.begin();
    for (; ia != a.Children.end() && ib != b.Children.end(); ++ia, ++ib) {
        std::string diff = Difference(*ia, *ib, here);
        if (!diff.empty())
            return diff;
    }
    if (ia != a.Children.end() || ib != b.Children.end())
        return here + " (children)";
    return {};
}

} // namespace

std::size_t PropertyLineCount(const StringList& lines, std::size_t at) {
    return at < lines.Count() ? PropertyLineCount(lines, at, TrimView(lines[at])) : 0;
}

std::size_t PropertyLineCount(const StringList& lines, std::size_t at, std::string_view trimmed) {
    // Most properties take their one line: it is scanned once, not trimmed again.
    const LineScan scan = ScanValueLine(trimmed);
    if (scan.Depth <= 0 && !scan.Continued && (trimmed.empty() || trimmed.back() != '='))
        return 1;
    const std::size_t first = at;
    int depth = 0;
    bool continued = true;
    while (continued && at < lines.Count()) {
        const std::string_view text = at == first ? trimmed : TrimView(lines[at]);
        ++at;
        const LineScan scan = ScanValueLine(text);
        depth += scan.Depth;
        const bool valueBelow =
            at == first + 1 && !text.empty() && text.back() == '=' && ValueFollows(lines, at);
        continued = depth > 0 || scan.Continued || valueBelow;
    }
    return at - first;
}

bool FormProperty::SameName(const FormProperty& other) const {
    return SameTextCI(Name, other.Name);
}

bool FormBlock::IsInherited() const {
    return Keyword == "inherited";
}

bool FormBlock::IsInline() const {
    return Keyword == "inline";
}

FormProperty* FormBlock::FindProperty(std::string_view name) {
    // Most names differ in length: the root's dozens are passed over quickly.
    if (name.empty())
        return nullptr;
    for (FormProperty& prop : Props)
        if (prop.Name.size() == name.size() && SameTextCI(prop.Name, name))
            return &prop;
    return nullptr;
}

const FormProperty* FormBlock::FindProperty(std::string_view name) const {
    // The other overload only reads, so nothing const is written through the cast.
    return const_cast<FormBlock*>(this)->FindProperty(name);
}

bool IsObjectHeader(std::string_view trimmed) {
    // Every keyword begins with "o" or "i": most property lines end here.
    if (trimmed.empty() || (UpperAZ(trimmed[0]) != 'O' && UpperAZ(trimmed[0]) != 'I'))
        return false;
    for (std::string_view keyword : {"object", "inherited", "inline"}) {
        if (trimmed.size() > keyword.size() &&
            SameTextCI(trimmed.substr(0, keyword.size()), keyword) &&
            (trimmed[keyword.size()] == ' ' || trimmed[keyword.size()] == '\t')) {
            // A property named like a keyword ("Object = ...") is no header.
            const std::string_view rest = TrimView(trimmed.substr(keyword.size()));
            return !rest.empty() && rest[0] != '=';
        }
    }
    return false;
}

FormBlock ParseFormBlocks(const StringList& lines) {
    return BlockParser(lines).Root();
}

namespace {

bool IsPlainName(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

// Resource header, signature, then the root's flags, class and name; a root
// whose flags carry a position is left to the whole reading.
FormRoot BinaryRoot(std::string_view bytes) {
    stream::ByteReader in(bytes);
    stream::SkipResourceHeader(in);
    if (in.Bytes(4) != std::string_view(stream::Signature, 4))
        return {};
    std::uint8_t flags = 0;
    // The flag byte is optional and is known by its high four bits being set; the low four are the
    // flags. Any other value, such as 0x06, is already the length of the class name and must stay
    // unread, hence Peek.
    if ((in.Peek() & 0xF0) == 0xF0)
        flags = in.U8() & 0x0F;
    if (flags & stream::FlagChildPos)
        return {};
    const std::string_view className = in.ShortString();
    const std::string_view name = in.ShortString();
    if (!IsPlainName(className) || !(name.empty() || IsPlainName(name)))
        return {};
    // As the form text made of it says it.
    const char* keyword = (flags & stream::FlagInherited) ? "inherited"
                          : (flags & stream::FlagInline)  ? "inline"
                                                          : "object";
    return {keyword, std::string(className)};
}

} // namespace

FormRoot RootOfFormFile(std::string_view bytes) {
    try {
        if (!IsFormText(bytes))
            return BinaryRoot(bytes);
        // As the whole reading sees the text: cut at a character 0, split at
        // CR or LF, a byte-order mark dropped, the first line with text.
        bytes = bytes.substr(0, bytes.find('\0'));
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
            std::string_view line = bytes.substr(at, end - at);
            if (at == 0 && line.substr(0, 3) == "\xEF\xBB\xBF")
                line.remove_prefix(3);
            const std::string_view text = TrimView(line);
            if (!text.empty()) {
                if (!IsObjectHeader(text))
                    return {};
                FormBlock header;
                ParseHeader(text, 1, header);
                return {std::move(header.Keyword), std::move(header.Class)};
            }
            at = end + 1;
        }
    } catch (const Error&) {
    }
    return {};
}

std::string RootClassOfFormFile(std::string_view bytes) {
    return RootOfFormFile(bytes).Class;
}

StringList WriteFormBlocks(const FormBlock& root) {
    return WriteLines(root, nullptr);
}

StringList WriteFormBlocks(const FormBlock& root,
                           const std::function<int(std::string_view line)>& numberOf) {
    return WriteLines(root, &numberOf);
}

StringList WriteFormBlocks(const BlockView& root,
                           const std::function<int(std::string_view line)>* numberOf) {
    return WriteLines(root, numberOf);
}

std::string_view ObjectLineName(std::string_view line) {
    return ObjectLineView(line).Name;
}

// Searches depth first and tests a block before its children, so the first of several equal names
// in text order is found. The pointer leads into the tree itself and lasts as long as that block
// does.
FormBlock* FindBlock(FormBlock& root, std::string_view name) {
    if (SameTextCI(root.Name, name))
        return &root;
    for (FormBlock& child : root.Children)
        if (FormBlock* found = FindBlock(child, name))
            return found;
    return nullptr;
}

const FormBlock* FindBlock(const FormBlock& root, std::string_view name) {
    return FindBlock(const_cast<FormBlock&>(root), name);
}

BlockIndex::BlockIndex(const FormBlock& root) {
    Add(root);
}

void BlockIndex::Add(const FormBlock& parent) {
    // Depth first in order, the first of a name kept: FindBlock's order.
    for (const FormBlock& child : parent.Children) {
        byName_.emplace(child.Name, &child);
        Add(child);
    }
}

const FormBlock* BlockIndex::Find(const FormBlock& root, std::string_view name) const {
    if (SameTextCI(root.Name, name))
        return &root;
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

FormBlock* BlockIndex::Find(FormBlock& root, std::string_view name) const {
    return const_cast<FormBlock*>(Find(static_cast<const FormBlock&>(root), name));
}

bool SameBlocks(const FormBlock& a, const FormBlock& b) {
    return FirstDifference(a, b).empty();
}

std::string FirstDifference(const FormBlock& a, const FormBlock& b) {
    return Difference(a, b, {});
}

std::string FirstDifference(const BlockView& a, const FormBlock& b) {
    return Difference(a, b, {});
}

BlockView ViewOf(const FormBlock& block, bool children) {
    BlockView view;
    view.Keyword = block.Keyword;
    view.Name = block.Name;
    view.Class = block.Class;
    view.Index = block.Index;
    view.Line = block.Line;
    view.Props.reserve(block.Props.size());
    for (const FormProperty& prop : block.Props)
        view.Props.push_back({&prop, &prop.Lines});
    if (children)
        for (const FormBlock& child : block.Children)
            view.Children.push_back(ViewOf(child));
    return view;
}

FormBlock Materialize(const BlockView& view) {
    FormBlock block;
    block.Keyword = view.Keyword;
    block.Name = view.Name;
    block.Class = view.Class;
    block.Index = view.Index;
    block.Line = view.Line;
    block.Props.reserve(view.Props.size());
    for (const PropertyView& prop : view.Props)
        block.Props.push_back({prop.Named->Name, *prop.Lines, prop.Named->Line});
    for (const BlockView& child : view.Children)
        block.Children.push_back(Materialize(child));
    return block;
}

} // namespace zv
