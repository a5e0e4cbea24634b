/*
 * Shows control characters as visible text, either in one pass over a whole string or byte by byte
 * as output is streamed. In the stream buffer, overflow and xsputn hand their bytes to Put, which
 * holds back a multi-byte UTF-8 sequence until its last byte arrives, since one write may end in
 * the middle of it. Settled bytes gather in out_ through Out, and Drain passes them on at a line
 * break, on a sync, when room runs short and at destruction.
 */
#include "base/control_escape.h"

#include <algorithm>

namespace zv {

namespace {

constexpr char Hex[] = "0123456789abcdef";

bool KeptControl(unsigned char c) {
    return c == '\n' || c == '\r' || c == '\t';
}

bool IsControl(unsigned char c) {
    return (c < 0x20 && !KeptControl(c)) || c == 0x7F;
}

// The high four bits give the first digit and the low four the second: 0x1B becomes "\x1b".
void AppendEscape(std::string& out, unsigned char c) {
    out += "\\x";
    out += Hex[c >> 4];
    out += Hex[c & 15];
}

} // namespace

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // At the end of the text next is 0, which fails the range test below, so a final lone 0xC2
        // is kept as it is.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (IsControl(c)) {
            AppendEscape(out, c);
        } else if (c == 0xC2 && next >= 0x80 && next < 0xA0) {
            AppendEscape(out, c);
            AppendEscape(out, next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void ControlEscapingBuffer::Out(const char* bytes, std::size_t n) {
    if (used_ + n > sizeof out_)
        Drain();
    // Such a piece could never fit; the buffer was drained just above, so passing it on directly
    // keeps the order.
    if (n > sizeof out_) {
        to_->sputn(bytes, static_cast<std::streamsize>(n));
        return;
    }
    std::copy(bytes, bytes + n, out_ + used_);
    used_ += n;
}

void ControlEscapingBuffer::Drain() {
    if (used_ > 0)
        to_->sputn(out_, static_cast<std::streamsize>(used_));
    used_ = 0;
}

void ControlEscapingBuffer::WriteRaw(std::string_view bytes) {
    // Held bytes were written earlier, so they must go out before the raw ones.
    FlushPending();
    Out(bytes.data(), bytes.size());
}

ControlEscapingBuffer::int_type ControlEscapingBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    Put(static_cast<unsigned char>(traits_type::to_char_type(c)));
    return c;
}

std::streamsize ControlEscapingBuffer::xsputn(const char* s, std::streamsize n) {
    for (std::streamsize i = 0; i < n; ++i)
        Put(static_cast<unsigned char>(s[i]));
    return n;
}

int ControlEscapingBuffer::sync() {
    Drain();
    return to_->pubsync();
}

void ControlEscapingBuffer::Escape(unsigned char c) {
    const char text[4] = {'\\', 'x', Hex[c >> 4], Hex[c & 15]};
    Out(text, 4);
}

// What is held of a sequence that did not end goes on as it is: such bytes
// are no controls.
void ControlEscapingBuffer::FlushPending() {
    Out(reinterpret_cast<const char*>(pending_), static_cast<std::size_t>(have_));
    have_ = length_ = 0;
}

void ControlEscapingBuffer::Put(unsigned char c) {
    if (length_ > 0) {
        if ((c & 0xC0) == 0x80) {
            pending_[have_++] = c;
            if (have_ < length_)
                return;
            // The C1 controls U+0080 to U+009F are 0xC2 followed by 0x80 to 0x9F: C2 9B comes out
            // as "\xc2\x9b", while C2 A9 passes unchanged.
            if (pending_[0] == 0xC2 && pending_[1] < 0xA0) {
                Escape(pending_[0]);
                Escape(pending_[1]);
                have_ = length_ = 0;
            } else {
                FlushPending();
            }
            return;
        }
        // The sequence broke off: its bytes go out first, then c is judged afresh as a possible
        // control or lead byte.
        FlushPending();
    }
    if (IsControl(c) || (c >= 0x80 && c < 0xA0)) {
        Escape(c);
    } else if (c >= 0xC2 && c <= 0xF4) {
        pending_[0] = c;
        have_ = 1;
        length_ = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    } else {
        const char byte = static_cast<char>(c);
        Out(&byte, 1);
        // Whole lines go on at once, so that they keep their order with
        // those of the other stream.
        if (c == '\n')
            Drain();
    }
}

void WriteControlSequence(std::ostream& out, std::string_view sequence) {
    if (auto* escaping = dynamic_cast<ControlEscapingBuffer*>(out.rdbuf()))
        escaping->WriteRaw(sequence);
    else
        out << sequence;
}

} // namespace zv
