// A small tree converted with the rules of every section, and without.
#include "base/errors.h"
#include "core/run.h"
#include "rules/apply_rules.h"
#include "rules/rules_file.h"
#include "support/given_kinds.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zv {
namespace {

// What one conversion gave, copied out because the folder and the context are gone when Convert
// returns.
struct Converted {
    std::string Form;
    std::string Unit;
    std::vector<std::string> Findings; // "Warning 6: ..." / "Note 6: ..."
    RuleHits Hits;
};

// Runs the fixture pair through the same handler the convert button uses, in a folder of its own.
// A null pointer means a run without rules. The context only points at the rule set, which must
// therefore outlive the call.
Converted Convert(const RuleSet* rules) {
    test::TempDir dir;
    dir.Write("Rep1.dfm", test::ReadFixture("rules/tree/Rep1.dfm"));
    dir.Write("Rep1.pas", test::ReadFixture("rules/tree/Rep1.pas"));
    test::RecordingWindow win;
    // Source and Dest carry no extension; each stands for both the .dfm and the .pas.
    win.Source = dir.File("Rep1");
    win.Dest = dir.File("Out1");
    ConversionContext ctx;
    ctx.Rules = rules;
    EXPECT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
    // The members are filled by position, with Findings left empty for the loop below. Reordering
    // the fields of Converted would break this line.
    Converted c{dir.Read("Out1.dfm"), dir.Read("Out1.pas"), {}, ctx.RuleHits};
    EXPECT_EQ(test::WithoutTheirKind(ctx.Review), "");
    for (const Finding& f : ctx.Review.Findings())
        c.Findings.push_back(
            std::string(f.Level == Finding::Severity::Note ? "Note " : "Warning ") +
            std::to_string(f.Line) + ": " + f.Message);
    return c;
}

// Compares whole strings, so a finding must match in level, line and every word.
bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(RulesRun, TheRulesOfEverySectionApplyToWhatThePassesWrote) {
    const RuleSet rules = ParseRules(test::ReadFixture("rules/extended.toml"), "extended.toml");
    const Converted c = Convert(&rules);
    // Of the label's properties SynLigne is gone, OldName has become Tag, and Alignment has a new
    // value under its old name. SynTitreCol stays because a rule keeps it. The Shape line of Rule1
    // was written by a set rule.
    EXPECT_EQ(c.Form, "object Form1: TForm1\r\n"
                      "  Left = 0\r\n"
                      "  object Report1: TZorvan\r\n"
                      "    object Band1: TZVBand\r\n"
                      "      BandType = rbDetail\r\n"
                      "      object Title: TZVLabel\r\n"
                      "        Left = 8\r\n"
                      "        Caption = 'Total'\r\n"
                      "        Alignment = taRightJustify\r\n"
                      "        SynTitreCol = True\r\n"
                      "        Tag = 4\r\n"
                      "      end\r\n"
                      "      object Rule1: TZVShape\r\n"
                      "        Left = 40\r\n"
                      "        Height = 30\r\n"
                      "        Pen.Width = 2\r\n"
                      "        Shape = zvsVertLine\r\n"
                      "      end\r\n"
                      "    end\r\n"
                      "  end\r\n"
                      "end\r\n");
    // The copy of the library's unit is converted as that unit; the others
    // are replaced or removed after the conversion. The implementation's
    // uses clause named Gone a second time, which the conversion removed.
    EXPECT_NE(c.Unit.find("uses\r\n  Windows, Zorvax, ZVExpr, Zvctrls, NewHelpers;\r\n\r\ntype"),
              std::string::npos)
        << c.Unit;
    EXPECT_NE(c.Unit.find("    Rule1: TZVShape;\r\n"), std::string::npos);
    // Searches the whole unit, so the name must be gone from both uses clauses.
    EXPECT_EQ(c.Unit.find("Gone"), std::string::npos);
    // Members: a removed one's statement goes (an empty one is left where
    // the statement stands alone), a renamed one is named anew, a kept one
    // stays; the changed class is changed in code too.
    EXPECT_NE(c.Unit.find("begin\r\n"
                          "  if Ready then ;\r\n"
                          "  Report1.EnRupture := True;\r\n"
                          "  Report1.ReportTitle := 'Ledger';\r\n"
                          "  TZVShape(FindComponent('Rule1')).Tag := 1;\r\n"
                          "end;\r\n"),
              std::string::npos)
        << c.Unit;

    // Nothing is left to warn of: the dropped, the kept and the renamed.
    for (const std::string& f : c.Findings)
        EXPECT_EQ(f.rfind("Warning", 0), std::string::npos) << f;
    for (const char* note :
         {"Note 6: rule * drop SynLigne: Title (TZVLabel): property SynLigne = 2 was removed",
          "Note 6: rule tzvlabel OldName -> Tag: Title (TZVLabel): property OldName is now Tag",
          "Note 6: rule tzvlabel Alignment taLeftJustify -> taRightJustify: Title (TZVLabel): "
          "Alignment = taLeftJustify is now Alignment = taRightJustify",
          "Note 14: rule TZVLigne -> TZVShape: Rule1 (TZVLigne): now of class TZVShape",
          "Note 14: rule TZVLigne set Shape = zvsVertLine: Rule1 (TZVLigne): Shape = "
          "zvsVertLine was written",
          "Note 14: rule TZVLigne -> TZVShape: Rule1 (TZVLigne): field declared as TZVShape",
          "Note 6: rule hzorvrp -> Zorvan: HZorvRP converted as Zorvan",
          "Note 7: rule Gone -> \"\": Gone was removed from the uses clause",
          "Note 19: uses clause: Gone was named before, on line 7; removed here, as Delphi "
          "stops at a unit named twice",
          "Note 24: rule TZorvan.ZVPrinter.OnSynZoom -> remove: the statement with "
          "Report1.ZVPrinter.OnSynZoom was removed",
          "Note 26: rule TZorvan.OldTitle -> ReportTitle: Report1.OldTitle now names ReportTitle",
          "Note 27: rule TZVLigne -> TZVShape: TZVLigne in code is now TZVShape"})
        EXPECT_TRUE(Has(c.Findings, note)) << note;

    // Each rule counted where it applied; the one for a class the tree
    // lacks is stale.
    EXPECT_EQ(c.Hits, (RuleHits{1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 0, 2, 1, 1}));
    const std::vector<Finding> stale = StaleRules(rules, c.Hits);
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(test::WithoutTheirKind(stale), "");
    EXPECT_EQ(stale[0].Line, 21);
    EXPECT_EQ(stale[0].Message, "rule TZVMemo drop NeverThere matched nothing in this run");
}

// A rule may write a value that does not read: the form then fails as it is
// saved, alike whether it is saved as text or as binary, and nothing is
// written.
TEST(RulesRun, AValueThatDoesNotReadFailsTheFormSavedAsTextOrBinary) {
    // The value opens a Pascal string and does not close it. The TOML around it is sound, so the
    // rules are read without complaint and the error shows only when the form is saved.
    const RuleSet rules =
        ParseRules("[classes.\"*\"]\nset = { Caption = \"'broken\" }\n", "broken.toml");
    // Gathered across both rounds, so that the two messages can be compared after the loop.
    std::vector<std::string> failures;
    for (const bool asText : {true, false}) {
        test::TempDir dir;
        dir.Write("Rep1.dfm", test::ReadFixture("rules/tree/Rep1.dfm"));
        dir.Write("Rep1.pas", test::ReadFixture("rules/tree/Rep1.pas"));
        test::RecordingWindow win;
        win.AsText = asText;
        win.Source = dir.File("Rep1");
        win.Dest = dir.File("Out1");
        ConversionContext ctx;
        ctx.Rules = &rules;
        try {
            btnConvertClick(ctx, win);
            ADD_FAILURE() << "converted";
        } catch (const Error& e) {
            const std::string message = e.what();
            const std::string source = dir.File("Rep1.dfm");
            // This must be a fatal check: if the path were not found, npos plus its length would
            // wrap round and the next line would cut at a wrong place.
            ASSERT_NE(message.find(source), std::string::npos) << message;
            // The temporary folder differs from round to round, so only the text after the path
            // can be compared.
            failures.push_back(message.substr(message.find(source) + source.size()));
        }
        // Neither output file may exist, nor any working file beside the sources.
        EXPECT_EQ(test::Listing(dir.Path()), (std::set<std::string>{"Rep1.dfm", "Rep1.pas"}));
    }
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0],
              ": the converted form cannot be read (Invalid string constant); nothing was written");
    EXPECT_EQ(failures[1], failures[0]);
}

// The run without rules also shows what the rules of the first test take care of: the unknown
// class TZVLigne, the leftover SynLigne and the member EnRupture.
TEST(RulesRun, WithoutRulesOrWithRulesThatMatchNothingTheOutputIsTheSame) {
    const Converted plain = Convert(nullptr);
    EXPECT_TRUE(Has(plain.Findings,
                    "Warning 14: Rule1 (TZVLigne): no conversion rule for this class; the class "
                    "was kept as it is"));
    EXPECT_NE(plain.Form.find("SynLigne = 2"), std::string::npos);
    EXPECT_TRUE(Has(plain.Findings,
                    "Warning 25: Report1 (TZorvan): Zorvane 3 has no member EnRupture on this "
                    "class (neither published nor seen in Zorvane 3 code); Delphi stops compiling "
                    "here. Change the line by hand"));
    // Near misses: SynLigne does occur in the tree, but on a TZVLabel, and no uses clause names
    // Nowhere.
    const RuleSet unused = ParseRules("[classes.TZVMemo]\ndrop = [\"SynLigne\"]\n"
                                      "[units]\nNowhere = \"\"\n",
                                      "unused.toml");
    const Converted same = Convert(&unused);
    EXPECT_EQ(same.Form, plain.Form);
    EXPECT_EQ(same.Unit, plain.Unit);
    EXPECT_EQ(same.Findings, plain.Findings);
    // Both rules are stale, one of a class and one of a unit, though neither changed the output.
    EXPECT_EQ(StaleRules(unused, same.Hits).size(), 2u);
}

TEST(RulesRun, UsesClausesStayValidWhateverUnitGoes) {
    // The three rules remove a name, replace one, and map one to itself; the last must leave its
    // clause alone.
    const RuleSet rules =
        ParseRules("[units]\nGone = \"\"\nOld = \"Kept\"\nSame = \"Same\"\n", "u");
    // A name goes together with one comma, whether it stands first, last or between others. If it
    // was the only one, the keyword, the semicolon and the line go too, since a uses clause
    // without names does not compile. Line breaks between the remaining names stay, which is why a
    // blank can be left after "A,".
    struct Case {
        const char* Unit;
        const char* After;
    } cases[] = {
        {"uses Gone, A;", "uses A;"},
        {"uses A, Gone;", "uses A;"},
        {"uses A, Gone, B;", "uses A, B;"},
        {"uses\r\n  A,\r\n  Gone;", "uses\r\n  A;"},
        {"uses\r\n  A, Gone,\r\n  B;", "uses\r\n  A, \r\n  B;"},
        {"x;\r\nuses Gone;\r\ny", "x;\r\ny"},
        {"uses\r\n  Gone;\r\ny", "y"},
        // Comments and strings are not uses.
        {"uses A, {Gone,} B; // Gone\r\n'Gone'", "uses A, {Gone,} B; // Gone\r\n'Gone'"},
        // A new name the clause has already: the old one goes.
        {"uses Old, Kept;", "uses Kept;"},
        {"uses old, B;", "uses Kept, B;"},
        {"uses Same, B;", "uses Same, B;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Unit);
        // A new context for each case, so that no count or finding carries over to the next.
        ConversionContext ctx;
        ctx.Rules = &rules;
        ctx.FConvert.PasOut.LoadFromText(c.Unit);
        ApplyUnitRules(ctx);
        // The list of lines writes a line end after the last line as well, so one is added to the
        // expected text.
        EXPECT_EQ(ctx.FConvert.PasOut.Text(), std::string(c.After) + "\r\n");
    }
}

TEST(RulesRun, ARemovedMemberTakesItsWholeStatementOnlyWhereItIsOne) {
    // The rule names a class and then the path of the member. In code it applies to an object
    // known to be of that class, here R.Z.On.
    const RuleSet rules = ParseRules("[members]\n\"TZorvan.Z.On\" = \"remove\"\n", "m");
    // A statement that fills its lines takes them along, even when it runs over two. Inside a line
    // only the statement itself goes: "begin  end" keeps both blanks, and "then  else" stays valid
    // because Pascal allows an empty statement. Comments and strings are left as they are.
    struct Case {
        const char* Unit;
        const char* After;
    } cases[] = {
        {"begin\r\n  R.Z.On := nil;\r\nend;", "begin\r\nend;"},
        {"begin\r\n  r.z.on :=\r\n    Handler(1, [2]);\r\n  X := 1;\r\nend;",
         "begin\r\n  X := 1;\r\nend;"},
        {"begin R.Z.On := nil end;", "begin  end;"},
        {"if A then R.Z.On := nil else B;", "if A then  else B;"},
        // In an expression, through another object or a with statement:
        // left to the code check.
        {"if R.Z.On = nil then X := 1;", "if R.Z.On = nil then X := 1;"},
        {"begin Q.Z.On := nil; end;", "begin Q.Z.On := nil; end;"},
        {"with R do Z.On := nil;", "with R do Z.On := nil;"},
        {"{ R.Z.On := nil; } S := 'R.Z.On := nil;';", "{ R.Z.On := nil; } S := 'R.Z.On := nil;';"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Unit);
        ConversionContext ctx;
        ctx.Rules = &rules;
        // ApplyMemberRules runs here without the passes before it, so the facts about the fields
        // are set by hand. They are what ties R to TZorvan.
        ctx.FCodeFacts.SetFields({CodeFacts::HashOf("R"), CodeFacts::HashOf("Q")});
        ctx.FCodeFacts.Add(CodeFacts::Kind::Converted, "R", "TZorvan");
        // Q has the same member path but another class, so its statement must stay.
        ctx.FCodeFacts.Add(CodeFacts::Kind::Printable, "Q", "TZVLabel");
        ctx.FConvert.PasOut.LoadFromText(c.Unit);
        ApplyMemberRules(ctx);
        EXPECT_EQ(ctx.FConvert.PasOut.Text(), std::string(c.After) + "\r\n");
    }
}

} // namespace
} // namespace zv
