#include <gtest/gtest.h>

#include <string>

#include "base/file_io.h"
#include "form/form_stream.h"
#include "form/stream_bytes.h"

namespace zv {
namespace {

std::string Fixture(const std::string& name) {
    return ReadFileBytes(std::string(ZV_FIXTURES) + "/stream/" + name);
}

// Lines joined with CR LF, each line ended.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// Every value type and object kind our writer produces: exact in both directions.
TEST(FormStream, GoldenFixturesConvertBothWays) {
    for (std::string name : {"values", "inherited"}) {
        SCOPED_TRACE(name);
        std::string binary = Fixture(name + ".bin");
        std::string text = Fixture(name + ".txt");
        EXPECT_EQ(ObjectResourceToText(binary), text);
        EXPECT_EQ(ObjectTextToResource(text), binary);
    }
}

// Encodings the text writer never chooses (an int32 holding 7, long and wide
// strings of 8-bit characters, UTF-8, doubles, an order value of 8 bytes)
// still read; their text converts to the canonical encoding and back to the
// same text.
TEST(FormStream, OtherEncodingsReadAndTextIsStable) {
    std::string text = Fixture("read_only.txt");
    EXPECT_EQ(ObjectResourceToText(Fixture("read_only.bin")), text);
    EXPECT_EQ(ObjectResourceToText(ObjectTextToResource(text)), text);
}

// Builds the resource with the string type that fits the length: type 6 has a one-byte length and
// ends at 255, type 12 has a 32-bit one. The two closing zeros end the property list and then the
// child list; without them the reader would run off the end.
std::string StringPropertyText(const std::string& value) {
    test::StreamBytes s;
    s.Root("TForm1", "Form1").Short("Caption");
    if (value.size() <= 255)
        s.Byte(6).Short(value);
    else
        s.Byte(12).U32(static_cast<std::uint32_t>(value.size())).Bytes(value);
    s.Byte(0).Byte(0);
    return ObjectResourceToText(test::Resource("TForm1", s.Str()));
}

TEST(FormStream, StringsSplitAfterEvery64Characters) {
    std::string a64(64, 'a');
    EXPECT_EQ(StringPropertyText(a64),
              Lines({"object Form1: TForm1", "  Caption = '" + a64 + "'", "end"}));
    // One character over the limit moves the whole value to lines of its own, and the space after
    // the equals sign stays in front of the line break.
    EXPECT_EQ(
        StringPropertyText(a64 + "b"),
        Lines({"object Form1: TForm1", "  Caption = ", "    '" + a64 + "' +", "    'b'", "end"}));
    // 128 characters make exactly two pieces; codes count as one character.
    std::string codes = std::string(63, 'c') + "\r";
    EXPECT_EQ(StringPropertyText(codes + a64),
              Lines({"object Form1: TForm1", "  Caption = ",
                     "    '" + std::string(63, 'c') + "'#13 +", "    '" + a64 + "'", "end"}));
    // Long strings (more than 255) are written the same way.
    std::string text = StringPropertyText(std::string(300, 'x'));
    EXPECT_NE(text.find("    '" + std::string(64, 'x') + "' +\r\n"), std::string::npos);
    // 300 characters are four pieces of 64 and one of 44; the last piece has no plus sign after
    // it.
    EXPECT_NE(text.find("    '" + std::string(44, 'x') + "'\r\nend"), std::string::npos);
}

TEST(FormStream, LongStringInAListStartsOnADeeperLine) {
    std::string a65(65, 'a');
    test::StreamBytes s;
    s.Root("TForm1", "Form1").Short("Lines").Byte(1).Byte(6).Short("x").Byte(6).Short(a65);
    // Three zeros here, as the list needs its own end before those of the properties and the
    // children.
    s.Byte(0).Byte(0).Byte(0);
    EXPECT_EQ(ObjectResourceToText(test::Resource("TForm1", s.Str())),
              Lines({"object Form1: TForm1", "  Lines = (", "    'x'", "    ",
                     "      '" + a65.substr(0, 64) + "' +", "      'a')", "end"}));
}

std::string BinaryPropertyText(std::size_t size) {
    std::string data;
    for (std::size_t i = 0; i < size; ++i)
        data += static_cast<char>(i);
    test::StreamBytes s;
    s.Root("TForm1", "Form1").Short("Data").Byte(10).U32(static_cast<std::uint32_t>(size));
    s.Bytes(data).Byte(0).Byte(0);
    return ObjectResourceToText(test::Resource("TForm1", s.Str()));
}

// Hex text for the bytes from up to but not including to. Only the low 8 bits of each index count,
// matching the byte pattern that BinaryPropertyText stores.
std::string HexRun(std::size_t from, std::size_t to) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        out += digits[(i >> 4) & 15];
        out += digits[i & 15];
    }
    return out;
}

// Unlike strings, where a full 64 characters still fit beside the name, a full line of 32 bytes
// already moves below it. 65 bytes give lines of 32, 32 and 1, with the brace closing on the last.
TEST(FormStream, BinaryDataInLinesOf32Bytes) {
    EXPECT_EQ(BinaryPropertyText(31),
              Lines({"object Form1: TForm1", "  Data = {" + HexRun(0, 31) + "}", "end"}));
    EXPECT_EQ(BinaryPropertyText(32),
              Lines({"object Form1: TForm1", "  Data = {", "    " + HexRun(0, 32) + "}", "end"}));
    EXPECT_EQ(BinaryPropertyText(65),
              Lines({"object Form1: TForm1", "  Data = {", "    " + HexRun(0, 32),
                     "    " + HexRun(32, 64), "    " + HexRun(64, 65) + "}", "end"}));
}

TEST(FormStream, BinaryBoundariesRoundTrip) {
    for (std::size_t size : {0, 1, 31, 32, 33, 64, 1000}) {
        std::string text = BinaryPropertyText(size);
        EXPECT_EQ(ObjectResourceToText(ObjectTextToResource(text)), text) << size;
    }
    // 255 and 256 lie on both sides of the change from a one-byte to a 32-bit length; 64 and 65 on
    // both sides of the line split.
    for (std::size_t size : {1, 63, 64, 65, 128, 255, 256, 1000}) {
        std::string text = StringPropertyText(std::string(size, 'q'));
        EXPECT_EQ(ObjectResourceToText(ObjectTextToResource(text)), text) << size;
    }
}

// Text as people and other tools write it: free layout, LF or CR line ends,
// keywords in any case, doubled quotes, joined strings, hexadecimal numbers,
// and anything after the root's "end".
TEST(FormStream, ReadsTolerantText) {
    // The caption joins it's, character 65 (A), b and character $43 (C) into it'sAbC, and the
    // quote is written back as #39. In the list 'a''' and 'b' stay two items, because only a plus
    // sign or direct contact joins pieces. Hexadecimal numbers come back as decimal, so $10
    // becomes 16. The open quote after the last End would be an error if the reader went on past
    // the root object.
    std::string loose = "OBJECT Form1 :TForm1\n"
                        "Caption='it''s' + #65\r"
                        "  + 'b'#$43   Tag=$10 Left = -$1\n"
                        "Lines.Strings=('a''' 'b')\n"
                        "  Items = < Item [ 2 ]  Width = 1 END ITEM end >\n"
                        "  Data = { 0A0b\n  FF }\n"
                        "Inline Frame1: TFrame1 [1] End\n"
                        "End\ngarbage 'unterminated\n";
    std::string canonical =
        Lines({"object Form1: TForm1", "  Caption = 'it'#39'sAbC'", "  Tag = 16", "  Left = -1",
               "  Lines.Strings = (", "    'a'#39", "    'b')", "  Items = <", "    item [2]",
               "      Width = 1", "    end", "    item", "    end>", "  Data = {0A0BFF}",
               "  inline Frame1: TFrame1 [1]", "  end", "end"});
    EXPECT_EQ(ObjectResourceToText(ObjectTextToResource(loose)), canonical);
    EXPECT_EQ(ObjectTextToResource("\xEF\xBB\xBFobject A: TA\nend\n"),
              ObjectTextToResource("object A: TA\nend\n"));
}

TEST(FormStream, WritesSmallestIntegerTypes) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"127", std::string("\x02\x7F", 2)},
        {"-128", std::string("\x02\x80", 2)},
        {"128", std::string("\x03\x80\x00", 3)},
        {"-32769", std::string("\x04\xFF\x7F\xFF\xFF", 5)},
        {"2147483648", std::string("\x13\x00\x00\x00\x80\x00\x00\x00\x00", 9)},
        {"-9223372036854775808", std::string("\x13\x00\x00\x00\x00\x00\x00\x00\x80", 9)},
        {"9223372036854775807", std::string("\x13\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 9)},
        {"999999999999999999", std::string("\x13\xFF\xFF\x63\xA7\xB3\xB6\xE0\x0D", 9)},
        {"-0000000000000000000000128", std::string("\x02\x80", 2)},
        {"$FFFFFFFF", std::string("\x13\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 9)},
        {"true", std::string("\x09", 1)},
        {"FALSE", std::string("\x08", 1)},
        {"Nil", std::string("\x0D", 1)},
        {"Null", std::string("\x00", 1)},
    };
    for (const auto& c : cases) {
        std::string binary =
            ObjectTextToResource(std::string("object A: TA\n  P = ") + c.text + "\nend\n");
        std::string expected = test::Resource(
            "TA",
            test::StreamBytes().Root("TA", "A").Short("P").Bytes(c.bytes).Byte(0).Byte(0).Str());
        EXPECT_EQ(binary, expected) << c.text;
    }
}

TEST(FormStream, StringEncodingFollowsItsCharacters) {
    auto valueBytes = [](const std::string& value) {
        std::string binary = ObjectTextToResource("object A: TA\n  P = " + value + "\nend\n");
        std::size_t at = binary.find("\x01P") + 2;
        return binary.substr(at, binary.size() - at - 2);
    };
    EXPECT_EQ(valueBytes("'\xE9'"), std::string("\x06\x01\xE9", 3));
    EXPECT_EQ(valueBytes("#255"), std::string("\x06\x01\xFF", 3));
    EXPECT_EQ(valueBytes("'\xE9'#256"), std::string("\x12\x02\x00\x00\x00\xE9\x00\x00\x01", 9));
    std::string longText = "'" + std::string(200, 'a') + "' + '" + std::string(56, 'b') + "'";
    EXPECT_EQ(valueBytes(longText).substr(0, 5), std::string("\x0C\x00\x01\x00\x00", 5));
    // Joined pieces end where a list's next string begins; each keeps its own width.
    EXPECT_EQ(valueBytes("('a' + 'b' 'c' + #300 'd')"), std::string("\x01\x06\x02"
                                                                    "ab"
                                                                    "\x12\x02\x00\x00\x00"
                                                                    "c\x00\x2C\x01"
                                                                    "\x06\x01"
                                                                    "d"
                                                                    "\x00",
                                                                    18));
}

TEST(FormStream, ResourceHeaderNamesTheRootClassInCapitals) {
    std::string binary = ObjectTextToResource("object f: TForm_a1\nend\n");
    std::string stream = test::StreamBytes().Root("TForm_a1", "f").Byte(0).Byte(0).Str();
    // The header is FF 0A 00, the class name in capitals with a closing zero, two flag bytes and a
    // 32-bit stream size. Writing the size as one byte and three zeros works because this stream
    // has only 17 bytes.
    EXPECT_EQ(binary, std::string("\xFF\x0A\x00TFORM_A1\x00\x30\x10", 14) +
                          std::string(1, static_cast<char>(stream.size())) + std::string(3, '\0') +
                          stream);
}

} // namespace
} // namespace zv

namespace zv {
namespace {

// A length byte from 0xF0 up would read as object flags.
TEST(FormStream, LongClassNamesKeepAFlagsByte) {
    std::string name(240, 'T');
    std::string text = "object A: " + name + "\r\nend\r\n";
    std::string binary = ObjectTextToResource(text);
    // The first F0 is a flags byte with no flag set, the second the name length 240.
    EXPECT_NE(binary.find(std::string("TPF0\xF0\xF0", 6) + name), std::string::npos);
    EXPECT_EQ(ObjectResourceToText(binary), text);
}

} // namespace
} // namespace zv
