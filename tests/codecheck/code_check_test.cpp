// The code check of the converted unit: a whole run of a pair with a case of
// every rule, with and without --preserve, byte for byte; then statements
// of a unit checked against what the form passes left, one table.
#include "codecheck/code_check.h"
#include "core/run.h"
#include "inherit/ancestor_index.h"
#include "state/finding_kinds.h"
#include "state/quiet_window.h"
#include "support/fixture_run.h"
#include "support/printed_review.h"
#include "support/temp_dir.h"

#include "base/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace zv {
namespace {

struct CodeCheckRun : testing::TestWithParam<bool> {};

TEST_P(CodeCheckRun, ChecksAndRewritesTheOrdersUnit) {
    const bool preserve = GetParam();
    const test::FixtureRun run = test::RunFixturePair("codecheck", "Orders", preserve);
    ASSERT_EQ(run.Outcome, RunOutcome::Converted);
    const std::string expected =
        preserve ? "codecheck/OrdersZV3.preserve.expected" : "codecheck/OrdersZV3.expected";
    // The rewrites change the unit only.
    EXPECT_EQ(run.Dfm, test::ReadFixture("codecheck/OrdersZV3.expected.dfm"));
    EXPECT_EQ(run.Pas, test::ReadFixture(expected + ".pas"));
    EXPECT_EQ(run.Review, test::ReadFixture(expected + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Option, CodeCheckRun, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Preserve" : "Without");
                         });

// A descendant's code names the fields its ancestor's unit declares, with
// or without --preserve: converted alone, and as each of two descendants
// that share their ancestor's conversion in a run over a tree.
TEST(CodeCheck, ADescendantsCodeIsCheckedAgainstItsAncestorsFields) {
    for (const bool preserve : {false, true}) {
        test::TempDir dir;
        for (const char* file : {"Base.dfm", "Base.pas"})
            dir.Write(file, test::ReadFixture(std::string("preserve/") + file));
        const std::string childPas =
            ReplaceAll(test::ReadFixture("preserve/Child.pas"),
                       "procedure TChild.ExtraBeforePrint(var PrintBand: Boolean);\r\nbegin",
                       "procedure TChild.ExtraBeforePrint(var PrintBand: Boolean);\r\nbegin\r\n"
                       "  Rep.SynZoom := 1; Head.Caption := 'x';");
        const std::vector<std::string> children{"", "a/", "b/"};
        std::vector<std::string> forms{dir.File("Base.dfm")};
        for (const std::string& at : children) {
            std::filesystem::create_directories(test::Utf8Path(dir.File(at)));
            dir.Write(at + "Child.dfm", test::ReadFixture("preserve/Child.dfm"));
            dir.Write(at + "Child.pas", childPas);
            if (!at.empty())
                forms.push_back(dir.File(at + "Child.dfm"));
        }
        const FormIndex index(forms);
        for (const std::string& at : children) {
            QuietWindow win;
            win.Source = dir.File(at + "Child.pas");
            win.Dest = dir.File(at + "ChildZV3.pas");
            ConversionContext ctx;
            ctx.Preserve = preserve;
            if (!at.empty())
                ctx.FFormIndex = &index;
            ASSERT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted) << at;
            std::vector<std::string> members;
            for (const Finding& f : ctx.Review.Findings())
                if (std::string_view(KindOf(f.Message).Id) == "code_unknown_member")
                    members.push_back(f.Component + "@" + std::to_string(f.Line));
            EXPECT_EQ(members, (std::vector<std::string>{"Rep@26", "Head@26"}))
                << preserve << " " << at;
        }
    }
}

// The unit around a routine body; the body begins at line BodyLine.
constexpr int BodyLine = 17;
std::string UnitWith(const std::string& body) {
    return "unit U;\r\ninterface\r\ntype\r\n  TF = class(TForm)\r\n    Lbl: TZVLabel;\r\n"
           "    Band: TZVBand;\r\n    G, G2: TZVGroup;\r\n    Report: TZorvan;\r\n"
           "    Link: TZVDetailLink;\r\n    Lost: TZVDetailLink;\r\n    Counter: Integer;\r\n"
           "  end;\r\nimplementation\r\nprocedure TF.Run;\r\nvar R: TZorvan;\r\nbegin\r\n" +
           body + "\r\nend;\r\nend.\r\n";
}

// What the form passes left: NotField is on the form but not declared.
void AddOrdersFacts(CodeFacts& facts) {
    using Kind = CodeFacts::Kind;
    facts.Add(Kind::Printable, "Lbl", "TZVLabel");
    facts.Add(Kind::Converted, "Band", "TZVBand");
    facts.Add(Kind::Converted, "G", "TZVGroup");
    facts.Add(Kind::GroupDataSet, "G", "DS");
    facts.Add(Kind::Converted, "G2", "TZVGroup");
    facts.Add(Kind::Converted, "Report", "TZorvan");
    facts.Add(Kind::Printable, "NotField", "TZVLabel");
    facts.Add(Kind::Link, "Link", "Sub");
    facts.Add(Kind::Link, "Lost", "");
}

struct Checked {
    std::vector<std::string> Findings; // "kind@line in the body"
    std::string Body;                  // the body as the check left it
};

Checked Check(const std::string& body, bool preserve, CodeRules rules = {}) {
    ConversionContext ctx;
    ctx.FSrcPasName = "U.pas";
    ctx.FConvert.PasIn.LoadFromText(UnitWith(body));
    ctx.FConvert.PasOut = ctx.FConvert.PasIn;
    CollectUnitFields(ctx);
    AddOrdersFacts(ctx.FCodeFacts);
    ctx.FCodeRules = std::move(rules);
    ctx.Preserve = preserve;
    CheckUnitCode(ctx);
    Checked checked;
    for (const Finding& f : ctx.Review.Findings())
        checked.Findings.push_back(std::string(KindOf(f.Message).Id) + "@" +
                                   std::to_string(f.Line - BodyLine + 1));
    const StringList& out = ctx.FConvert.PasOut;
    for (std::size_t i = BodyLine - 1; i + 2 < out.Count(); ++i)
        checked.Body += std::string(out[i]) + (i + 3 < out.Count() ? "\n" : "");
    return checked;
}

using Kinds = std::vector<std::string>;

TEST(CodeCheck, NamesWhatDoesNotCompileAndRewritesWhatKeepsItsBehaviour) {
    const struct {
        const char* Body;
        Kinds Without;
        const char* Preserved; // the body with --preserve; null: unchanged
    } cases[] = {
        // A member neither vocabulary has, in any letter case, at the line
        // of the member; a declared name or a platform member is not one.
        {"lbl.syndata := 1;", {"code_unknown_member@1"}, nullptr},
        {"Lbl.\r\n  SynData := 1;", {"code_unknown_member@2"}, nullptr},
        {"Lbl.Caption := 'a'; Lbl.Font.Size := 3; Lbl.Free; Band.ForceNewPage := True;",
         {},
         nullptr},
        {"NotField.SynData := 1;", {}, nullptr},
        {"// Lbl.SynData := 1;\r\nX := 'Lbl.SynData'; { Lost.Free }", {}, nullptr},
        // Two deep only for the library's own objects.
        {"Report.ZVPrinter.Free; Report.Frame.DrawTop := True; Report.Frame.Glow := 1;",
         {"code_unknown_member@1"},
         nullptr},
        // Casts, locals of a report class, with statements.
        {"TZVLabel(C).SynData := 1;\r\n(C as TZVLabel).SynLigne := 2;\r\nR.ZVPrinter.OnSynZoom := "
         "nil;",
         {"code_unknown_member@1", "code_unknown_member@2", "code_unknown_member@3"},
         nullptr},
        {"with Lbl do begin\r\n  if A then begin Caption := 'a' end;\r\n  SynData := 1;\r\nend;\r\n"
         "SynLigne := 2;",
         {"code_unknown_member@3"},
         nullptr},
        {"with Lbl do Caption := 'a';\r\nSynData := 1;\r\nwith Lbl do Counter := 1;", {}, nullptr},
        // Removed components: a link's setting goes to its band; anything
        // else, or a link that found no band, stays a warning.
        {"Link.PrintBefore := True;\r\nLink.DetailBand := nil;\r\nLost.Master := Report;\r\n"
         "with Link do Master := Report;",
         {"code_rewrite_offered@1", "code_names_removed@2", "code_names_removed@3",
          "code_names_removed@4"},
         "Sub.PrintBefore := True;\nLink.DetailBand := nil;\nLost.Master := Report;\n"
         "with Link do Master := Report;"},
        // A group's literal field becomes its expression, qualified when
        // its data source gave a data set.
        {"G.DataField := 'O''K';\r\nG2.DataField := 'X';\r\nG.DataField := 'A' + B;\r\n"
         "if G.DataField = '' then;",
         {"code_rewrite_offered@1", "code_rewrite_offered@2", "code_group_field@3",
          "code_unknown_member@4"},
         "G.Expression := 'DS.O''K';\nG2.Expression := 'X';\nG.DataField := 'A' + B;\n"
         "if G.DataField = '' then;"},
        // Visible of a printable, read or set, named or in a with statement.
        {"if Lbl.Visible then Band.Visible := False;\r\nwith Lbl do Visible := True;",
         {"code_rewrite_offered@1", "code_rewrite_offered@2"},
         "if Lbl.Enabled then Band.Visible := False;\nwith Lbl do Enabled := True;"},
        // Classes and constants Zorvane 3 lacks, wherever they stand.
        {"if Band.BandType in [rbSubDetail, rbEOFSummary] then Op := zvcSUM;\r\n"
         "TZVDetailLink(C).Free;",
         {"code_old_constant@1", "code_old_constant@1", "code_old_constant@1", "code_old_class@2"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Body);
        const Checked without = Check(c.Body, false);
        EXPECT_EQ(without.Findings, c.Without);
        const Checked preserved = Check(c.Body, true);
        std::string same = c.Body;
        for (std::size_t at; (at = same.find('\r')) != std::string::npos;)
            same.erase(at, 1);
        EXPECT_EQ(without.Body, same);
        EXPECT_EQ(preserved.Body, c.Preserved ? c.Preserved : same);
        // With --preserve each offered rewrite is a note instead.
        Kinds expected = c.Without;
        for (std::string& kind : expected)
            if (kind.starts_with("code_rewrite_offered"))
                kind.replace(0, 20, "code_rewritten");
        EXPECT_EQ(preserved.Findings, expected);
    }
}

TEST(CodeCheck, OldUnitsAndClassesOutsideRoutinesAreNamed) {
    ConversionContext ctx;
    ctx.FConvert.PasIn.LoadFromText(
        "unit U;\r\ninterface\r\nuses Zorvax;\r\nimplementation\r\nuses SysUtils,\r\n  Zorvan;\r\n"
        "initialization\r\n  RegisterClass(TZorvane);\r\nend.\r\n");
    ctx.FConvert.PasOut = ctx.FConvert.PasIn;
    CheckUnitCode(ctx);
    ASSERT_EQ(ctx.Review.Findings().size(), 2u);
    EXPECT_EQ(ctx.Review.Findings()[0].Line, 6);
    EXPECT_STREQ(KindOf(ctx.Review.Findings()[0].Message).Id, "code_old_unit");
    EXPECT_EQ(ctx.Review.Findings()[1].Line, 8);
    EXPECT_STREQ(KindOf(ctx.Review.Findings()[1].Message).Id, "code_old_class");
}

// What a project's rules keep, or decide about, is not named.
TEST(CodeCheck, RulesKeepOrDecideMembers) {
    const std::string body = "Lbl.SynData := 1;\r\nReport.ZVPrinter.OnSynZoom := nil;";
    EXPECT_EQ(Check(body, false).Findings.size(), 2u);
    CodeRules kept;
    kept.Kept = {{"tzvlabel", "syndata"}, {"*", "ZVPrinter.OnSynZoom"}};
    EXPECT_TRUE(Check(body, false, kept).Findings.empty());
    CodeRules decided;
    decided.Members = {{"TZVLabel.SynData", "remove"}, {"TZorvan.ZVPrinter.OnSynZoom", "keep"}};
    EXPECT_TRUE(Check(body, false, decided).Findings.empty());
}

// Statements cut anywhere, comments and literals left open, with
// statements without their do: the check reads them all, and rewrites
// only whole tokens.
TEST(CodeCheck, GarbageCodeIsReadWithoutFailing) {
    static const char* const pieces[] = {"with ",
                                         "Lbl",
                                         "Link",
                                         "G",
                                         "Report",
                                         " do ",
                                         "begin ",
                                         "end",
                                         ";",
                                         ".",
                                         ":=",
                                         "'x'",
                                         "'",
                                         "(",
                                         ")",
                                         " as TZVLabel",
                                         "TZVLabel",
                                         "Visible",
                                         "DataField",
                                         "PrintBefore",
                                         "ZVPrinter",
                                         "{",
                                         "}",
                                         "(*",
                                         "*)",
                                         "//",
                                         "\r\n",
                                         " ",
                                         ",",
                                         "implementation\r\n",
                                         "initialization",
                                         "var ",
                                         "R: TZorvan;",
                                         "rbSubDetail"};
    std::mt19937 rng(20270105);
    for (int round = 0; round < 300; ++round) {
        std::string body;
        for (int i = static_cast<int>(rng() % 80); i > 0; --i)
            body += pieces[rng() % std::size(pieces)];
        SCOPED_TRACE(body);
        for (const bool preserve : {false, true})
            ASSERT_NO_THROW(Check(body, preserve));
    }
}

} // namespace
} // namespace zv
