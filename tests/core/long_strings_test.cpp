// Strings of any length, on one line or over lines as long strings are
// written, text or binary, through the whole run: the converted form reads
// and holds every character.
#include "core/run.h"
#include "form/form_file_text.h"
#include "form/form_stream.h"
#include "form/form_text_lexer.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

// The value of the first property of that name in a form file, its quoted
// runs joined; "(none)" when there is no such property.
std::string StringProperty(const std::string& file, std::string_view name) {
    const std::string text = FormFileText(file);
    stream::FormTextLexer lex(text);
    // The first match in file order wins, and names are compared letter for letter, so
    // "expression" and "Expression" are two different properties here.
    for (lex.Next(); lex.Current() != stream::Token::End; lex.Next()) {
        if (lex.Current() != stream::Token::Symbol || lex.Text() != name)
            continue;
        // Next has already moved on to the token behind the name; when that is not "=", as after
        // an object that happens to bear the name, the search goes on from there.
        if (lex.Next(); !lex.IsChar('='))
            continue;
        std::string value;
        // A turn reads one quoted run and then looks at the token behind it: for 'ab' + 'cd' the
        // "+" asks for another turn, and whatever follows 'cd' ends the value.
        for (bool more = true; more;) {
            lex.Next();
            // The cast keeps the low 8 bits, which is enough for the values 32 to 255 that Title
            // makes.
            for (char16_t c : lex.StringValue())
                value += static_cast<char>(c);
            more = lex.Next() == stream::Token::Char && lex.IsChar('+');
        }
        return value;
    }
    return "(none)";
}

// Every 8-bit character but the line ends and 0, and quotes, as far as n.
std::string Title(std::size_t n) {
    std::string s;
    // i counts the characters taken from the cycle and s.size() those written, which the extra
    // quotes push ahead: a quote is added at i = 0, 37, 74 and so on, and i = 7 is a quote by
    // itself (32 + 7 = 39). The last value, 255, comes at i = 223 as character 231, so shorter
    // titles do not cover the whole range.
    for (std::size_t i = 0; s.size() < n; ++i) {
        const char c = static_cast<char>(32 + i % 224);
        s += c;
        // The size is tested again so that an added quote cannot take the title past n: Title(1)
        // is a single space.
        if (i % 37 == 0 && s.size() < n)
            s += '\'';
    }
    return s;
}

// Form text of a string as it may be written: on one line, or in pieces
// joined with "+" at the line ends.
std::string Quoted(const std::string& s, std::size_t piece, const std::string& indent) {
    std::string out;
    // The test for at == 0 lets the empty string through once, as ''. Pieces count characters
    // before quotes are doubled, so a doubled quote is never split: 65 characters in pieces of 64
    // give a run of 64 and one of 1, while 64 characters give a single run.
    for (std::size_t at = 0; at < s.size() || at == 0; at += piece) {
        if (at > 0)
            out += " +\r\n" + indent;
        out += '\'';
        for (char c : s.substr(at, piece))
            out += c == '\'' ? std::string("''") : std::string(1, c);
        out += '\'';
        if (s.empty())
            break;
    }
    return out;
}

std::string Form(const std::string& title, std::size_t piece, bool platformLayout,
                 const std::string& field) {
    // With platformLayout the title starts on a line of its own below "ReportTitle =", even when
    // it fits in one piece; the other strings start behind their "=" either way.
    const std::string value = platformLayout ? "\r\n      " + Quoted(title, piece, "      ")
                                             : Quoted(title, piece, "    ");
    return "object Rep1: TRep1\r\n"
           "  object DS: TDataSource\r\n"
           "    DataSet = Orders\r\n"
           "  end\r\n"
           "  object R: TZorvane\r\n"
           "    ReportTitle = " +
           value +
           "\r\n"
           "    DataSource = DS\r\n"
           "    object B: TZVBand\r\n"
           "      BandType = rbDetail\r\n"
           "      object C: TZVDBCalc\r\n"
           "        DataSource = DS\r\n"
           "        DataField = " +
           Quoted(field, piece, "          ") +
           "\r\n"
           "      end\r\n"
           "      object L: TZVLabel\r\n"
           "        Caption = " +
           Quoted(title, piece, "          ") +
           "\r\n"
           "        Visible = True\r\n"
           "      end\r\n"
           "    end\r\n"
           "    object G: TZVGroup\r\n"
           "      Level = 1\r\n"
           "      DataSource = DS\r\n"
           "      DataField = " +
           Quoted(field, piece, "        ") +
           "\r\n"
           "    end\r\n"
           "  end\r\n"
           "end\r\n";
}

TEST(LongStrings, ConvertWholeTextOrBinaryOneLineOrOver) {
    test::TempDir dir;
    dir.Write("Rep1.pas", "unit Rep1;\r\n\r\ninterface\r\n\r\nuses\r\n  Zorvan;\r\n\r\n"
                          "implementation\r\n\r\nend.\r\n");
    const struct {
        std::size_t length, piece;
        bool platformLayout;
    } cases[] = {
        {40, 1000, false}, {96, 1000, false}, {97, 1000, false}, {300, 1000, false},
        {70, 35, false},   {300, 64, false},  {65, 64, true},    {64, 64, true},
        {1000, 64, true},  {70000, 64, true}, {0, 64, false},
    };
    for (const auto& c : cases) {
        const std::string title = Title(c.length);
        const std::string field = "F" + Title(c.length / 2);
        const std::string text = Form(title, c.piece, c.platformLayout, field);
        for (bool binarySource : {false, true}) {
            dir.Write("Rep1.dfm", binarySource ? ObjectTextToResource(text) : text);
            for (bool asText : {true, false}) {
                SCOPED_TRACE(std::to_string(c.length) + " in pieces of " + std::to_string(c.piece) +
                             (binarySource ? ", binary" : ", text") + " to " +
                             (asText ? "text" : "binary"));
                test::RecordingWindow win;
                win.Source = dir.File("Rep1");
                win.Dest = dir.File("New1");
                win.AsText = asText;
                ConversionContext ctx;
                ASSERT_NO_THROW(btnConvertClick(ctx, win));
                const std::string written = dir.Read("New1.dfm");
                // Brought to text whichever way it was written, the result must also compile back
                // to a binary form.
                ASSERT_NO_THROW(ObjectTextToResource(FormFileText(written)));
                EXPECT_EQ(StringProperty(written, "ReportTitle"), title);
                EXPECT_EQ(StringProperty(written, "expression"), "Orders." + field);
                EXPECT_EQ(StringProperty(written, "Caption"), title);
                EXPECT_EQ(StringProperty(written, "Expression"), "Orders." + field);
                EXPECT_TRUE(ctx.Review.Findings().empty() ||
                            ctx.Review.Findings().front().Message.find("ReportTitle") ==
                                std::string::npos);
            }
        }
    }
}

} // namespace
} // namespace zv
