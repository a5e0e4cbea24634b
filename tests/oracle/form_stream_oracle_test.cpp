// Our form stream against Free Pascal's routines, on the part of the format
// where both follow the platform: integers, strings of characters below 128,
// identifiers, True/False/nil, sets, lists, collections without order values,
// binary data, named objects with positions and unnamed ones without,
// extended floats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <unistd.h>

#include "base/errors.h"
#include "form/form_stream.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and a way to run the Free Pascal program on a text or a
// binary form. Check builds on Theirs, which passes input and output through files in that folder.
class Oracle : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skip leaves SetUp before dir_ is set, so an empty dir_ later means that there is
        // nothing to remove.
        if (std::string(ZV_ORACLE).empty() || !fs::exists(ZV_ORACLE))
            GTEST_SKIP() << "fpc is not installed; no oracle";
        // The process id and the test's name keep runs that happen at the same time from writing
        // to each other's files.
        dir_ = fs::temp_directory_path() /
               ("zv_oracle_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    // Runs after a skipped SetUp too, hence the check for an empty path.
    void TearDown() override {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }

    // Runs the oracle; "to-text" or "to-binary".
    std::string Theirs(const std::string& mode, const std::string& input) {
        fs::path in = dir_ / "in";
        fs::path out = dir_ / "out";
        // The stream is a temporary that closes at the end of this statement, so the input is
        // complete on disk before the program starts. Binary mode keeps the line ends and bytes as
        // they are.
        std::ofstream(in, std::ios::binary) << input;
        std::string command = std::string(ZV_ORACLE) + " " + mode + " " + in.string() + " " +
                              out.string() + " 2>" + (dir_ / "err").string();
        int rc = std::system(command.c_str());
        // The failure carries what the program wrote to its error output. The empty result then
        // makes the caller's comparison fail as well, but the test goes on, so later seeds are
        // still tried.
        if (rc != 0) {
            std::ifstream err(dir_ / "err");
            std::stringstream msg;
            msg << err.rdbuf();
            ADD_FAILURE() << "oracle failed: " << msg.str();
            return {};
        }
        std::ifstream result(out, std::ios::binary);
        std::stringstream bytes;
        bytes << result.rdbuf();
        return bytes.str();
    }

    // The three agreements, for one form text of the common subset.
    void Check(const std::string& text) {
        // The binary form is the yardstick, since the two sides may lay out the same text
        // differently. Their binary must equal ours, their text of our binary must read back to
        // the same bytes, and so must our text when they read it.
        std::string ours = ObjectTextToResource(text);
        EXPECT_EQ(Theirs("to-binary", text), ours) << text;
        std::string theirText = Theirs("to-text", ours);
        EXPECT_EQ(ObjectTextToResource(theirText), ours) << theirText;
        EXPECT_EQ(Theirs("to-binary", ObjectResourceToText(ours)), ours) << text;
    }

    fs::path dir_;
};

TEST_F(Oracle, HandWrittenForm) {
    // The numbers sit at or past the limits of integer sizes: -32768 is the smallest of 16 bits,
    // 100000 needs more than 16, and 9223372036854775807 is the largest of 64. The Glyph data
    // fills one row of 32 bytes and puts a single byte on the next.
    Check("object Form1: TForm1\r\n"
          "  Left = 192\r\n"
          "  Top = -32768\r\n"
          "  Width = 100000\r\n"
          "  Tag = 9223372036854775807\r\n"
          "  Caption = 'It'#39's a form'#13#10'second line'\r\n"
          "  Color = clBtnFace\r\n"
          "  DataSource = DM.Source1\r\n"
          "  Visible = True\r\n"
          "  Enabled = False\r\n"
          "  PopupMenu = nil\r\n"
          "  Font.Style = [fsBold, fsUnderline]\r\n"
          "  Anchors = []\r\n"
          "  Ratio = 0.1\r\n"
          "  Big = 1E20\r\n"
          "  Small = -1.5E-5\r\n"
          "  Lines.Strings = (\r\n"
          "    'one'\r\n"
          "    ''\r\n"
          "    3)\r\n"
          "  Empty = ()\r\n"
          "  Panels = <\r\n"
          "    item\r\n"
          "      Width = 50\r\n"
          "    end\r\n"
          "    item\r\n"
          "    end>\r\n"
          "  NoItems = <>\r\n"
          "  Glyph.Data = {\r\n"
          "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\r\n"
          "    FF}\r\n"
          "  Short = {ABCD}\r\n"
          "  object Panel1: TPanel [1]\r\n"
          "    object TLabel\r\n"
          "    end\r\n"
          "  end\r\n"
          "  object Timer1: TTimer\r\n"
          "  end\r\n"
          "end\r\n");
}

// Random forms of the common subset, generated from fixed seeds.
class FormGenerator {
  public:
    // A seed gives the same form again only with the same build tools: the standard library
    // decides how the distribution uses the engine, and the compiler may evaluate Name and Value
    // in either order within one expression.
    explicit FormGenerator(unsigned seed) : rng_(seed) {}

    // Meant to be called once for each generator, because out_ and counter_ are not reset and a
    // second form would be added behind the first.
    std::string Form() {
        Object(0, true);
        return out_;
    }

  private:
    // Gives 0 to n - 1, so n must be at least 1 and, where it indexes a table, must match the
    // number of its entries.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string Indent(int level) { return std::string(static_cast<std::size_t>(level) * 2, ' '); }
    // The counter is shared with the object names and goes up on each use, so no name occurs twice
    // in one form, as in "Left3" and "C4".
    std::string Name() {
        static const char* names[] = {"Left", "Caption", "Font.Name", "Items", "Data", "X1"};
        return names[Pick(6)] + std::to_string(counter_++);
    }

    // Writes an object with up to 7 properties and, above level 4, up to 3 children, so the
    // recursion ends after five levels. The root is always named and has no position; below it
    // about one object in four is unnamed.
    void Object(int level, bool root) {
        out_ += Indent(level) + "object ";
        bool named = root || Pick(4) != 0;
        if (named)
            out_ += "C" + std::to_string(counter_++) + ": ";
        out_ += "TThing";
        // Free Pascal reads no position behind an unnamed object.
        if (!root && named && Pick(3) == 0)
            out_ += " [" + std::to_string(Pick(300)) + "]";
        out_ += "\r\n";
        int props = Pick(8);
        for (int i = 0; i < props; ++i)
            out_ += Indent(level + 1) + Name() + " = " + Value(level + 1, 0) + "\r\n";
        if (level < 4) {
            int children = Pick(4);
            for (int i = 0; i < children; ++i)
                Object(level + 1, false);
        }
        out_ += Indent(level) + "end\r\n";
    }

    std::string Value(int level, int depth) {
        // Choices 0 to 7 are values without nesting; 8 and above are lists and collections. These
        // are open only at depths 0 and 1, so at depth 2 a value cannot nest again and the
        // recursion ends.
        switch (Pick(depth < 2 ? 11 : 8)) {
        case 0: {
            // Mostly values at the edges of the 8, 16, 32 and 64 bit ranges, such as 127 and 128
            // or -32769, where the stored size of a number is likely to change.
            static const long long ints[] = {0,
                                             -1,
                                             127,
                                             -128,
                                             128,
                                             -32769,
                                             65535,
                                             2147483647,
                                             -2147483648LL,
                                             4294967296LL,
                                             -9223372036854775807LL};
            return std::to_string(ints[Pick(11)]);
        }
        case 1: {
            // Quoted runs and "#" codes of characters below 128.
            std::string s;
            bool quoted = false;
            // One string in four has 60 to 139 characters, the others 0 to 11, so both empty and
            // long ones come up.
            int len = Pick(4) == 0 ? 60 + Pick(80) : Pick(12);
            for (int i = 0; i < len; ++i) {
                // About one character in twenty is a control character from 0 to 31; the rest run
                // from 32 to 126.
                int c = Pick(20) == 0 ? Pick(32) : 32 + Pick(95);
                // Control characters and the apostrophe become "#" codes outside the quotes. The
                // letter A, code 13 and the letter B give 'A'#13'B': the code closes the open run,
                // and the next plain character opens a new one. Two codes in a row need no quotes
                // between them.
                if (c < 32 || c == '\'') {
                    s += quoted ? "'#" : "#";
                    s += std::to_string(c);
                    quoted = false;
                } else {
                    s += quoted ? "" : "'";
                    s += static_cast<char>(c);
                    quoted = true;
                }
            }
            // An empty string still needs its two quotes to be a value, and a closing quote is
            // added only if the last character left a run open.
            return s.empty() ? "''" : quoted ? s + "'" : s;
        }
        case 2:
            return Pick(2) ? "clRed" : "DM.Table" + std::to_string(Pick(9));
        case 3: {
            static const char* words[] = {"True", "False", "nil"};
            return words[Pick(3)];
        }
        case 4: {
            std::string s = "[";
            int n = Pick(4);
            // Elements are numbered by position, so none repeats within a set: three give [e0, e1,
            // e2], and none gives [].
            for (int i = 0; i < n; ++i)
                s += (i ? ", e" : "e") + std::to_string(i);
            return s + "]";
        }
        case 5: {
            // Each entry has a decimal point or an exponent, so it is read as a float and not as
            // an integer.
            static const char* floats[] = {
                "1.5",     "-0.25", "3.14159265358979", "1E20",    "1.5E-5",
                "123.456", "0.1",   "99999.99",         "6.02E23", "-7.5E-10"};
            return floats[Pick(10)];
        }
        case 6:
        case 7: {
            static const char* hex = "0123456789ABCDEF";
            // Up to 30 bytes stay on the line of the brace. From 32 bytes on, each row of 32
            // starts on a new line, so 40 bytes give a row of 32 and a row of 8.
            int n = Pick(3) == 0 ? 32 + Pick(60) : Pick(31);
            std::string s = "{";
            for (int i = 0; i < n; ++i) {
                if (i % 32 == 0 && n >= 32)
                    s += "\r\n" + Indent(level + 1);
                s += hex[Pick(16)];
                s += hex[Pick(16)];
            }
            return s + "}";
        }
        case 8: {
            std::string s = "(";
            int n = Pick(4);
            for (int i = 0; i < n; ++i)
                s += "\r\n" + Indent(level + 1) + Value(level + 1, depth + 1);
            return s + ")";
        }
        // Reached by choices 9 and 10, so collections are twice as likely as lists. Items may have
        // no properties, and a collection may have no items, which gives "<>".
        default: {
            std::string s = "<";
            int n = Pick(3);
            for (int i = 0; i < n; ++i) {
                s += "\r\n" + Indent(level + 1) + "item";
                int props = Pick(3);
                for (int k = 0; k < props; ++k)
                    s += "\r\n" + Indent(level + 2) + Name() + " = " + Value(level + 2, depth + 1);
                s += "\r\n" + Indent(level + 1) + "end";
            }
            return s + ">";
        }
        }
    }

    std::mt19937 rng_;
    std::string out_;
    int counter_ = 0;
};

TEST_F(Oracle, GeneratedForms) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Names the seed in a failure, so that the form can be generated again by itself.
        SCOPED_TRACE(seed);
        // A new generator for each seed starts with an empty text and a counter of 0.
        Check(FormGenerator(seed).Form());
    }
}

} // namespace
} // namespace zv
