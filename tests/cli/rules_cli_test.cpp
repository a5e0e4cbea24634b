// --rules on the command line, and the rules command's draft.
#include "rules/sha256.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

namespace zv {
namespace {

using test::RunCli;

// Each test builds its own Tree, so a run starts from one form pair under src, a rules file beside
// that folder, and no output. Keeping rules.toml outside src means commands given the src folder
// don't meet it among the forms.
struct Tree {
    test::TempDir dir;
    Tree() {
        std::filesystem::create_directories(dir.Path() / "src");
        dir.Write("src/Rep1.dfm", test::ReadFixture("rules/tree/Rep1.dfm"));
        dir.Write("src/Rep1.pas", test::ReadFixture("rules/tree/Rep1.pas"));
        dir.Write("rules.toml", test::ReadFixture("rules/extended.toml"));
    }
    std::string File(const std::string& name) const { return dir.File(name); }
};

// Five command lines go through the same checks: four name a rules file of the wrong shape, the
// fifth one that was never written. Exit code 2 stands for bad usage here, as against 1 for a
// check that finds something.
TEST(CliRules, ABadRulesFileIsBadUsageAndNothingIsConverted) {
    Tree t;
    t.dir.Write("bad.toml", "[classes.TZVLabel]\ndrop = \"SynLigne\"\n");
    const std::string bad = t.File("bad.toml");
    const std::string message = "zvconvert-cli: rules file " + bad +
                                ", line 2, column 8: expected a list of property names";
    for (const std::string& args :
         {"convert --rules " + bad + " " + t.File("src/Rep1") + " " + t.File("Out1"),
          "migrate --rules " + bad + " --out " + t.File("out") + " " + t.File("src"),
          "check --rules " + bad + " " + t.File("src"),
          "rules --rules " + bad + " " + t.File("src"),
          "convert --rules " + t.File("missing.toml") + " " + t.File("src/Rep1") + " " +
              t.File("Out1")}) {
        SCOPED_TRACE(args);
        const test::CliResult r = RunCli(args, t.dir);
        EXPECT_EQ(r.code, 2);
        // The run with missing.toml fails for another reason, so its wording isn't compared; its
        // exit code, empty output and absent files still are.
        if (args.find("missing") == std::string::npos) {
            // rfind with position 0 can match only at the start, so this is a prefix test: the
            // message must come first, and more text may follow it. Both sides go through Slashes
            // because they hold a path.
            EXPECT_EQ(test::Slashes(r.err).rfind(test::Slashes(message), 0), 0u) << r.err;
        }
        EXPECT_EQ(r.out, "");
        // All five runs share one folder, so anything a failed run left here would also fail the
        // runs after it.
        EXPECT_FALSE(std::filesystem::exists(t.dir.Path() / "Out1.pas"));
        EXPECT_FALSE(std::filesystem::exists(t.dir.Path() / "out"));
    }
}

// Both report options are pointed at the rules file itself. The refusal has to come even with
// --dry-run.
TEST(CliRules, AReportInThePlaceOfTheRulesFileIsBadUsage) {
    Tree t;
    const std::string rules = t.File("rules.toml");
    for (const std::string& report : {"--report " + rules, "--html " + rules}) {
        SCOPED_TRACE(report);
        const test::CliResult r = RunCli(
            "migrate --dry-run --rules " + rules + " " + report + " " + t.File("src"), t.dir);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(test::Slashes(r.err).rfind(test::Slashes("zvconvert-cli: The report " + rules +
                                                           " is the rules file of this run"),
                                             0),
                  0u)
            << r.err;
        // The file was written from this fixture, so equality shows that the refused run left it
        // untouched, and that the second pass starts with intact rules.
        EXPECT_EQ(t.dir.Read("rules.toml"), test::ReadFixture("rules/extended.toml"));
    }
}

TEST(CliRules, MigrateReportsTheRulesFileAndHowOftenEachRuleApplied) {
    Tree t;
    const test::CliResult r = RunCli("migrate --rules " + t.File("rules.toml") + " --out " +
                                         t.File("out") + " " + t.File("src"),
                                     t.dir);
    EXPECT_EQ(r.code, 0) << r.err;
    // No warning is left; the stale rule is named in the summary.
    EXPECT_EQ(r.out.find("Warning"), std::string::npos) << r.out;
    EXPECT_NE(test::Slashes(r.out).find(
                  test::Slashes(t.File("rules.toml")) +
                  "(21): Note: rule TZVMemo drop NeverThere matched nothing in this run\n"),
              std::string::npos)
        << r.out;
    // Looks in the converted form itself, so the counts below aren't the only proof that the rules
    // took effect.
    EXPECT_NE(t.dir.Read("out/Rep1.dfm").find("object Rule1: TZVShape"), std::string::npos);

    // No --report is given: report.json and report.html are expected in the --out folder by
    // default.
    const nlohmann::json report = nlohmann::json::parse(t.dir.Read("out/report.json"));
    const nlohmann::json& rules = report.at("rules");
    EXPECT_EQ(test::Slashes(rules.at("file")), test::Slashes(t.File("rules.toml")));
    // The digest is computed from the rules file as it lies on disk, so editing the fixture
    // doesn't break this line, though it may break the counts and positions below.
    EXPECT_EQ(rules.at("sha256"), Sha256Hex(t.dir.Read("rules.toml")));
    // This must be an ASSERT: the lines below index entries 2 and 10, and operator[] on a const
    // json array doesn't check its bounds. The number and the indexes follow extended.toml.
    ASSERT_EQ(rules.at("rules").size(), 14u);
    // The whole object is compared, so a member added to a rule's entry fails here as well.
    EXPECT_EQ(rules.at("rules")[2],
              (nlohmann::json{{"rule", "Gone -> \"\""}, {"line", 5}, {"applied", 1}}));
    // A rule that matched nothing stays in the list with a count of 0 instead of being left out.
    EXPECT_EQ(rules.at("rules")[10].at("applied"), 0);
    ASSERT_EQ(rules.at("findings").size(), 1u);
    EXPECT_EQ(rules.at("findings")[0].at("kind"), "rule_stale");

    // The page's summary says the same, escaped for HTML.
    const std::string page = t.dir.Read("out/report.html");
    EXPECT_NE(test::Slashes(page).find("<p id=\"rules-file\">Rules file " +
                                       test::Slashes(t.File("rules.toml")) + ", SHA-256 <code>" +
                                       Sha256Hex(t.dir.Read("rules.toml")) + "</code></p>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<tr><td>Gone -&gt; &quot;&quot;</td><td class=\"n\">5</td>"
                        "<td class=\"n\">1</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr class=\"note\"><td class=\"sev\">Note</td><td class=\"n\">21</td>"
                        "<td>rule TZVMemo drop NeverThere matched nothing in this run</td></tr>"),
              std::string::npos);
    // Before the reports' data, so no form text can be taken for it.
    EXPECT_LT(page.find("id=\"rules\""), page.find("id=\"zv-data\""));

    // Without the rules there is no such member.
    const test::CliResult plain =
        RunCli("migrate --out " + t.File("plain") + " " + t.File("src"), t.dir);
    EXPECT_EQ(plain.code, 0) << plain.err;
    EXPECT_FALSE(nlohmann::json::parse(t.dir.Read("plain/report.json")).contains("rules"));
    // The search is case-sensitive and covers the whole page, so the word "Rules" may not stand
    // anywhere in it, fixed text included, when no rules file is given.
    EXPECT_EQ(t.dir.Read("plain/report.html").find("Rules"), std::string::npos);
    // The counterpart of the check for no warnings above: the same tree does warn without rules,
    // so their absence there is the work of the rules file.
    EXPECT_NE(plain.out.find("Warning"), std::string::npos);
}

// The same form is checked twice, and only --rules differs: exit code 1 without it, 0 and no
// output with it. The label's SynTitreCol is what the rules settle.
TEST(CliRules, CheckCountsWhatTheRulesKeepAsPublished) {
    Tree t;
    t.dir.Write("src/Out.dfm", "object F: TF\r\n  object R: TZorvan\r\n    object L: TZVLabel\r\n"
                               "      SynTitreCol = True\r\n    end\r\n  end\r\nend\r\n");
    // The path of the one form is passed, not the folder, so Rep1 beside it has no part in the
    // exit code.
    const std::string form = t.File("src/Out.dfm");
    EXPECT_EQ(RunCli("check " + form, t.dir).code, 1);
    const test::CliResult r = RunCli("check --rules " + t.File("rules.toml") + " " + form, t.dir);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(CliRules, TheDraftListsWhatNoRuleDecidesYet) {
    Tree t;
    test::CliResult r = RunCli("rules -j 2 " + t.File("src"), t.dir);
    EXPECT_EQ(r.code, 0) << r.err;
    // The full text is compared, so order and wording count. Table headers stand uncommented while
    // each decision is a comment. A property's line ends with its value, as in "OldName: 1 object
    // in 1 report; 4", and all three undecided properties are proposed under drop, with keep left
    // empty.
    EXPECT_EQ(r.out,
              "# A first draft of a rules file (zvconvert-cli --rules FILE), from 1 report.\n"
              "# Each decision is a commented-out line: uncomment it, or change it.\n"
              "\n"
              "[units]\n"
              "# A copy of a Zorvane 1 unit: \"Zorvan\"; any other: its new name, or \"\" to "
              "remove it.\n"
              "# Gone = \"Gone\"  # in 1 report\n"
              "# HZorvRP = \"Zorvan\"  # in 1 report; \"Zorvan\" if it is a copy of Zorvane 1's "
              "unit\n"
              "# OldHelpers = \"OldHelpers\"  # in 1 report\n"
              "\n"
              "[members]\n"
              "# Members of Zorvane 3 classes that code names and Zorvane 3 lacks: \"keep\" (the\n"
              "# project's components have them), \"remove\" (the statement goes) or a new name.\n"
              "# \"TZorvan.EnRupture\" = \"keep\"  # 1 line in 1 report\n"
              "# \"TZorvan.OldTitle\" = \"keep\"  # 1 line in 1 report\n"
              "# \"TZorvan.ZVPrinter.OnSynZoom\" = \"keep\"  # 2 lines in 1 report\n"
              "\n"
              "[classes.TZVLabel]\n"
              "# OldName: 1 object in 1 report; 4\n"
              "# SynLigne: 1 object in 1 report; 2\n"
              "# SynTitreCol: 1 object in 1 report; True\n"
              "# Zorvane 3 publishes none of these on TZVLabel: drop what the port lacks, keep "
              "what it has.\n"
              "# drop = [\"OldName\", \"SynLigne\", \"SynTitreCol\"]\n"
              "# keep = []\n"
              "\n"
              "[classes.TZVLigne]\n"
              "# 1 object in 1 report, of a class no rule converts; shares 3 of 5 properties "
              "with TZVShape\n"
              "# class = \"TZVShape\"\n");
    // The draft goes to standard output only; the source folder must hold just its two files. This
    // has to be checked before OldHelpers.pas is added below.
    EXPECT_EQ(test::Listing(t.dir.Path() / "src"), (std::set<std::string>{"Rep1.dfm", "Rep1.pas"}));

    // A unit of the tree is the project's own; what the file decides is gone.
    t.dir.Write("src/OldHelpers.pas", "unit OldHelpers;\r\n");
    // Settles one unit, one member and two of the label's three properties. OldHelpers isn't in
    // it: that name must vanish because its unit now lies in the tree.
    t.dir.Write("part.toml", "[units]\nHZorvRP = \"Zorvan\"\n[classes.TZVLabel]\n"
                             "drop = [\"SynLigne\"]\nkeep = [\"SynTitreCol\"]\n"
                             "[members]\n\"TZorvan.EnRupture\" = \"keep\"\n");
    r = RunCli("rules --rules " + t.File("part.toml") + " " + t.File("src"), t.dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("# Only what " + t.File("part.toml") + " does not decide yet.\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("# Gone = "), std::string::npos);
    // Of OldName, SynLigne and SynTitreCol, one is dropped and one kept by part.toml, which leaves
    // OldName alone in the proposal.
    EXPECT_NE(r.out.find("# drop = [\"OldName\"]\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("# \"TZorvan.OldTitle\" = \"keep\""), std::string::npos);
    // A decided name may not appear anywhere in the output, not even in an explaining comment, so
    // adding one to the draft's fixed text would fail here.
    for (const char* decided : {"HZorvRP", "OldHelpers", "SynLigne", "SynTitreCol", "EnRupture"})
        EXPECT_EQ(r.out.find(decided), std::string::npos) << decided;

    // A name the conversion writes on other objects of the class, carried
    // over from the source, is as unknown as the run says.
    std::filesystem::create_directories(t.dir.Path() / "shapes");
    // A folder of its own keeps Rep1 out of the counts, so "1 object in 1 report" can only mean
    // Frame1 in Rep2, whose AutoSize = False gives the value at the end of the expected line.
    t.dir.Write("shapes/Rep2.pas", test::ReadFixture("rules/tree/Rep1.pas"));
    t.dir.Write("shapes/Rep2.dfm", "object Form1: TForm1\r\n  object Report1: TZorvane\r\n"
                                   "    object Frame1: TZVShape\r\n      AutoSize = False\r\n"
                                   "    end\r\n  end\r\nend\r\n");
    r = RunCli("rules " + t.File("shapes"), t.dir);
    EXPECT_NE(r.out.find("[classes.TZVShape]\n# AutoSize: 1 object in 1 report; False\n"),
              std::string::npos)
        << r.out;
}

} // namespace
} // namespace zv
