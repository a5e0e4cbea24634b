#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace zv {

// Text from files and forms may hold control characters that a terminal
// obeys (ESC sequences set the window title, clear the screen, write the
// clipboard). They are shown as \xHH instead: the C0 controls but for line
// break, carriage return and tab, DEL, and the C1 controls written as UTF-8.

// For a message box: line breaks and tabs stay; bytes 0x80 to 0x9F that are
// not UTF-8 stay too, being Windows-1252 characters there.
std::string EscapeControls(std::string_view text);

// A stream buffer that passes everything on to another with the controls
// escaped, for the standard streams of the command line; bytes 0x80 to 0x9F
// that are not UTF-8 are C1 controls to a terminal and escaped too.
class ControlEscapingBuffer : public std::streambuf {
  public:
    explicit ControlEscapingBuffer(std::streambuf* to) : to_(to) {}
    ~ControlEscapingBuffer() override {
        FlushPending();
        Drain();
    }
    ControlEscapingBuffer(const ControlEscapingBuffer&) = delete;
    ControlEscapingBuffer& operator=(const ControlEscapingBuffer&) = delete;
    // The program's own control sequences (erasing the progress line).
    void WriteRaw(std::string_view bytes);
    // Passes on the start of a character still held back; a flush does
    // not, since the rest of it may follow.
    void FlushPending();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    void Put(unsigned char c);
    void Escape(unsigned char c);
    // Bytes go on in pieces, not one call each.
    void Out(const char* bytes, std::size_t n);
    void Drain();
    std::streambuf* to_;
    char out_[4096];
    std::size_t used_ = 0;
    unsigned char pending_[4] = {};
    int have_ = 0;
    int length_ = 0; // of the UTF-8 sequence under way, 0 when none
};

// Writes a control sequence of the program's own to out as it is, also
// through a ControlEscapingBuffer.
void WriteControlSequence(std::ostream& out, std::string_view sequence);

} // namespace zv
