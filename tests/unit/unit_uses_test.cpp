/*
 * Checks which of two unit names ScanUses finds in the uses clauses of a Pascal source text, given
 * as one string with its line ends.
 */
#include "unit/unit_uses.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

// A name counts right after "uses" or a comma, so Zorvax after a file name and Zorvan.Core do not.
TEST(ScanUses, NamesOnlyTheFirstNameOfEachEntryOfAUsesClause) {
    // Comments separate words but their content is skipped: the semicolon in "Forms{;}, Zorvan"
    // does not end the clause. A clause cut off by the end of the text still counts.
    struct {
        const char* unit;
        bool zorvan, zorvax;
    } cases[] = {
        {"uses Forms, Zorvan;", true, false},
        {"USES\r\n  Forms,\r\n  zorvax in 'Zorvax.pas';", false, true},
        {"uses{Zorvan}Forms;", false, false},
        {"uses Forms; // Zorvan\r\n", false, false},
        {"uses (* Zorvan, *) Forms, 'Zorvan';", false, false},
        {"uses{x}Zorvan;", true, false},
        {"x{c}uses Zorvan;", true, false},
        {"reuses Zorvan; usesx Zorvax;", false, false},
        {"uses Forms;\r\nZorvan;", false, false},
        {"uses Forms;uses Zorvax;\r\nimplementation\r\nuses Zorvan", true, true},
        {"uses Forms in 'Zorvan.pas' Zorvax, Zorvan.Core;", false, false},
        {"{ unterminated uses Zorvan;", false, false},
        {"uses Zorvan", true, false},
        // What ends a comment or a string is no part of a name.
        {"x'q'uses Zorvan;", true, false},
        {"(*c*)uses Zorvan;", true, false},
        {"// c\nuses Zorvan;", true, false},
        {"u{c}ses Zorvan;", false, false},
        {"'uses' Zorvan;", false, false},
        {"_uses Zorvan; uses_ Zorvax; uses.x Zorvax;", false, false},
        {"uses Forms{;}, Zorvan; uses Zorvax", true, true},
    };
    for (const auto& c : cases) {
        const UnitUses uses = ScanUses(c.unit);
        EXPECT_EQ(uses.Zorvan, c.zorvan) << c.unit;
        EXPECT_EQ(uses.Zorvax, c.zorvax) << c.unit;
    }
}

} // namespace
} // namespace zv
