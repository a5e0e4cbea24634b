/*
 * Checks how the classes in a form and the uses clause of its unit decide whether a pair is to be
 * converted, is already new, holds no report or lacks its unit. ClassifyPair is run over tables of
 * form text first, then over binary forms. ScanFormClasses, which reads the binary bytes directly,
 * is held to the answer ScanFormTextClasses gives for the same form turned into text. KnownClasses
 * keeps the result of a scan for later use, but only for the bytes it was made from, and
 * SkipReason puts the decision into words.
 */
#include "migrate/pair_classification.h"

#include "form/form_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zv {

namespace {

// The objects go in as they are, each line with its own CR LF. Joining two results gives a text
// with two outer objects, which the tables use to put an old and a new report side by side.
std::string Form(const std::string& objects) {
    return "object Form1: TForm1\r\n" + objects + "end\r\n";
}

// The argument is pasted in unchecked, so it may carry comments, strings and line breaks. A //
// comment in it must end with a line break, or it would swallow the closing semicolon.
std::string Unit(const std::string& uses) {
    return "unit Rep;\r\n\r\ninterface\r\n\r\nuses\r\n  " + uses + ";\r\n\r\nend.\r\n";
}

} // namespace

TEST(PairClassification, ClassesOfTheFormAndTheUsesClauseDecide) {
    struct Case {
        const char* what;
        std::string form;
        // No value stands for a pair whose unit file is absent, which is not the same as a unit
        // that names no report unit.
        std::optional<std::string> unit;
        PairKind kind;
    };
    // The names are easy to mix up: class TZorvane is the old report and TZorvan the new one,
    // while unit Zorvan belongs to the old version and Zorvax to the new.
    const std::string report = Form("  object Rep: TZorvane\r\n  end\r\n");
    const std::string newReport = Form("  object Rep: TZorvan\r\n  end\r\n");
    const std::string plain = Form("  object P: TPanel\r\n  end\r\n");
    // The rows fit one order of precedence: an old report class decides first, then a new report
    // class, then unit Zorvan, then unit Zorvax, and last the helper classes such as TZVDBCalc. So
    // a calculation with only Forms used is old, but with Zorvax used it is new. A missing unit
    // matters only for an old report, since a new one needs no conversion. Class names match as
    // whole words in any case.
    const Case cases[] = {
        {"report", report, Unit("Forms"), PairKind::Zorvane1},
        {"detail link", Form("  object L: TZVDetailLink\r\n  end\r\n"), Unit("Forms"),
         PairKind::Zorvane1},
        {"calculation, any case", Form("  object C: tzvdbcalc\r\n  end\r\n"), Unit("Forms"),
         PairKind::Zorvane1},
        {"inherited with index", Form("  inherited Rep: TZorvane [2]\r\n  end\r\n"), Unit("Forms"),
         PairKind::Zorvane1},
        {"inline", Form("  inline Rep: TZorvane\r\n  end\r\n"), Unit("Forms"), PairKind::Zorvane1},
        // Zorvane 3 keeps TZVDBCalc for old reports.
        {"old class beside a new report", newReport + Form("  object C: TZVDBCalc\r\n  end\r\n"),
         Unit("Forms"), PairKind::Zorvane3},
        {"old report beside a new one", newReport + report, Unit("Zorvax"), PairKind::Zorvane1},
        {"link beside a new report",
         Form("  object R: TZorvan\r\n  end\r\n"
              "  object L: TZVDetailLink\r\n  end\r\n"),
         Unit("Zorvan"), PairKind::Zorvane3},
        // A form whose own class is the report holds no report object.
        {"uses Zorvax only, calculation", Form("  object C: TZVDBCalc\r\n  end\r\n"),
         Unit("Forms, Zorvax"), PairKind::Zorvane3},
        {"uses both units", plain, Unit("Zorvan, Zorvax"), PairKind::Zorvane1},
        {"uses Zorvax beside an old report", report, Unit("Zorvax"), PairKind::Zorvane1},
        {"uses Zorvan", plain, Unit("Windows, Zorvan, DB"), PairKind::Zorvane1},
        {"uses Zorvan in a path", plain, Unit("Zorvan in 'lib\\Zorvan.pas'"), PairKind::Zorvane1},
        {"new report", newReport, Unit("Forms"), PairKind::Zorvane3},
        {"uses Zorvax", plain, Unit("Forms, Zorvax"), PairKind::Zorvane3},
        {"plain form", plain, Unit("Forms"), PairKind::NoReport},
        {"names that only begin alike", Form("  object R: TZorvaneX\r\n  end\r\n"),
         Unit("ZorvanUtil, MyZorvan"), PairKind::NoReport},
        {"Zorvan in comments and strings", plain,
         Unit("Forms { Zorvan }, (* Zorvan *) DB // Zorvan\r\n  , X in 'Zorvan'"),
         PairKind::NoReport},
        {"class name in a property", Form("  Caption = 'object R: TZorvane'\r\n"), Unit("Forms"),
         PairKind::NoReport},
        {"report without unit", report, std::nullopt, PairKind::UnitMissing},
        {"new report without unit", newReport, std::nullopt, PairKind::Zorvane3},
        {"empty form", "", Unit("Forms"), PairKind::NoReport},
        {"inherited form text",
         "inherited F: TF\r\n  inherited L: TZVDetailLink\r\n  end\r\nend\r\n", Unit("Forms"),
         PairKind::Zorvane1},
    };
    // A null pointer tells ClassifyPair that there is no unit; otherwise it points into the row,
    // which outlives the call.
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyPair(c.form, c.unit ? &*c.unit : nullptr), c.kind) << c.what;
}

TEST(PairClassification, BinaryForms) {
    const std::string report =
        ObjectTextToResource(Form("  object Rep: TZorvane\r\n    Left = 1\r\n  end\r\n"));
    const std::string newReport = ObjectTextToResource(Form("  object Rep: TZorvan\r\n  end\r\n"));
    const std::string unit = Unit("Forms");
    // The same objects as in the text table must give the same kinds once they are stored as
    // binary.
    EXPECT_EQ(ClassifyPair(report, &unit), PairKind::Zorvane1);
    EXPECT_EQ(ClassifyPair(newReport, &unit), PairKind::Zorvane3);
    // A damaged stream is still searched for the names as it stores them.
    EXPECT_EQ(ClassifyPair(report.substr(0, report.size() - 6), &unit), PairKind::Zorvane1);
    // The length 3 is given because the last of these bytes is zero and would otherwise end the
    // string early. The 7 before TZorvan counts its letters, which is how a binary form stores a
    // short name.
    EXPECT_EQ(ClassifyPair(std::string("\xFF\x0A\x00", 3) + "\x07TZorvan", &unit),
              PairKind::Zorvane3);
}

TEST(PairClassification, FormTextLinesBreakAtCrOrLfAndEndAtACharacter0) {
    const std::string unit = Unit("Forms");
    // The row with a character 0 adds it as a single char, because a literal would stop there and
    // the object line after it would never reach the scan.
    struct {
        const char* what;
        std::string form;
        PairKind kind;
    } cases[] = {
        {"CR alone", std::string("object F: TF\r  object R: TZorvane\r  end\rend\r"),
         PairKind::Zorvane1},
        {"LF alone", std::string("object F: TF\n  inline R: TZorvane\nend"), PairKind::Zorvane1},
        {"after a character 0", std::string("object F: TF\r\n") + '\0' + "  object R: TZorvane\r\n",
         PairKind::NoReport},
        {"not at a line's start",
         std::string("object F: TF\r\n  Caption = 'object R: TZorvane'\r\n"), PairKind::NoReport},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyPair(c.form, &unit), c.kind) << c.what;
}

// A binary form is scanned as the lines of its text would be, without the
// text: names that hold line breaks or a character 0 open or end lines there.
TEST(PairClassification, BinaryFormsScanAsTheLinesOfTheirText) {
    // Each of the three names is 24 bytes long, for example 5 + 19 for the label, which leaves
    // room for a whole object line. The run of N makes each easy to find in the binary bytes.
    const std::string label = "Label" + std::string(19, 'N');
    const std::string item = "Item" + std::string(20, 'N');
    const std::string handler = "Handler" + std::string(17, 'N');
    // The form holds no report class of its own, so a report found below can come only from the
    // bytes stored over its names.
    const std::string binary = ObjectTextToResource(
        Form("  object " + label + ": TZVLabel\r\n    Items = (\r\n      " + item +
             "\r\n      5\r\n      'q')\r\n    OnPrint = " + handler + "\r\n  end\r\n"));
    using Over = std::vector<std::pair<std::string, std::string>>;
    // In the row that changes two names, the property OnPrint becomes "Inline " and its value
    // x:TZorvane, so the text line starts with the word inline and has the class after its colon.
    struct {
        const char* what;
        Over over; // each name stored over by as many bytes
        bool zorvane1;
    } cases[] = {
        {"a line break opens a line", {{label, "x\r\nobject b: TZorvane"}}, true},
        {"a lone LF", {{label, "x\ninline b: TZorvane [1]"}}, true},
        {"a list item", {{item, "x\ninherited TZorvane"}}, true},
        {"a line opened by a property", {{handler, "x\n  Object :TZorvane"}}, true},
        {"the value of such a line", {{"OnPrint", "Inline "}, {handler, "x:TZorvane"}}, true},
        {"after a character 0", {{label, std::string("x\0\nobject b: TZorvane", 21)}}, false},
        {"not at a line's start", {{item, "x object b: TZorvane"}}, false},
    };
    for (const auto& c : cases) {
        std::string form = binary;
        for (const auto& [name, by] : c.over) {
            const std::size_t at = form.find(name);
            ASSERT_NE(at, std::string::npos) << c.what;
            std::string stored = by;
            // The stream records each name's length in front of it, so the new bytes must fill the
            // old space exactly: 21 bytes are padded with 3 spaces to 24. A longer text would be
            // cut here without notice; the longest row, the inline one with [1], just fits with
            // 24.
            stored.resize(name.size(), ' ');
            form.replace(at, name.size(), stored);
        }
        StringList lines;
        // The slow way round: the changed binary is turned into text and split into lines, to
        // serve as the reference for the direct scan.
        lines.LoadFromText(ObjectResourceToText(form));
        const FormClasses found = ScanFormClasses(form);
        EXPECT_EQ(found.Zorvane1Report, c.zorvane1) << c.what;
        // Checked against the text scan as well as the table, so the two scanners cannot drift
        // apart on these forms.
        EXPECT_EQ(found.Zorvane1Report, ScanFormTextClasses(lines).Zorvane1Report) << c.what;
    }
}

TEST(PairClassification, KnownClassesServeOnlyTheBytesScanned) {
    const std::string old = Form("  object Rep: TZorvan\r\n  end\r\n");
    // Saved since it was scanned, to the same size.
    const std::string now = Form("  object Rep: TZorvne\r\n  end\r\n");
    ASSERT_EQ(old.size(), now.size());
    // The caller hands over the bytes together with the result of scanning them; the bytes are
    // what later requests are matched against.
    const KnownClasses known = KnownClasses::Of(old, ScanFormClasses(old));
    EXPECT_TRUE(known.For(old).Zorvane3Report);
    // TZorvne is no report class, so a true here could only be the old result given out for the
    // wrong bytes.
    EXPECT_FALSE(known.For(now).Zorvane3Report);
    EXPECT_FALSE(KnownClasses{}.For(old).Zorvane1Report);
}

TEST(PairClassification, SkipReasons) {
    // An empty reason means the pair is not skipped; the other kinds each have a text.
    EXPECT_EQ(SkipReason(PairKind::Zorvane1), "");
    EXPECT_EQ(SkipReason(PairKind::Zorvane3), "already Zorvane 3");
    EXPECT_EQ(SkipReason(PairKind::NoReport), "no Zorvane 1 report");
    EXPECT_EQ(SkipReason(PairKind::UnitMissing), "unit missing");
}

} // namespace zv
