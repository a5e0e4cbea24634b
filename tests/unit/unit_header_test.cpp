/*
 * Checks how ConvertUnitHeader renames the unit and replaces Zorvan in its uses clause with the
 * three units Zorvax, ZVExpr and Zvctrls. RunHeader passes the lines and a destination path
 * through a fresh context; the new unit name comes from that path, not from the old unit line. The
 * implementation line ends both kinds of change.
 */
#include "unit/unit_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

using Lines = std::vector<std::string>;

// The default destination gives the unit name NewReport, which the expected lines of LineRules
// rely on.
Lines RunHeader(const Lines& in, const std::string& dest = "C:\\Reports\\NewReport.pas") {
    ConversionContext ctx;
    ctx.FDestPasName = dest;
    ctx.FConvert.PasOut.Assign(in);
    ConvertUnitHeader(ctx);
    return ctx.FConvert.PasOut.Strings();
}

// The text in what is printed on failure and names the rule, since a case may span many lines.
struct HeaderCase {
    const char* what;
    Lines in;
    Lines out;
};

// Unit lines are recognised by their first four characters, in lower case and without indentation,
// so "unitless comment" is replaced as well. Within a uses clause only the first Zorvan of each
// line is replaced, in any letter case; a second one on the same line stays.
TEST(ConvertUnitHeader, LineRules) {
    const HeaderCase cases[] = {
        {"unit line loses the old name and the comment",
         {"unit Report1; { old report }"},
         {"unit NewReport;"}},
        {"unit in another case or indented stays",
         {"Unit Report1;", " unit Report1;", "uni"},
         {"Unit Report1;", " unit Report1;", "uni"}},
        {"any line beginning with unit before implementation is replaced",
         {"unit Report1;", "interface", "unitless comment", "implementation", "unit X;"},
         {"unit NewReport;", "interface", "unit NewReport;", "implementation", "unit X;"}},
        {"first Zorvan of a uses line, in any case",
         {"uses Windows, ZORVAN, Graphics, zorvan;"},
         {"uses Windows, Zorvax, ZVExpr, Zvctrls, Graphics, zorvan;"}},
        {"uses clause over several lines, up to the type line",
         {"uses", "  Windows, Zorvan,", "  Graphics, zorvan;", "type", "  R: TZorvan;"},
         {"uses", "  Windows, Zorvax, ZVExpr, Zvctrls,", "  Graphics, Zorvax, ZVExpr, Zvctrls;",
          "type", "  R: TZorvan;"}},
        {"only a line that is exactly type ends the clause",
         {"uses Zorvan;", "type ", "Type", "  R: TZorvan;", "implementation", "  X: TZorvan;"},
         {"uses Zorvax, ZVExpr, Zvctrls;", "type ", "Type", "  R: TZorvax, ZVExpr, Zvctrls;",
          "implementation", "  X: TZorvan;"}},
        {"an indented uses does not start the clause",
         {"  uses Zorvan;", "  Zorvan"},
         {"  uses Zorvan;", "  Zorvan"}},
        {"a uses clause after implementation stays",
         {"implementation", "uses Zorvan;"},
         {"implementation", "uses Zorvan;"}},
        {"bytes above 127 pass through",
         {"uses Zorvan, \xc9tat; // \xe9t\xe9 \xff"},
         {"uses Zorvax, ZVExpr, Zvctrls, \xc9tat; // \xe9t\xe9 \xff"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunHeader(c.in), c.out) << c.what;
}

// Slash, backslash and colon all end the directory part, so dots in folder names don't matter.
// "Sales.Monthly.pas" is cut at its first dot to "Sales", and ".pas" leaves an empty name, giving
// "unit ;".
TEST(ConvertUnitHeader, BaseNameIsFileNameCutAtFirstDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/me/Sales.Monthly.pas", "unit Sales;"},
        {"C:\\Reports\\New.pas", "unit New;"},
        {"D:Rep.pas", "unit Rep;"},
        {"C:\\dir.x\\.pas", "unit ;"},
        {"Plain", "unit Plain;"},
    };
    for (const auto& [dest, line] : cases)
        EXPECT_EQ(RunHeader({"unit Old;"}, dest), Lines{line}) << dest;
}

} // namespace
} // namespace zv
