// Form text to binary form resource.
#include <type_traits>
#include <vector>

#include "form/form_resource_header.h"
#include "form/form_stream.h"
#include "form/form_stream_float.h"
#include "form/form_stream_format.h"
#include "form/form_stream_writer.h"
#include "form/form_text_lexer.h"

namespace zv {

namespace {

using namespace stream;

// What the innermost open construct expects next. An object goes from its properties to its
// children and never back, so a property behind a child object is an error.
enum class Frame : unsigned char {
    ObjectProperties,
    ObjectChildren,
    ItemProperties,
    List,
    Collection,
};

// An open construct and its depth. Nesting is kept in a vector of these instead of in recursive
// calls, so deep text uses no more call stack.
struct Entry {
    Frame frame;
    int level;
};

// The names are views of the form text, not copies, and hold only as long as that text does. An
// object without a name leaves name empty.
struct Header {
    std::uint8_t flags = 0;
    std::int64_t position = 0;
    std::string_view name;
    std::string_view className;
};

// Takes what a StreamWriter would write and keeps none of it: the text is
// only read. It counts no more than the stream's size checks need.
class NoStream {
  public:
    void Reserve(std::size_t) {}
    std::size_t Size() const { return size_; }
    std::string Take() { return {}; }
    void Raw(std::string_view bytes) { size_ += bytes.size(); }
    void U8(std::uint8_t) {}
    void U32(std::uint32_t) {}
    void U64(std::uint64_t) {}
    void PatchU32(std::size_t, std::uint32_t) {}
    // String in the reader goes back to a size it took from Size; the strings were never counted
    // here, so that changes nothing.
    void Truncate(std::size_t size) { size_ = size; }
    void ShortString(std::string_view) {}
    void Integer(std::int64_t) {}
    void String(const std::u16string&, bool) {}

  private:
    std::size_t size_ = 0;
};

// Reads one root object and writes it in a single pass; with NoStream the same code only checks
// the text. Methods that read start with their first token already current. Identifier, Integer,
// Float and Symbol leave their token current and the caller calls Next; the others move on
// themselves.
template <class Writer> class TextToResource {
  public:
    // A null nesting records nothing. With NoStream the string values have no use, so the lexer is
    // told not to keep them.
    TextToResource(std::string_view text, FormNesting* nesting)
        : lex_(text, !std::is_same_v<Writer, NoStream>), nesting_(nesting) {
        // Untouched reserved pages cost no memory; the stream is rarely larger.
        out_.Reserve(text.size() + text.size() / 2 + 4096);
    }

    // Adds the innermost open object to a syntax error. An object counts as open from the end of
    // its header to its "end", so an error inside a child's header names the parent, and one
    // inside the root's header names no object.
    std::string Run() {
        try {
            return Read();
        } catch (const FormTextError& e) {
            if (open_.empty())
                throw FormReadError(e, {}, {});
            throw FormReadError(e, open_.back().name, open_.back().className);
        }
    }

  private:
    std::string Read() {
        lex_.Next();
        Header root = ReadHeader(0);
        // The size is known only at the end, so the header goes out with 0 and is patched below.
        std::string header = ResourceHeader(root.className, 0);
        out_.Raw(header);
        out_.Raw(std::string_view(Signature, 4));
        WriteHeader(root);
        Push(Frame::ObjectProperties, 0);
        while (!stack_.empty())
            Step();
        // Counts from the signature on; the resource header is not part of the size.
        std::size_t size = out_.Size() - header.size();
        // The field has 32 bits, and the cast below would silently cut a larger size.
        if (size > UINT32_MAX)
            throw Error(msg::StreamWriteError);
        out_.PatchU32(ResourceHeaderSizeOffset(root.className), static_cast<std::uint32_t>(size));
        return out_.Take();
    }

    // A level equal to MaxNesting still passes. The error names the line of the current token, so
    // the check should come before the lexer moves on.
    void CheckDepth(int level) const {
        if (level > MaxNesting)
            lex_.Fail(FormatMessage(msg::NestingTooDeep, "", MaxNesting));
    }

    void Push(Frame frame, int level) {
        CheckDepth(level);
        stack_.push_back({frame, level});
    }

    bool AtObjectKeyword() const {
        return lex_.IsSymbol("object") || lex_.IsSymbol("inherited") || lex_.IsSymbol("inline");
    }

    void Step() {
        // A copy, since the branches below may push to stack_, which can move its entries.
        Entry top = stack_.back();
        switch (top.frame) {
        case Frame::ObjectProperties:
            // The keyword is not consumed: this step only closes the property list with a 0, and
            // the next step meets the same token as a child or as the object's end.
            if (lex_.IsSymbol("end") || AtObjectKeyword()) {
                out_.U8(0);
                stack_.back().frame = Frame::ObjectChildren;
            } else {
                Property(top.level + 1);
            }
            break;
        case Frame::ObjectChildren:
            if (lex_.IsSymbol("end")) {
                // A second 0 closes the list of children, so an object without properties or
                // children ends in two zeros.
                out_.U8(0);
                stack_.pop_back();
                open_.pop_back();
                // ByLine survives only if each "end" has its line to itself. Both line numbers are
                // taken before Next replaces them; for the root, only what stands in front of its
                // "end" is looked at.
                const int line = lex_.Line();
                bool alone = lex_.PreviousLine() < line;
                if (!stack_.empty()) { // nothing behind the root's "end" is read
                    lex_.Next();
                    alone = alone && (lex_.Current() == Token::End || lex_.Line() > line);
                }
                if (nesting_ && !alone)
                    nesting_->ByLine = false;
            } else {
                CheckDepth(top.level + 1); // before the header, to name its line
                Header child = ReadHeader(top.level + 1);
                WriteHeader(child);
                Push(Frame::ObjectProperties, top.level + 1);
            }
            break;
        case Frame::ItemProperties:
            if (lex_.IsSymbol("end")) {
                // Items have no child objects, so a single 0 ends them.
                out_.U8(0);
                stack_.pop_back();
                lex_.Next();
            } else {
                Property(top.level + 1);
            }
            break;
        case Frame::List:
            // The closing mark is the same byte that a Null value writes.
            if (lex_.IsChar(')')) {
                out_.U8(vaNull);
                stack_.pop_back();
                lex_.Next();
            } else {
                // A Null element would end the list early.
                if (lex_.IsSymbol("null"))
                    lex_.Fail(msg::InvalidPropertyValue);
                Value(top.level + 1);
            }
            break;
        case Frame::Collection:
            if (lex_.IsChar('>')) {
                out_.U8(vaNull);
                stack_.pop_back();
                lex_.Next();
            } else {
                Item(top.level + 1);
            }
            break;
        }
    }

    // Also records the object as read at the given depth.
    Header ReadHeader(int depth) {
        Header h;
        // Taken now, while the keyword is still the current token.
        const int line = lex_.Line();
        const bool firstOnLine = lex_.PreviousLine() < line;
        if (lex_.IsSymbol("inherited"))
            h.flags = FlagInherited;
        else if (lex_.IsSymbol("inline"))
            h.flags = FlagInline;
        else if (!lex_.IsSymbol("object"))
            lex_.Fail(FormatMessage(msg::SymbolExpected, "object"));
        lex_.Next();
        // Name or class is decided by the next token: "object Foo: TBar" gives both, "object TBar"
        // only a class. The view points into the form text, so it outlasts the calls of Next.
        std::string_view first = Identifier();
        lex_.Next();
        if (lex_.IsChar(':')) {
            lex_.Next();
            h.name = first;
            h.className = Identifier();
            lex_.Next();
        } else {
            h.className = first;
        }
        if (lex_.IsChar('[')) {
            lex_.Next();
            h.position = Integer();
            h.flags |= FlagChildPos;
            lex_.Next();
            Expect(']');
        }
        // Only a complete header opens the object; Run relies on this to name the right one in an
        // error.
        open_.push_back(h);
        if (nesting_) {
            nesting_->Objects.push_back(
                {static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(depth)});
            // The header's last token on its line, the next one below it.
            if (!firstOnLine || lex_.PreviousLine() != line ||
                (lex_.Current() != Token::End && lex_.Line() == line))
                nesting_->ByLine = false;
        }
        return h;
    }

    void WriteHeader(const Header& h) {
        // A class name of 240 bytes or more would begin with a length byte that
        // reads as a flags byte; an explicit flags byte, even an empty one,
        // keeps it apart.
        if (h.flags != 0 || h.className.size() >= 0xF0)
            out_.U8(0xF0 | h.flags);
        if (h.flags & FlagChildPos)
            out_.Integer(h.position);
        // The stream has the class first, the reverse of "Name: Class" in the text.
        out_.ShortString(h.className);
        out_.ShortString(h.name);
    }

    // The current token as a name of at most 255 characters.
    std::string_view Identifier() {
        // A dotted name arrives as one symbol and counts whole towards the limit.
        if (lex_.Current() != Token::Symbol || lex_.Text().size() > 255)
            lex_.Fail(msg::IdentifierExpected);
        return lex_.Text();
    }

    std::int64_t Integer() {
        std::int64_t v = 0;
        if (lex_.Current() != Token::Integer)
            lex_.Fail(msg::NumberExpected);
        if (!lex_.IntegerValue(v))
            lex_.Fail(msg::InvalidPropertyValue);
        return v;
    }

    // Checks the current token and moves past it.
    void Expect(char c) {
        if (!lex_.IsChar(c))
            lex_.Fail(FormatMessage(msg::CharExpected, std::string_view(&c, 1)));
        lex_.Next();
    }

    void Property(int level) {
        // Written before Next replaces the lexer's text. If the rest of the line fails, the
        // exception discards all output.
        out_.ShortString(Identifier());
        lex_.Next();
        Expect('=');
        Value(level);
    }

    void Item(int level) {
        if (!lex_.IsSymbol("item"))
            lex_.Fail(FormatMessage(msg::SymbolExpected, "item"));
        lex_.Next();
        if (lex_.IsChar('[')) {
            lex_.Next();
            // The optional number goes in front of the list mark; an item without one writes
            // nothing here.
            out_.Integer(Integer());
            lex_.Next();
            Expect(']');
        }
        out_.U8(vaList);
        Push(Frame::ItemProperties, level);
    }

    // A value starting at the current token; moves past it, or opens a frame
    // for a list or collection.
    void Value(int level) {
        switch (lex_.Current()) {
        case Token::Integer:
            out_.Integer(Integer());
            lex_.Next();
            return;
        case Token::Float:
            Float();
            lex_.Next();
            return;
        case Token::String:
            // String has already moved on in its search for a "+", so a Next here would lose a
            // token.
            String();
            return;
        case Token::Symbol:
            Symbol();
            lex_.Next();
            return;
        case Token::Char:
            break;
        case Token::End:
            lex_.Fail(msg::InvalidPropertyValue);
        }
        switch (lex_.CharValue()) {
        case '[':
            Set();
            return;
        case '(':
            out_.U8(vaList);
            // Pushed while "(" is still current, so that a list nested too deep is reported on its
            // own line. The elements are read by later steps, not here.
            Push(Frame::List, level);
            lex_.Next();
            return;
        case '<':
            out_.U8(vaCollection);
            Push(Frame::Collection, level);
            lex_.Next();
            return;
        case '{':
            // Has to run before Next, as it reads on from just behind the "{".
            lex_.ReadBinary(binary_);
            if (binary_.size() > UINT32_MAX)
                throw Error(msg::StreamWriteError);
            out_.U8(vaBinary);
            out_.U32(static_cast<std::uint32_t>(binary_.size()));
            out_.Raw(binary_);
            lex_.Next();
            return;
        default:
            lex_.Fail(msg::InvalidPropertyValue);
        }
    }

    // The suffix picks the stored type and the lexer's parts give the value: "1.5s" arrives as the
    // digits "15" with exponent -1 and is stored as a single.
    void Float() {
        DecimalNumber number{lex_.Negative(), std::string(lex_.Digits()), lex_.DecimalExponent()};
        switch (lex_.FloatSuffix()) {
        case 's': {
            std::uint32_t bits = DecimalToSingle(number);
            // All exponent bits set means infinity or not a number, so the text held more than a
            // single can.
            if ((bits & 0x7F800000u) == 0x7F800000u)
                lex_.Fail(msg::InvalidPropertyValue); // too large for the type
            out_.U8(vaSingle);
            out_.U32(bits);
            break;
        }
        case 'c': {
            std::int64_t scaled = 0;
            if (!DecimalToCurrency(number, scaled))
                lex_.Fail(msg::InvalidPropertyValue);
            out_.U8(vaCurrency);
            out_.U64(static_cast<std::uint64_t>(scaled));
            break;
        }
        case 'd': {
            std::uint64_t bits = DecimalToDouble(number);
            if ((bits & (0x7FFull << 52)) == (0x7FFull << 52))
                lex_.Fail(msg::InvalidPropertyValue);
            out_.U8(vaDate);
            out_.U64(bits);
            break;
        }
        default: {
            auto bytes = DecimalToExtended(number);
            // The last two bytes hold the sign and 15 exponent bits; the mask 0x7F leaves the sign
            // out, so negative values are caught too.
            if ((bytes[9] & 0x7F) == 0x7F && bytes[8] == 0xFF)
                lex_.Fail(msg::InvalidPropertyValue);
            out_.U8(vaExtended);
            out_.Raw(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        }
    }

    // Quoted runs and codes, joined with "+".
    void String() {
        // Most strings are one piece: written from the lexer's value, with no
        // copy. The next token may be a string that replaces that value.
        const std::size_t at = out_.Size();
        out_.String(lex_.StringValue(), lex_.StringIsWide());
        if (lex_.Next() != Token::Char || lex_.CharValue() != '+')
            return;
        // The first piece is taken back because one wide piece makes the whole string wide: in
        // 'ab' + #300 the "ab" has to be written again together with the rest.
        out_.Truncate(at);
        // Copied, since the lexer reuses its buffer for the next piece. Unlike pieces that touch,
        // those joined by "+" may stand on separate lines.
        text_ = lex_.StringValue();
        bool wide = lex_.StringIsWide();
        while (lex_.Current() == Token::Char && lex_.CharValue() == '+') {
            if (lex_.Next() != Token::String)
                lex_.Fail(msg::StringExpected);
            text_ += lex_.StringValue();
            wide = wide || lex_.StringIsWide();
            lex_.Next();
        }
        out_.String(text_, wide);
    }

    // The keywords match in any case, so "True" and "true" write the same byte; any other symbol,
    // dotted or not, is stored as an identifier.
    void Symbol() {
        std::string_view s = lex_.Text();
        if (lex_.IsSymbol("true"))
            out_.U8(vaTrue);
        else if (lex_.IsSymbol("false"))
            out_.U8(vaFalse);
        else if (lex_.IsSymbol("nil"))
            out_.U8(vaNil);
        else if (lex_.IsSymbol("null"))
            out_.U8(vaNull);
        else {
            if (s.size() > 255)
                lex_.Fail(msg::InvalidPropertyValue);
            out_.U8(vaIdent);
            out_.ShortString(s);
        }
    }

    void Set() {
        out_.U8(vaSet);
        lex_.Next();
        // "[]" writes only the set mark and the closing 0. After a comma a name must follow, so
        // "[a,]" fails at the "]".
        if (!lex_.IsChar(']')) {
            for (;;) {
                out_.ShortString(Identifier());
                lex_.Next();
                if (lex_.IsChar(']'))
                    break;
                Expect(',');
            }
        }
        out_.U8(0);
        lex_.Next();
    }

    FormTextLexer lex_;
    Writer out_;
    FormNesting* nesting_;
    std::vector<Entry> stack_;
    // The objects open, innermost last.
    std::vector<Header> open_;
    // Kept as members so that their memory is reused from one value to the next.
    std::u16string text_;
    std::string binary_;
};

} // namespace

std::string ObjectTextToResource(std::string_view text, FormNesting* nesting) {
    return TextToResource<StreamWriter>(text, nesting).Run();
}

// Runs the whole reader, so text with a syntax error or a number out of range throws here just as
// it does in a conversion.
FormNesting ReadFormNesting(std::string_view text) {
    FormNesting nesting;
    TextToResource<NoStream>(text, &nesting).Run();
    return nesting;
}

} // namespace zv
