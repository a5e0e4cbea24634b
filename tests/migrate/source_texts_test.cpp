/*
 * Checks the source line that is quoted for each finding. SourceTexts gives one string per
 * finding, in the order of the findings: the file name picks the form or the unit, the line number
 * picks the line, and the blanks around it are cut. A second way to call it takes lines that are
 * already split and must quote the same.
 */
#include "migrate/source_texts.h"

#include "form/form_stream.h"
#include "form/tree_build.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {

namespace {

// Only the file and the line vary, as they alone choose the text.
Finding At(const std::string& file, int line) {
    return {Finding::Severity::Warning, file, line, "", "", "m"};
}

} // namespace

TEST(SourceTexts, EachFindingGetsItsLineAndABinaryFormTheLineOfItsText) {
    const std::string text = "object F: TF\r\n"
                             "  object R: TZorvane\r\n"
                             "    Caption = 'D\xE9j\xE0'\r\n"
                             "  end\r\n"
                             "end\r\n";
    const std::string unit = "unit F;\ninterface\n  uses Zorvan;\r\nend.";
    const std::string longLine = "  Caption = '" + std::string(300, 'x') + "'";
    for (const std::string& form : {text, ObjectTextToResource(text)}) {
        const std::vector<Finding> findings = {At("F.dfm", 3),  At("F.pas", 3),     At("F.dfm", 0),
                                               At("F.dfm", 99), At("Other.dfm", 1), At("F.dfm", 2)};
        EXPECT_EQ(SourceTexts(findings, "F.dfm", form, "F.pas", unit),
                  (std::vector<std::string>{"Caption = 'D\xE9j\xE0'", "uses Zorvan;", "", "", "",
                                            "object R: TZorvane"}));
    }
    // A long line is cut; a form that does not read gives no text.
    const std::vector<std::string> cut =
        SourceTexts({At("L.pas", 1)}, "", "", "L.pas", longLine + "\n");
    // The two leading blanks go before the cut, so the limit counts from the C of Caption. 312
    // characters are left after trimming; the limit must stay below that for this line to be cut.
    EXPECT_EQ(cut[0], longLine.substr(2, SourceTextLimit) + "...");
    // A form that cannot be read still gives one entry for its finding, not an exception.
    EXPECT_EQ(SourceTexts({At("B.dfm", 1)}, "B.dfm", "\xFF\x0A junk", "", ""),
              std::vector<std::string>{""});
}

// The run hands over the lines it read, trimmed as the tree reads them:
// every finding must quote what the file's own lines give.
TEST(SourceTexts, LinesTrimmedForTheTreeQuoteAsTheFileDoes) {
    // Eight lines ended by CR LF, a lone CR, a lone LF or nothing, with tabs, trailing blanks and
    // a control character among them. Both ways must agree on where lines end and on what is
    // trimmed.
    const std::string form = "object F: TF\r\n"
                             "\t object R: TZorvane\r"
                             " \tCaption = 'x'  \n"
                             "\x01\n"
                             "      Lines.Strings = (\r\n"
                             "        'a'\t)\r\n"
                             "  end\r\n"
                             "end";
    std::vector<Finding> findings;
    for (int line = 0; line <= 9; ++line)
        findings.push_back(At("F.dfm", line));
    std::string trimmed = form;
    TrimForTree(trimmed);
    StringList lines;
    lines.LoadFromText(std::move(trimmed));
    EXPECT_EQ(SourceTexts(findings, "F.dfm", &lines, "", nullptr),
              SourceTexts(findings, "F.dfm", form, "", ""));
    EXPECT_EQ(SourceTexts(findings, "F.dfm", &lines, "", nullptr)[3], "Caption = 'x'");
}

} // namespace zv
