#include "base/control_escape.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace zv {

namespace {

// What a terminal would get of the text, written in pieces of the given size.
std::string Terminal(const std::string& text, std::size_t piece) {
    std::ostringstream sink;
    ControlEscapingBuffer buffer(sink.rdbuf());
    std::ostream out(&buffer);
    for (std::size_t i = 0; i < text.size(); i += piece)
        out << text.substr(i, piece) << std::flush;
    return sink.str();
}

} // namespace

TEST(ControlEscape, TerminalsGetNoControlButLineBreaksAndTabs) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain\r\n\ttext", "plain\r\n\ttext"},
        {"title\x1b]0;x\x07", "title\\x1b]0;x\\x07"},
        {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
        // C1 written as UTF-8, and as a byte of a legacy code page.
        {"csi\xc2\x9b"
         "2J raw\x9b",
         "csi\\xc2\\x9b2J raw\\x9b"},
        // Characters whose UTF-8 holds such bytes stay whole.
        {"\xe2\x82\xac \xc3\xa9 \xc2\xa0 \xf0\x9f\x98\x80",
         "\xe2\x82\xac \xc3\xa9 \xc2\xa0 \xf0\x9f\x98\x80"},
        // Windows-1252 text that is not UTF-8 keeps its letters.
        {"caf\xe9 \xc2"
         "x",
         "caf\xe9 \xc2x"},
    };
    for (const auto& c : cases)
        for (std::size_t piece : {c.in.size() + 1, std::size_t{1}, std::size_t{2}})
            EXPECT_EQ(Terminal(c.in, piece), c.out) << c.in << ", pieces of " << piece;
}

TEST(ControlEscape, TheProgramsOwnSequencesPassAsTheyAre) {
    std::ostringstream sink;
    ControlEscapingBuffer buffer(sink.rdbuf());
    std::ostream out(&buffer);
    out << "[1/2] a\x1b";
    WriteControlSequence(out, "\x1b[K");
    out << std::flush;
    EXPECT_EQ(sink.str(), "[1/2] a\\x1b\x1b[K");
    std::ostringstream plain;
    WriteControlSequence(plain, "\x1b[K");
    EXPECT_EQ(plain.str(), "\x1b[K");
}

TEST(ControlEscape, MessageBoxesKeepLineBreaksAndWindows1252) {
    EXPECT_EQ(EscapeControls("a\x1b[2J\nb\tc\x7f"), "a\\x1b[2J\nb\tc\\x7f");
    EXPECT_EQ(EscapeControls("\x80uro \xc2\x9b \xc3\xa9"), "\x80uro \\xc2\\x9b \xc3\xa9");
}

} // namespace zv
