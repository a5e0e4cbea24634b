// The tree nests as the form-text reader reads object and end, whatever
// the indentation of the text.
#include "base/errors.h"
#include "base/messages.h"
#include "form/form_passes.h"
#include "form/pass_test_support.h"
#include "form/tree_build.h"
#include "state/quiet_window.h"
#include "support/given_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

// Holds a table, a data source that refers to it, and a report inside a panel with bands, labels
// and a string list that runs over several lines, so that a wrong nesting shows in the shape or in
// the written text. It is indented by two blanks a level, which Indented relies on.
const std::string Form = "object Form1: TForm1\n"
                         "  Caption = 'Orders'\n"
                         "  object Orders: TTable\n"
                         "    TableName = 'ORDERS'\n"
                         "  end\n"
                         "  object dsOrders: TDataSource\n"
                         "    DataSet = Orders\n"
                         "  end\n"
                         "  object Panel1: TPanel\n"
                         "    object Rep: TZorvane\n"
                         "      DataSource = dsOrders\n"
                         "      object Title: TZVBand\n"
                         "        BandType = rbTitle\n"
                         "        object L1: TZVLabel\n"
                         "          Caption = 'Orders'\n"
                         "        end\n"
                         "      end\n"
                         "      object Detail: TZVBand\n"
                         "        BandType = rbDetail\n"
                         "        object T1: TZVDBText\n"
                         "          DataSource = dsOrders\n"
                         "          Lines.Strings = (\n"
                         "            'a'\n"
                         "            'b')\n"
                         "        end\n"
                         "      end\n"
                         "    end\n"
                         "  end\n"
                         "end\n";

// Every line's two-blank steps given as unit instead.
std::string Indented(const std::string& text, const std::string& unit) {
    // The text must end in a newline, because each round looks for the next one and starts again
    // behind it.
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t eol = text.find('\n', at);
        std::size_t blanks = at;
        while (text[blanks] == ' ')
            ++blanks;
        // Four blanks are two steps, so "    TableName" with a tab as unit gets two tabs. An empty
        // unit leaves every line at the margin.
        for (std::size_t i = 0; i < (blanks - at) / 2; ++i)
            out += unit;
        out += text.substr(blanks, eol + 1 - blanks);
        at = eol + 1;
    }
    return out;
}

// The nesting notes are counted apart from the other findings, since a form and its twin may
// differ in the notes but must agree in everything else.
struct Converted {
    std::string text;
    std::string findings;
    int nestingNotes = 0;
};

Converted Convert(const std::string& text) {
    ConversionContext ctx;
    QuietWindow win;
    ctx.FConvert.DfmIn.LoadFromText(text);
    ConvertTree(ctx, win, ctx.FConvert.DfmIn);
    Converted out;
    // The shape is taken from the converted tree and the written form is added to it below, so
    // comparing this one string checks both the nesting and the output.
    out.text = test::Shape(ctx.Tree);
    WriteTree(ctx, win);
    out.text += ctx.FConvert.DfmOut.Text();
    EXPECT_EQ(test::WithoutTheirKind(ctx.Review), "");
    for (const Finding& f : ctx.Review.Findings()) {
        // The notes are recognised by their wording alone. If a message is reworded so that
        // neither phrase occurs in it, it counts as an ordinary finding and the comparisons with
        // the twin fail.
        if (f.Message.find("nest") != std::string::npos ||
            f.Message.find("written out anew") != std::string::npos)
            ++out.nestingNotes;
        else
            out.findings += f.Component + ": " + f.Message + "\n";
    }
    return out;
}

TEST(TreeNesting, IndentationOtherThanTwoBlanksConvertsAsItsTwin) {
    // The twin must raise no note itself, or the counts expected below would say nothing about the
    // indentation.
    const Converted twin = Convert(Form);
    EXPECT_EQ(twin.nestingNotes, 0);
    for (const std::string unit : {"    ", "\t", "", " ", "   "}) {
        SCOPED_TRACE("unit '" + unit + "'");
        const Converted other = Convert(Indented(Form, unit));
        EXPECT_EQ(other.text, twin.text);
        EXPECT_EQ(other.findings, twin.findings);
        // Four blanks or none would nest the data source under the table
        // and the labels beside their bands; the note says so once.
        EXPECT_EQ(other.nestingNotes, unit.size() == 2 ? 0 : 1);
    }
}

TEST(TreeNesting, ClosingLinesInCapitalsOrWithBlankLinesConvertAsTheirTwin) {
    const Converted twin = Convert(Form);
    std::string capitals = Form;
    // With the newline in the search only a closing line matches, not a word that merely contains
    // "end". The step of three skips the replaced letters and lands on the newline.
    for (std::size_t at = 0; (at = capitals.find("end\n", at)) != std::string::npos; at += 3)
        capitals.replace(at, 3, "END");
    // The blank lines come after the last end, once empty and once holding a single blank. The
    // notes are not compared, because the tab-indented form earns one for its indentation.
    for (const std::string& form : {capitals, Form + "\n\n", Indented(Form, "\t") + " \n"}) {
        const Converted other = Convert(form);
        EXPECT_EQ(other.text, twin.text) << form;
        EXPECT_EQ(other.findings, twin.findings);
    }
}

TEST(TreeNesting, ObjectsSharingLinesAreCutApartAsWrittenAnew) {
    // The twin has each heading, property and end on a line of its own, which is the layout the
    // crowded forms below must be brought to.
    const Converted twin = Convert("object F: TForm\n"
                                   "  object Rep: TZorvane\n"
                                   "    object B: TZVBand\n"
                                   "      Height = 5\n"
                                   "    end\n"
                                   "  end\n"
                                   "end\n");
    // The forms share lines in three ways: everything on one line, a property with the end behind
    // it, and a heading broken after its colon together with two ends on one line.
    for (const std::string form :
         {"object F: TForm object Rep: TZorvane object B: TZVBand Height = 5 end end end\n",
          "object F: TForm\n  object Rep: TZorvane\n    object B: TZVBand\n      Height = 5 end\n"
          "  end\nend\n",
          "object F:\n  TForm\n  object Rep: TZorvane\n    object B: TZVBand\n      Height = 5\n"
          "    end end\nend\n"}) {
        SCOPED_TRACE(form);
        const Converted other = Convert(form);
        EXPECT_EQ(other.text, twin.text);
        // One note covers the whole form, however many places were cut: the last form has both a
        // broken heading and a doubled end and still gets a single note.
        EXPECT_EQ(other.nestingNotes, 1);
    }
}

} // namespace
} // namespace zv
