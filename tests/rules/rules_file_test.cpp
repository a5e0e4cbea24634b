// Reading a rules file: every section, the bad files, and the rules whose
// targets Zorvane 3 lacks.
#include "rules/rules_file.h"
#include "rules/sha256.h"
#include "support/given_kinds.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// The position in Rules matters beyond this test: the lookups below return it, and the hit counts
// of a run are kept in the same order. Labels repeat the names as the file spells them, such as
// tzvlabel, although matching ignores case.
TEST(RulesFile, ReadsEverySectionInTheOrderOfTheFile) {
    const RuleSet rules = ParseRules(test::ReadFixture("rules/extended.toml"), "extended.toml");
    std::vector<std::string> labels;
    std::vector<int> lines;
    for (const Rule& r : rules.Rules) {
        labels.push_back(r.Label());
        lines.push_back(r.Line);
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{
                  "hzorvrp -> Zorvan", "OldHelpers -> NewHelpers", "Gone -> \"\"",
                  "* drop SynLigne", "tzvlabel keep SynTitreCol", "tzvlabel OldName -> Tag",
                  "tzvlabel Alignment taLeftJustify -> taRightJustify", "TZVLigne -> TZVShape",
                  "TZVLigne set Shape = zvsVertLine", "TZVLigne drop Epaisseur",
                  "TZVMemo drop NeverThere", "TZorvan.ZVPrinter.OnSynZoom -> remove",
                  "tzorvan.EnRupture -> keep", "TZorvan.OldTitle -> ReportTitle"}));
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 8, 11, 12, 13, 16, 17, 18, 21, 24, 25, 26}));
    // Both rules have the same shape and differ in their target. A unit mapped to Zorvan is taken
    // as a copy of that unit and converted like it; another target is a plain replacement of the
    // name.
    EXPECT_EQ(rules.Rules[0].What, Rule::Kind::UnitAlias);
    EXPECT_EQ(rules.Rules[1].What, Rule::Kind::UnitReplace);
    // Names compare without regard to case.
    EXPECT_TRUE(rules.Keeps("TZVLABEL", "syntitrecol"));
    // What is kept for TZVLabel is not kept for other classes.
    EXPECT_FALSE(rules.Keeps("TZVMemo", "SynTitreCol"));
    // The result is an index into Rules, so 0 is a hit here and must not be read as "not found".
    EXPECT_EQ(rules.ForUnit("HZORVRP"), 0);
    EXPECT_EQ(rules.ClassRule("tzvligne"), 7);
    EXPECT_EQ(rules.ForMember("TZORVAN.enrupture"), 12);
}

// Columns count from 1. A wrong value is reported where the value starts: "drop = " takes seven
// characters, so its string is at column 8. A wrong key is reported at the key, as with shape at
// column 1. An empty name inside a list is reported at the name, column 9, not at the bracket
// before it. The key class is accepted for a named class but not for "*", and the two messages
// list their keys accordingly.
TEST(RulesFile, BadFilesNameTheLineTheColumnAndWhatWasExpected) {
    struct Case {
        const char* Text;
        const char* Where;
        const char* What;
    } cases[] = {
        {"[classes.TZVLabel]\ndrop = \"SynLigne\"\n", "line 2, column 8",
         "expected a list of property names"},
        {"[classes.TZVLabel]\nkeep = [\"\"]\n", "line 2, column 9",
         "expected a list of property names"},
        {"[units]\nHZorvRP = 3\n", "line 2, column 11", "expected a unit name in quotes"},
        {"[unitz]\nA = \"B\"\n", "line 1, column 2", "expected one of the sections"},
        {"units = 3\n", "line 1, column 9", "expected a table of units"},
        {"[classes.\"*\"]\nclass = \"TZVShape\"\n", "line 2, column 1",
         "expected one of drop, keep, rename, values and set"},
        {"[classes.TZVLabel]\nshape = 1\n", "line 2, column 1",
         "expected one of drop, keep, rename, values, class and set"},
        {"[classes.TZVLabel]\nvalues = { Alignment = \"x\" }\n", "line 2, column 24",
         "expected a table of properties, each a table of values"},
        {"[members]\nOnZoom = \"remove\"\n", "line 2, column 1",
         "expected a member as Class.Member"},
        // What the TOML reader itself cannot read.
        {"[classes.TZVLabel]\ndrop = [\"A\"\n", "line 2, column 13", "end-of-file"},
        {"[units]\nA = \"B\"\nA = \"C\"\n", "line 3, column 5", "cannot redefine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ParseRules(c.Text, "my.toml");
            // ADD_FAILURE does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const RulesFileError& e) {
            const std::string message = e.what();
            // The prefix must match up to the colon after the column, so that column 1 cannot pass
            // for column 11.
            EXPECT_EQ(message.rfind(std::string("rules file my.toml, ") + c.Where + ": ", 0), 0u)
                << message;
            // Only searched for, since the message may hold more words around it, above all when
            // they come from the TOML reader.
            EXPECT_NE(message.find(c.What), std::string::npos) << message;
        }
    }
}

// Targets are checked against the class a rule leads to. TZVRich becomes TZVShape, so Thickness
// and Ombre are looked up in TZVShape and reported, while Pen.Width and Shape pass. The rename to
// SynTitreCol draws no warning, as the keep list of the same class names it. Rules under "*" have
// no single class to look in, so Whatever is not reported.
TEST(RulesFile, WarnsOnceAtTheRuleOfTargetsZorvane3DoesNotPublish) {
    const RuleSet rules =
        ParseRules("[classes.TZVLigne]\n"
                   "class = \"TZVShapee\"\n"
                   "[classes.TZVRich]\n"
                   "class = \"TZVShape\"\n"
                   "rename = { Epaisseur = \"Thickness\", Trait = \"Pen.Width\" }\n"
                   "set = { Shape = \"zvsHorLine\", Ombre = \"True\" }\n"
                   "[classes.TZVLabel]\n"
                   "keep = [\"SynTitreCol\"]\n"
                   "rename = { Titre = \"SynTitreCol\", Legende = \"Captionn\" }\n"
                   "[classes.\"*\"]\n"
                   "rename = { Anything = \"Whatever\" }\n",
                   "r.toml");
    std::vector<std::string> found;
    EXPECT_EQ(test::WithoutTheirKind(RuleTargetWarnings(rules)), "");
    for (const Finding& f : RuleTargetWarnings(rules)) {
        EXPECT_EQ(f.File, "r.toml");
        EXPECT_EQ(f.Level, Finding::Severity::Warning);
        found.push_back(std::to_string(f.Line) + ": " + f.Message);
    }
    // Two findings may come from one section, each with the line of its own entry: 5 for the
    // rename and 6 for the set.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "2: rule TZVLigne -> TZVShapee: Zorvane 3 publishes no class TZVShapee",
                         "5: rule TZVRich Epaisseur -> Thickness: the Zorvane 3 class TZVShape "
                         "publishes no property Thickness",
                         "6: rule TZVRich set Ombre = True: the Zorvane 3 class TZVShape publishes "
                         "no property Ombre",
                         "9: rule TZVLabel Legende -> Captionn: the Zorvane 3 class TZVLabel "
                         "publishes no property Captionn"}));
}

TEST(RulesFile, DigestIsSha256) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Lengths where the padding takes a second block.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // SHA-256 works on blocks of 64 bytes, and the padding needs at least 9: one marker byte and
    // eight for the length. The 56 bytes above leave only 8 free, and these 64 leave none, so both
    // run into a second block; 55 is the longest text that fits in one.
    EXPECT_EQ(Sha256Hex(std::string(64, 'a')),
              "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

} // namespace
} // namespace zv
