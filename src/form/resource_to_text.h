/*
 * Turns the binary form into indented text in one forward pass over the bytes, with an explicit
 * stack in place of recursion. Run writes the root object's header, which pushes the first frame,
 * and then calls Step until the stack is empty. Each Step looks at the next byte to tell whether
 * the top frame ends or has another property, child, item or element. Value writes a simple value
 * at once, but for a list or collection it only puts the opening bracket and pushes a frame, whose
 * contents later Steps read.
 */
#pragma once

// Binary form resource to form text, for any sink of the text.
#include "form/form_resource_header.h"
#include "form/form_stream_float.h"
#include "form/form_stream_format.h"
#include "form/form_stream_reader.h"
#include "form/form_stream_strings.h"
#include "form/form_text_sink.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace zv::stream {

// Reads a binary form resource into Sink as form text. A sink whose Live()
// says the text now put cannot matter to it is spared the making of values
// that hold no line break: numbers, quoted strings, binary data.
template <class Sink> class ResourceToText {
  public:
    // The sink is kept by reference and must outlive the converter. Nothing rewinds the reader, so
    // one converter makes one text.
    ResourceToText(std::string_view resource, Sink& out) : in_(resource), out_(out) {}

    void Run() {
        SkipResourceHeader(in_);
        // A wrong signature throws before the sink has been given anything; errors found later
        // leave the text put so far in the sink.
        if (std::memcmp(in_.Bytes(4).data(), Signature, 4) != 0)
            throw Error(msg::InvalidStreamFormat);
        ObjectHeader(0);
        while (!stack_.empty())
            Step();
        // Line breaks are put before a line, not after it, so the root's closing "end" still lacks
        // its own.
        out_.Put("\r\n");
    }

  private:
    // What the converter is in the middle of; kept on an explicit stack so that
    // deep nesting cannot exhaust the call stack.
    enum class Frame : unsigned char {
        ObjectProperties, // properties of an object, then its children
        ObjectChildren,
        ItemProperties, // properties of a collection item
        List,
        Collection,
    };

    struct Entry {
        Frame frame;
        int level; // level of the line that opened it
    };

    // The limit itself is still allowed: with levels counted from 0, only MaxNesting + 1 throws.
    // Objects, lists, collections and items all come through here, so they share the one limit.
    void Push(Frame frame, int level) {
        if (level > MaxNesting)
            throw Error(FormatMessage(msg::NestingTooDeep, "", MaxNesting));
        stack_.push_back({frame, level});
    }

    void Step() {
        // A copy, not a reference: the calls below may push, and a growing vector would move the
        // entry while its level is still in use.
        Entry top = stack_.back();
        switch (top.frame) {
        case Frame::ObjectProperties:
            if (in_.Peek() == 0) {
                in_.U8();
                // The frame is changed in place, so the children and the closing "end" keep the
                // object's level. An object thus takes two zero bytes to end, one after its
                // properties and one after its children.
                stack_.back().frame = Frame::ObjectChildren;
            } else {
                Property(top.level + 1);
            }
            break;
        case Frame::ObjectChildren:
            if (in_.Peek() == 0) {
                in_.U8();
                stack_.pop_back();
                out_.NewLine(top.level);
                out_.Put("end");
            } else {
                // ObjectHeader starts no line itself, because the root's header opens the text; a
                // child's line is therefore started here.
                out_.NewLine(top.level + 1);
                ObjectHeader(top.level + 1);
            }
            break;
        case Frame::ItemProperties:
            if (in_.Peek() == 0) {
                in_.U8();
                stack_.pop_back();
                out_.NewLine(top.level);
                out_.Put("end");
            } else {
                Property(top.level + 1);
            }
            break;
        case Frame::List:
            // The end mark is the same byte as a null value, so a list cannot hold a null element.
            // The bracket goes right behind the last element, with no line of its own.
            if (in_.Peek() == vaNull) {
                in_.U8();
                stack_.pop_back();
                out_.Put(')');
            } else {
                out_.NewLine(top.level + 1);
                Value(top.level + 1);
            }
            break;
        case Frame::Collection:
            if (in_.Peek() == vaNull) {
                in_.U8();
                stack_.pop_back();
                out_.Put('>');
            } else {
                // With a collection property at level 1, its items stand at level 2, their
                // properties at level 3 and each item's "end" at level 2 again.
                Item(top.level + 1);
            }
            break;
        }
    }

    void ObjectHeader(int level) {
        std::uint8_t flags = 0;
        // A first byte with its high half all ones is a prefix carrying flags: 0xF2 gives flags 2.
        // Any other byte, such as 0x05, is left unread, as it belongs to the class name.
        if ((in_.Peek() & 0xF0) == 0xF0)
            flags = in_.U8() & 0x0F;
        // The stream has position, class, name, while the text has name, class, position; all
        // three are read before anything is put.
        std::string position;
        if (flags & FlagChildPos)
            position = IntegerText(in_.U8());
        std::string_view className = in_.ShortString();
        std::string_view name = in_.ShortString();
        if (flags & FlagInherited)
            out_.Put("inherited ");
        else if (flags & FlagInline)
            out_.Put("inline ");
        else
            out_.Put("object ");
        // An object without a name is written as its class alone, with no colon.
        if (!name.empty()) {
            out_.Put(name);
            out_.Put(": ");
        }
        out_.Put(className);
        if (flags & FlagChildPos) {
            out_.Put(" [");
            out_.Put(position);
            out_.Put(']');
        }
        Push(Frame::ObjectProperties, level);
    }

    void Property(int level) {
        std::string_view name = in_.ShortString();
        out_.NewLine(level);
        out_.Put(name);
        out_.Put(" = ");
        Value(level);
    }

    void Item(int level) {
        // An item opens with the list mark, or with an integer and then the list mark. The
        // integer's type byte is the one read here, so 3 as a vaInt8 gives "item [3]".
        std::uint8_t type = in_.U8();
        out_.NewLine(level);
        out_.Put("item");
        if (type != vaList) {
            std::string order = IntegerText(type);
            if (in_.U8() != vaList)
                throw Error(msg::InvalidStreamFormat);
            out_.Put(" [");
            out_.Put(order);
            out_.Put(']');
        }
        Push(Frame::ItemProperties, level);
    }

    // The decimal text of an integer value whose type byte has been read.
    std::string IntegerText(std::uint8_t type) {
        switch (type) {
        case vaInt8:
            // The cast to the signed type of the same width restores the sign: byte 0xFF becomes
            // -1, not 255.
            return std::to_string(static_cast<std::int8_t>(in_.U8()));
        case vaInt16:
            return std::to_string(static_cast<std::int16_t>(in_.U16()));
        case vaInt32:
            return std::to_string(static_cast<std::int32_t>(in_.U32()));
        case vaInt64:
            return std::to_string(static_cast<std::int64_t>(in_.U64()));
        default:
            throw Error(msg::InvalidStreamFormat);
        }
    }

    // IntegerText's digits, put with no string made.
    void PutInteger(std::uint8_t type) {
        std::int64_t v = 0;
        switch (type) {
        case vaInt8:
            v = static_cast<std::int8_t>(in_.U8());
            break;
        case vaInt16:
            v = static_cast<std::int16_t>(in_.U16());
            break;
        case vaInt32:
            v = static_cast<std::int32_t>(in_.U32());
            break;
        // Stands for vaInt64 alone, as Value passes only the four integer types.
        default:
            v = static_cast<std::int64_t>(in_.U64());
        }
        // The longest value, -9223372036854775808, takes 20 characters. to_chars adds no
        // terminator, so the length comes from the end pointer.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof(digits), v).ptr;
        out_.Put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }

    // A value on a line of the given level.
    void Value(int level) {
        // Whatever the sink wants, a value's bytes are always read in full before its text is made
        // or skipped; otherwise the next type byte would be read from the middle of this value.
        std::uint8_t type = in_.U8();
        switch (type) {
        // Reached only for a property's value, since Step takes this byte as the end of a list.
        case vaNull:
            out_.Put("Null");
            break;
        case vaList:
            out_.Put('(');
            Push(Frame::List, level);
            break;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            // "-" or a digit first.
            if (out_.Live())
                PutInteger(type);
            else
                SkipInteger(type);
            break;
        case vaExtended: {
            unsigned char bytes[10];
            std::memcpy(bytes, in_.Bytes(10).data(), 10);
            if (out_.Opening())
                out_.Put(ExtendedToText(bytes));
            break;
        }
        case vaSingle: {
            const std::uint32_t bits = in_.U32();
            if (out_.Opening()) {
                out_.Put(SingleToText(bits));
                out_.Put('s');
            }
            break;
        }
        case vaCurrency: {
            const std::uint64_t bits = in_.U64();
            if (out_.Opening()) {
                out_.Put(CurrencyToText(static_cast<std::int64_t>(bits)));
                out_.Put('c');
            }
            break;
        }
        // Both hold the same eight bytes of a double; only the suffix "d" tells a date from a
        // plain number.
        case vaDate:
        case vaDouble: {
            const std::uint64_t bits = in_.U64();
            if (out_.Opening()) {
                out_.Put(DoubleToText(bits));
                if (type == vaDate)
                    out_.Put('d');
            }
            break;
        }
        case vaString:
            PutString(in_.ShortString(), level);
            break;
        case vaLString:
            PutString(in_.Bytes(in_.U32()), level);
            break;
        case vaWString: {
            // The count is in 16-bit units. It is widened before doubling, so that where size_t
            // has 64 bits a count of 0x80000000 does not wrap to 0.
            std::uint32_t count = in_.U32();
            in_.Need(static_cast<std::size_t>(count) * 2);
            const std::string_view bytes = in_.Bytes(static_cast<std::size_t>(count) * 2);
            if (out_.Live())
                PutWide(WideFromBytes(bytes), level);
            else
                out_.Skipped('\'');
            break;
        }
        case vaUTF8String: {
            const std::string_view bytes = in_.Bytes(in_.U32());
            if (out_.Live())
                PutWide(WideFromUtf8(bytes), level);
            else
                out_.Skipped('\'');
            break;
        }
        case vaIdent:
            out_.Put(in_.ShortString());
            break;
        case vaFalse:
            out_.Put("False");
            break;
        case vaTrue:
            out_.Put("True");
            break;
        case vaNil:
            out_.Put("nil");
            break;
        case vaBinary: {
            const std::string_view data = in_.Bytes(in_.U32());
            if (out_.Live())
                Binary(data, level);
            else
                out_.Skipped('{');
            break;
        }
        case vaSet:
            out_.Put('[');
            // An empty name ends the set, so a set without elements becomes "[]" and two names
            // become "[a, b]".
            for (bool first = true;; first = false) {
                std::string_view element = in_.ShortString();
                if (element.empty())
                    break;
                if (!first)
                    out_.Put(", ");
                out_.Put(element);
            }
            out_.Put(']');
            break;
        case vaCollection:
            out_.Put('<');
            Push(Frame::Collection, level);
            break;
        default:
            throw Error(msg::InvalidStreamFormat);
        }
    }

    // Reads an integer as IntegerText does, without its text.
    void SkipInteger(std::uint8_t type) {
        switch (type) {
        case vaInt8:
            in_.U8();
            break;
        case vaInt16:
            in_.U16();
            break;
        case vaInt32:
            in_.U32();
            break;
        case vaInt64:
            in_.U64();
            break;
        default:
            throw Error(msg::InvalidStreamFormat);
        }
        // The sink gets a character the left-out text could have begun with, here a digit.
        out_.Skipped('0');
    }

    // Quoted runs and "#" codes, which hold no line break: a string starts
    // its text with a quote or "#", or with a line break of its own.
    void PutString(std::string_view value, int level) {
        if (!out_.Live()) {
            out_.Skipped('\'');
        } else if constexpr (std::is_same_v<Sink, TextSink>) {
            WriteString(out_, value, level);
        } else {
            // Other sinks get the finished text in a single Put, so line breaks made by
            // WriteString reach them inside that text and not through NewLine.
            TextSink text(value.size() + 16);
            WriteString(text, value, level);
            out_.Put(text.Take());
        }
    }

    // Does not ask Live() itself: Value does so first, which spares the conversion to UTF-16 as
    // well.
    void PutWide(const std::vector<char16_t>& value, int level) {
        if constexpr (std::is_same_v<Sink, TextSink>) {
            WriteWideString(out_, value, level);
        } else {
            TextSink text(value.size() + 16);
            WriteWideString(text, value, level);
            out_.Put(text.Take());
        }
    }

    void Binary(std::string_view data, int level) {
        static constexpr char Hex[] = "0123456789ABCDEF";
        constexpr std::size_t BytesPerLine = 32;
        out_.Put('{');
        char line[BytesPerLine * 2];
        for (std::size_t pos = 0; pos < data.size(); pos += BytesPerLine) {
            std::size_t n = std::min(BytesPerLine, data.size() - pos);
            // Tests the whole size, not this piece's: 31 bytes stay on the line of the brace,
            // while 40 bytes give a line of 64 digits and one of 16. Empty data gives "{}".
            if (data.size() >= BytesPerLine)
                out_.NewLine(level + 1);
            for (std::size_t i = 0; i < n; ++i) {
                auto b = static_cast<unsigned char>(data[pos + i]);
                line[2 * i] = Hex[b >> 4];
                line[2 * i + 1] = Hex[b & 15];
            }
            out_.Put(std::string_view(line, n * 2));
        }
        out_.Put('}');
    }

    ByteReader in_;
    Sink& out_;
    // Outermost first; the back entry is the one Step works on.
    std::vector<Entry> stack_;
};

} // namespace zv::stream
