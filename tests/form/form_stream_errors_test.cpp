#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "base/file_io.h"
#include "form/form_stream.h"
#include "form/stream_bytes.h"

namespace zv {
namespace {

// Catches Error only: another exception type passes through and fails the calling test, which is
// wanted, since callers of the converters are promised an Error with a message.
std::string ToTextError(const std::string& resource) {
    try {
        ObjectResourceToText(resource);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

std::string ToResourceError(const std::string& text) {
    try {
        ObjectTextToResource(text);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(FormStreamErrors, TextErrorsNameTheProblemAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "object expected on line 1"},
        {"\n\nbegin A: TA\nend", "object expected on line 3"},
        {"object 1: TA\nend", "Identifier expected on line 1"},
        {"object A: TA\n  Caption 'x'\nend", "''='' expected on line 2"},
        {"object A: TA\n  Caption = 'x' + 5\nend", "String expected on line 2"},
        {"object A: TA [x]\nend", "Number expected on line 1"},
        {"object A: TA [1\nend", "'']'' expected on line 2"},
        {"object A: TA\n  Items = <\n  object B: TB end>\nend", "item expected on line 3"},
        {"object A: TA\n  Caption = 'abc\n  def'\nend", "Invalid string constant on line 2"},
        {"object A: TA\n  Caption = #\nend", "Invalid string constant on line 2"},
        {"object A: TA\n  Caption = #70000\nend", "Invalid string constant on line 2"},
        {"object A: TA\n  Data = {0A\n 0}\nend", "Invalid binary value on line 3"},
        {"object A: TA\n  Data = {0G}\nend", "Invalid binary value on line 2"},
        {"object A: TA\n  Data = {0A0B", "Invalid binary value on line 2"},
        {"object A: TA\n  Left = )\nend", "Invalid property value on line 2"},
        {"object A: TA\n  Left = 99999999999999999999\nend", "Invalid property value on line 2"},
        {"object A: TA\n  Left = 9223372036854775808\nend", "Invalid property value on line 2"},
        {"object A: TA\n  Left = -9223372036854775809\nend", "Invalid property value on line 2"},
        {"object A: TA\n  Lines = (\n    Null)\nend", "Invalid property value on line 3"},
        {"object A: TA\n  Style = [a,\n 1]\nend", "Identifier expected on line 3"},
        {"object A: TA\n  Style = [a b]\nend", "'','' expected on line 2"},
        {"object A: TA\n  Left = 1\n", "Identifier expected on line 3"},
        {"object A: TA\n  object B: TB\n  end\n  Left = 1\nend", "object expected on line 4"},
        {"object A: TA\n  Left =", "Invalid property value on line 2"},
        {"object A: TA\r\n\r\n  Left = 1\r  Top = ;\nend", "Invalid property value on line 4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToResourceError(c.text), c.message) << c.text;
}

TEST(FormStreamErrors, BinaryErrors) {
    std::string stream = test::StreamBytes().Root("TA", "A").Byte(0).Byte(0).Str();
    EXPECT_EQ(ToTextError(stream), "Invalid stream format"); // no resource header
    EXPECT_EQ(ToTextError(""), "Stream read error");
    EXPECT_EQ(ToTextError("\xFF"), "Stream read error");
    // A resource header starts with FF 0A 00; here the second byte differs, so the valid stream
    // behind it is not reached.
    EXPECT_EQ(ToTextError(std::string("\xFF\x0B\x00", 3) + stream), "Invalid stream format");
    EXPECT_EQ(ToTextError("object A: TA\r\nend\r\n"), "Invalid stream format");
    std::string badSignature = test::Resource("TA", stream);
    badSignature[badSignature.find("TPF0") + 3] = '1';
    EXPECT_EQ(ToTextError(badSignature), "Invalid stream format");
    // An unknown value type.
    EXPECT_EQ(ToTextError(test::Resource(
                  "TA", test::StreamBytes().Root("TA", "A").Short("P").Byte(22).Byte(0).Str())),
              "Invalid stream format");
    // A child position that is not an integer.
    EXPECT_EQ(ToTextError(
                  test::Resource("TA", test::StreamBytes().Bytes("TPF0").Byte(0xF2).Byte(6).Str())),
              "Invalid stream format");
}

// Lengths larger than what follows fail before anything that size is made.
TEST(FormStreamErrors, HugeLengthsFailWithoutAllocating) {
    for (std::uint8_t type : {10, 12, 18, 20}) {
        std::string stream =
            test::StreamBytes().Root("TA", "A").Short("P").Byte(type).U32(0xFFFFFFFFu).Str();
        // The length claims 4294967295 units while nothing follows it. The cast to int prints the
        // type as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(ToTextError(test::Resource("TA", stream)), "Stream read error") << int(type);
    }
}

// Every prefix of a valid resource fails cleanly, never crashes.
TEST(FormStreamErrors, EveryTruncationFails) {
    std::string full = ReadFileBytes(std::string(ZV_FIXTURES) + "/stream/values.bin");
    for (std::size_t n = 0; n < full.size(); ++n)
        EXPECT_EQ(ToTextError(full.substr(0, n)), "Stream read error") << n;
    std::string text = ReadFileBytes(std::string(ZV_FIXTURES) + "/stream/values.txt");
    // The loop stops before the final "end", because with that word complete the form is whole and
    // converts even without its line end. The message depends on where the cut falls, so only the
    // presence of an error is checked.
    std::size_t lastEnd = text.rfind("end");
    for (std::size_t n = 0; n < lastEnd; ++n)
        EXPECT_NE(ToResourceError(text.substr(0, n)), "(no error)") << n;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(FormStreamErrors, DeepNestingIsStoppedWithAMessage) {
    const std::string tooDeep = "Form nested deeper than 1000 levels";
    // Binary: lists and objects far deeper than the limit.
    std::string lists =
        test::StreamBytes().Root("TA", "A").Short("P").Str() + std::string(100000, '\x01');
    EXPECT_EQ(ToTextError(test::Resource("TA", lists)), tooDeep);
    // Each 5-byte unit is a class name with its length, an empty object name and the 0 that ends
    // the properties, so the next unit is read as a child. The explicit length keeps the zero
    // bytes in the string.
    std::string objects = "TPF0" + Repeat(std::string("\x02TA\x00\x00", 5), 100000);
    EXPECT_EQ(ToTextError(test::Resource("TA", objects)), tooDeep);
    // Text: the same, with the line.
    EXPECT_EQ(ToResourceError("object A: TA\n  P = " + std::string(100000, '(')),
              tooDeep + " on line 2");
    EXPECT_EQ(ToResourceError(Repeat("object A: TA\n", 100000)), tooDeep + " on line 1002");
    EXPECT_EQ(ToResourceError("object A: TA\n P = " + Repeat("<item P = ", 100000)),
              tooDeep + " on line 2");
}

TEST(FormStreamErrors, NestingBelowTheLimitConverts) {
    std::string text = Repeat("object A: TA\n", 1000) + Repeat("end\n", 1000);
    std::string back = ObjectResourceToText(ObjectTextToResource(text));
    // The innermost of 1000 objects has 999 around it, each adding two spaces of indent, so its
    // line starts with 1998 spaces.
    EXPECT_NE(back.find(std::string(2 * 999, ' ') + "object A: TA\r\n"), std::string::npos);
    std::string lists =
        "object A: TA\n  P = " + std::string(999, '(') + std::string(999, ')') + "\nend\n";
    // 999 lists inside the root object make 1000 levels in all, so lists and objects are counted
    // together here.
    EXPECT_NO_THROW(ObjectResourceToText(ObjectTextToResource(lists)));
}

} // namespace
} // namespace zv
