/*
 * Runs whole migrations over a small tree of pairs and checks what they leave: files, both output
 * streams, exit code and reports. Each test builds a fresh tree, takes a snapshot of it where the
 * originals matter, sets the options and calls Migrate; the snapshot has to come first because an
 * in-place run replaces its sources. The tree's Expected map, keyed by relative path, gives both
 * the outcome of each pair and the order in which pairs must appear. Converted bytes are compared
 * with a single conversion of the same pair instead of with stored results.
 */
#include "migrate/migrate_tree.h"

#include "migrate/migration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

namespace zv {

namespace {

namespace fs = std::filesystem;

using test::Migrate;
using test::Outcome;

// The relative paths in the output are counted from root: given the tree's text folder, the pair
// is Sales.dfm and not text/Sales.dfm.
MigrateOptions Options(const std::string& root, MigrateOptions::Output mode) {
    MigrateOptions o;
    o.Paths = {root};
    o.Mode = mode;
    return o;
}

// The plain progress lines, one per pair in order: "converted REL",
// "skipped REL (reason)", "failed REL: message".
std::string ProgressLines(const std::map<std::string, std::string>& expected) {
    // The outcomes are "converted", "skipped: REASON" or "failed: MESSAGE". The prefixes are 9 and
    // 8 characters long, so "skipped: unit missing" becomes "skipped REL (unit missing)". Whatever
    // is neither of the first two is taken for a failure, and substr throws if it is shorter than
    // 8 characters.
    std::string lines;
    for (const auto& [rel, what] : expected) {
        if (what == "converted")
            lines += "converted " + rel + "\n";
        else if (what.starts_with("skipped: "))
            lines += "skipped " + rel + " (" + what.substr(9) + ")\n";
        else
            lines += "failed " + rel + ": " + what.substr(8) + "\n";
    }
    return lines;
}

// The walk goes through all folders, backups included, and looks at folder names as well as file
// names, so a staging folder is found even when it is empty.
bool HasStagingLeft(const std::string& root) {
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().filename().string().starts_with(".zvmigrate-"))
            return true;
    return false;
}

} // namespace

TEST(Migration, OutFolderConvertsEveryZorvane1PairLikeConvert) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    const auto before = test::ReadTree(tree.Root);
    MigrateOptions options = Options(tree.Root, MigrateOptions::Output::OutFolder);
    options.OutDir = dir.File("out");
    const Outcome o = Migrate(options);

    // One failed pair is enough for exit code 1, although the others are converted and written.
    EXPECT_EQ(o.Code, 1); // the broken pair
    // Progress goes to the error stream and the review list and summary to the other, so the whole
    // of Err can be compared.
    EXPECT_EQ(o.Err, ProgressLines(tree.Expected));
    // The review list, then the summary; the findings are counted there.
    EXPECT_NE(o.Out.find("\n3 converted, 4 skipped, 1 failed, "), std::string::npos) << o.Out;
    // The one kind of warning there is names the option that deals with it.
    EXPECT_TRUE(test::Slashes(o.Out).ends_with(
        " notes\n"
        "  skipped (already Zorvane 3): 2\n"
        "  skipped (no Zorvane 1 report): 1\n"
        "  skipped (unit missing): 1\n"
        "  failed: bad/Broken.dfm: " +
        test::Slashes(test::BrokenFormMessage(tree.Root)) +
        "\n"
        "Most warnings (3 of 3) are of removed event handlers: run again "
        "with --preserve to keep those whose headings fit\n"
        "Report: " +
        test::Slashes(options.OutDir) + "/report.json\nPage: " + test::Slashes(options.OutDir) +
        "/report.html\n"))
        << o.Out;
    EXPECT_EQ(test::ReadTree(tree.Root), before);

    // Same names at the same relative paths, the form in the source's format,
    // and nothing for the pairs not converted.
    const auto out = test::ReadTree(options.OutDir);
    // The names come out of a map and are thus sorted by bytes: capitals first, and ZVRUB.PAS
    // before zvrub.dfm. Six files for three converted pairs, plus the two of the report.
    std::vector<std::string> names;
    for (const auto& [name, bytes] : out)
        names.push_back(name);
    // The run's report is kept there too.
    EXPECT_EQ(names, (std::vector<std::string>{"Mixed/ZVRUB.PAS", "Mixed/zvrub.dfm",
                                               "binary/deep/Sales.dfm", "binary/deep/Sales.pas",
                                               "report.html", "report.json", "text/Sales.dfm",
                                               "text/Sales.pas"}));
    struct Case {
        std::string unit, form;
        bool text;
    };
    // The flag says which format the form must be written in, and here it follows the source: the
    // form under binary/ stays binary.
    for (const Case& c : {Case{"text/Sales.pas", "text/Sales.dfm", true},
                          Case{"binary/deep/Sales.pas", "binary/deep/Sales.dfm", false},
                          Case{"Mixed/ZVRUB.PAS", "Mixed/zvrub.dfm", true}}) {
        SCOPED_TRACE(c.unit);
        const auto expected =
            test::ConvertLikeConvert(tree.Root + "/" + c.unit, tree.Root + "/" + c.form, c.text);
        // An empty result would mean that the conversion used as the measure gave nothing, and
        // comparing with it would then prove little.
        ASSERT_FALSE(expected.Unit.empty());
        EXPECT_EQ(out.at(c.unit), expected.Unit);
        EXPECT_EQ(out.at(c.form), expected.Form);
    }
    // The unit's heading keeps the capitals of its file name, even though the form beside it is
    // named in lower case.
    EXPECT_NE(out.at("Mixed/ZVRUB.PAS").find("unit ZVRUB;"), std::string::npos);
    // The search starts at the folder above both the tree and the out folder, so leftovers on
    // either side are found.
    EXPECT_FALSE(HasStagingLeft(dir.Path().string()));
}

TEST(Migration, ReviewListShowsWarningsThenTheKindsAndNotesOnlyWhenAsked) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    MigrateOptions options = Options(tree.Root + "/text", MigrateOptions::Output::DryRun);
    const Outcome warnings = Migrate(options);
    // The only option that differs between the two runs, so a difference in their output comes
    // from it.
    options.Notes = true;
    const Outcome all = Migrate(options);

    const std::string warning = "Sales.dfm(72): Warning: Group1 (TZVGroup): the OnNeedData event "
                                "handler Group1NeedData was removed; re-attach it by hand\n";
    for (const Outcome* o : {&warnings, &all}) {
        EXPECT_NE(o->Out.find(warning), std::string::npos) << o->Out;
        // The kinds and the report with most warnings come after the list,
        // before the counts.
        const std::size_t kinds = o->Out.find("\nWarnings by kind:\n  the ... event handler ... "
                                              "was removed; re-attach it by hand: ");
        const std::size_t most = o->Out.find("\nReports with most warnings:\n  Sales.dfm: ");
        const std::size_t counts = o->Out.find("\n1 converted, 0 skipped, 0 failed, ");
        // Taking the last warning with rfind shows that the whole list ends before the kinds
        // begin, not just that it starts there.
        EXPECT_LT(o->Out.rfind("): Warning: "), kinds) << o->Out;
        EXPECT_LT(kinds, most) << o->Out;
        EXPECT_LT(most, counts) << o->Out;
        // The kinds of notes are counted in both runs; the option only decides whether each note
        // is listed as well, as the two checks after the loop show.
        EXPECT_NE(o->Out.find("\nNotes by kind:\n"), std::string::npos);
    }
    EXPECT_EQ(warnings.Out.find("): Note: "), std::string::npos) << warnings.Out;
    EXPECT_NE(all.Out.find("Sales.dfm(14): Note: Title (TZVBand): property Left = 4 was removed\n"),
              std::string::npos)
        << all.Out;
}

// Both formats are forced on a text source and on a binary one, so each setting has to leave one
// form in its format and change the other.
TEST(Migration, FormFormatCanBeForced) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    for (bool text : {true, false}) {
        MigrateOptions options = Options(tree.Root, MigrateOptions::Output::OutFolder);
        options.OutDir = dir.File(text ? "text" : "binary");
        options.FormAsText = text;
        Migrate(options);
        const auto out = test::ReadTree(options.OutDir);
        // A text form here starts with the word "object", a binary one with the byte FF, so the
        // first byte tells them apart.
        for (const char* form : {"text/Sales.dfm", "binary/deep/Sales.dfm"})
            EXPECT_EQ(out.at(form)[0] == 'o', text) << form;
    }
}

// The one run folder under ROOT/zvconvert-backup, with its "/".
std::string BackupRun(const std::string& root) {
    // The name of a run folder is chosen during the run, so it is read from the disk. This fits
    // only a tree that has had a single run with backups; after a second one the count below
    // fails.
    std::vector<std::string> runs;
    for (const auto& e : fs::directory_iterator(root + "/zvconvert-backup"))
        runs.push_back(e.path().filename().string());
    // An ASSERT cannot be used in a function that returns a value. The test goes on after a
    // failure here, so the return must cope with an empty list, on which front() is not allowed.
    EXPECT_EQ(runs.size(), 1u);
    return runs.empty() ? std::string() : "zvconvert-backup/" + runs.front() + "/";
}

TEST(Migration, InPlaceKeepsBackupsAndASecondRunConvertsNothing) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    // Files named as the old backups were are ordinary files, never pairs.
    test::MigrateTree::Put(tree.Root + "/text/Sales.~dfm", "an older backup");
    const auto before = test::ReadTree(tree.Root);
    // Worked out before the run, which replaces the two files it reads.
    const auto expected = test::ConvertLikeConvert(tree.Root + "/text/Sales.pas",
                                                   tree.Root + "/text/Sales.dfm", true);
    Outcome o = Migrate(Options(tree.Root, MigrateOptions::Output::InPlace));
    EXPECT_EQ(o.Code, 1);
    auto after = test::ReadTree(tree.Root);
    EXPECT_EQ(after.at("text/Sales.pas"), expected.Unit);
    EXPECT_EQ(after.at("text/Sales.dfm"), expected.Form);
    EXPECT_EQ(after.at("text/Sales.~dfm"), "an older backup");
    const std::string run = BackupRun(tree.Root);
    EXPECT_EQ(after.at(run + "text/Sales.pas"), before.at("text/Sales.pas"));
    EXPECT_EQ(after.at(run + "text/Sales.dfm"), before.at("text/Sales.dfm"));
    EXPECT_EQ(after.at(run + "Mixed/ZVRUB.PAS"), before.at("Mixed/ZVRUB.PAS"));
    EXPECT_EQ(after.at(run + "Mixed/zvrub.dfm"), before.at("Mixed/zvrub.dfm"));
    // The binary form is still binary after being replaced in place.
    EXPECT_EQ(after.at("binary/deep/Sales.dfm")[0], '\xFF');
    // The list names every original kept, relative to the root.
    const std::string list = after.at(run + "backup-list.txt");
    for (const char* name : {"text/Sales.pas\n", "text/Sales.dfm\n", "Mixed/ZVRUB.PAS\n"})
        EXPECT_NE(list.find(name), std::string::npos) << name;
    // Skipped and failed pairs are left as they were, without backups.
    for (const char* name :
         {"bad/Broken.dfm", "bad/Broken.pas", "done/NewRep.pas", "plain/Form1.dfm"}) {
        EXPECT_EQ(after.at(name), before.at(name)) << name;
        // Only originals that were replaced belong in the backup, so a pair left alone must not
        // appear there either.
        EXPECT_EQ(after.count(run + name), 0u) << name;
    }
    // The run's report is kept with its backups.
    EXPECT_EQ(nlohmann::json::parse(after.at(run + "report.json"))["summary"]["converted"], 3);
    // Three converted pairs give six originals; with backup-list.txt, report.json and report.html
    // that makes nine new files. The converted files themselves keep their names and add nothing.
    EXPECT_EQ(after.size(), before.size() + 9);
    EXPECT_FALSE(HasStagingLeft(tree.Root));
    // The last lines say where they are.
    const std::string folder = test::Slashes(tree.Root + "/" + run);
    EXPECT_TRUE(test::Slashes(o.Out).ends_with("Report: " + folder + "report.json\nPage: " +
                                               folder + "report.html\nBackups: " + folder + "\n"))
        << o.Out;

    // The second run takes nothing from the backups for a pair; its run
    // folder holds its report alone.
    o = Migrate(Options(tree.Root, MigrateOptions::Output::InPlace));
    // The four pairs skipped before are joined by the three now converted, which gives 7, and the
    // ones already Zorvane 3 go from 2 to 5. The broken pair fails again.
    EXPECT_NE(o.Out.find("0 converted, 7 skipped, 1 failed"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("  skipped (already Zorvane 3): 5\n"), std::string::npos) << o.Out;
    auto again = test::ReadTree(tree.Root);
    std::vector<std::string> added;
    // Files new since the first run are taken out of the map, so that the rest can be compared
    // with it as a whole. Only their last name is kept, because the run folder's name is not known
    // here. erase returns the next entry, so the iterator moves on by itself only when nothing was
    // erased.
    for (auto it = again.begin(); it != again.end();)
        if (!after.count(it->first)) {
            added.push_back(it->first.substr(it->first.rfind('/') + 1));
            it = again.erase(it);
        } else {
            ++it;
        }
    EXPECT_EQ(again, after);
    EXPECT_EQ(added, (std::vector<std::string>{"backup-list.txt", "report.html", "report.json"}));
}

TEST(Migration, InPlaceWithoutBackupsKeepsNoOriginals) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    const auto before = test::ReadTree(tree.Root);
    // Only the text folder is migrated, which leaves the broken pair out and makes exit code 0
    // possible.
    MigrateOptions options = Options(tree.Root + "/text", MigrateOptions::Output::InPlace);
    options.Backup = false;
    EXPECT_EQ(Migrate(options).Code, 0);
    const auto after = test::ReadTree(tree.Root);
    // Without a backup folder the report is kept beside the tree.
    EXPECT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(nlohmann::json::parse(after.at("text/zvconvert-report.json"))["version"], 1);
    EXPECT_EQ(after.count("text/zvconvert-report.html"), 1u);
    EXPECT_NE(after.at("text/Sales.pas"), before.at("text/Sales.pas"));
    EXPECT_FALSE(fs::exists(tree.Root + "/text/zvconvert-backup"));
}

TEST(Migration, InPlaceWithoutBackupsLeavesAFormCutShortAsItIs) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    const std::string form = tree.Root + "/text/Sales.dfm";
    std::string bytes = test::ReadTree(tree.Root).at("text/Sales.dfm");
    // Cuts the form before its last end but one. If it closes with "end\r\n", that word starts 5
    // characters from the end, so a search back from size - 6 misses it and finds the one before.
    // Both are dropped, and the objects they closed stay open.
    bytes.resize(bytes.rfind("end", bytes.size() - 6));
    test::MigrateTree::Put(form, bytes);
    const auto before = test::ReadTree(tree.Root);
    MigrateOptions options = Options(tree.Root + "/text", MigrateOptions::Output::InPlace);
    // With no backup, a form written back from a partial reading could not be recovered, so a
    // failed read must leave both files of the pair untouched.
    options.Backup = false;
    options.Quiet = true;
    const Outcome o = Migrate(options);
    EXPECT_EQ(o.Code, 1);
    // The message gives the form's full path and then, in brackets, a place in it. The place
    // depends on the fixture, so only the text around it is checked.
    EXPECT_NE(o.Err.find("Sales.dfm: " + form + "("), std::string::npos) << o.Err;
    EXPECT_NE(o.Err.find("): the form does not read: "), std::string::npos) << o.Err;
    const auto after = test::ReadTree(tree.Root);
    EXPECT_EQ(after.at("text/Sales.dfm"), before.at("text/Sales.dfm"));
    EXPECT_EQ(after.at("text/Sales.pas"), before.at("text/Sales.pas"));
}

TEST(Migration, DryRunWritesNothingAndDiffsEachConvertedFile) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    const auto before = test::ReadTree(tree.Root);
    MigrateOptions options = Options(tree.Root, MigrateOptions::Output::DryRun);
    options.Diff = true;
    options.Quiet = true;
    const Outcome o = Migrate(options);
    EXPECT_EQ(test::ReadTree(tree.Root), before);
    // Quiet drops the lines for converted and skipped pairs but not the failure, so this one line
    // is all there is on the error stream.
    EXPECT_EQ(o.Err, "failed bad/Broken.dfm: " + test::BrokenFormMessage(tree.Root) + "\n");

    // One diff per unit and form of the converted pairs, in the pairs' order.
    std::vector<std::string> headers;
    std::istringstream lines(o.Out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("--- a/"))
            headers.push_back(line.substr(6));
    // Pairs are ordered by their form, and within each the unit comes before the form, unlike in a
    // sorted listing, where Sales.dfm would precede Sales.pas.
    EXPECT_EQ(headers, (std::vector<std::string>{"Mixed/ZVRUB.PAS", "Mixed/zvrub.dfm",
                                                 "binary/deep/Sales.pas", "binary/deep/Sales.dfm",
                                                 "text/Sales.pas", "text/Sales.dfm"}));
    EXPECT_NE(o.Out.find("+++ b/text/Sales.pas\n@@ -"), std::string::npos);
    // Lines starting with "-" are the source's own, which shows that the diff goes from the
    // original to the converted text and not the other way round.
    EXPECT_NE(o.Out.find("\n-  Windows, Forms, Zorvan, DB, DBTables;\n"), std::string::npos);
    EXPECT_NE(o.Out.find("\n-  object Rep: TZorvane\n"), std::string::npos);
    EXPECT_NE(o.Out.find("3 converted, 4 skipped, 1 failed"), std::string::npos);
}

TEST(Migration, ResultsDoNotDependOnTheNumberOfThreads) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    // More pairs than threads, so that they finish out of order.
    for (int i = 0; i < 12; ++i)
        for (const char* ext : {".pas", ".dfm"})
            test::MigrateTree::Put(tree.Root + "/many/R" + std::to_string(i) + ext,
                                   test::ReadFixture(std::string("cli/Sales") + ext));
    std::map<std::string, std::string> outputs[2];
    std::string stdoutText[2], stderrText[2], reports[2];
    for (int run = 0; run < 2; ++run) {
        MigrateOptions options = Options(tree.Root, MigrateOptions::Output::OutFolder);
        // Both runs use the same folder and report, because these paths are printed in the output
        // and would otherwise make the texts differ.
        options.OutDir = dir.File("out");
        options.ReportFile = dir.File("report.json");
        // One job is the measure that the run with four is compared with.
        options.Jobs = run == 0 ? 1 : 4;
        const Outcome o = Migrate(options);
        outputs[run] = test::ReadTree(options.OutDir);
        stdoutText[run] = o.Out;
        stderrText[run] = o.Err;
        reports[run] = dir.Read("report.json");
        // The second run must start without the files of the first, or it could pass on what that
        // one left. The results have been read into memory by now.
        fs::remove_all(options.OutDir);
    }
    // Three converted pairs of the tree and twelve added ones, two files each. The report adds
    // nothing here, since naming it moves it and its page out of this folder.
    EXPECT_EQ(outputs[0].size(), 6u + 24u);
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(stdoutText[0], stdoutText[1]);
    EXPECT_EQ(stderrText[0], stderrText[1]);
    EXPECT_EQ(reports[0], reports[1]);
}

TEST(Migration, ReportHoldsEveryPair) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    MigrateOptions options = Options(tree.Root, MigrateOptions::Output::OutFolder);
    options.OutDir = dir.File("out");
    options.ReportFile = dir.File("report.json");
    Migrate(options);

    const auto report = nlohmann::json::parse(dir.Read("report.json"));
    // An ASSERT, because the loop steps through Expected alongside the report without checking for
    // its end.
    ASSERT_EQ(report["pairs"].size(), tree.Expected.size());
    auto expected = tree.Expected.begin();
    for (const auto& pair : report["pairs"]) {
        SCOPED_TRACE(expected->first);
        EXPECT_EQ(pair["relative"], expected->first);
        const std::string status = pair["status"];
        // The text is under "reason" for a skipped pair and under "message" otherwise, where a
        // converted pair has it empty. Put together with the status it gives the form used in
        // Expected, such as "skipped: unit missing".
        const std::string message = pair[status == "skipped" ? "reason" : "message"];
        EXPECT_EQ(status + (message.empty() ? "" : ": " + message), expected->second);
        EXPECT_EQ(test::Slashes(pair["source_form"].get<std::string>()),
                  test::Slashes(tree.Root + "/" + expected->first));
        EXPECT_TRUE(pair["findings"].is_array());
        // Only a converted pair has a destination; for the others the entry is there but empty, so
        // a reader of the report can tell that nothing was written.
        if (status == "converted")
            EXPECT_EQ(test::Slashes(pair["destination_form"].get<std::string>()),
                      test::Slashes(options.OutDir + "/" + expected->first));
        else
            EXPECT_EQ(pair["destination_form"], "");
        ++expected;
    }
    // The unit is given as it is named on disk, not made up from the form: the form of this pair
    // is zvrub.dfm.
    EXPECT_EQ(test::Slashes(report["pairs"][0]["source_unit"].get<std::string>()),
              test::Slashes(tree.Root + "/Mixed/ZVRUB.PAS"));
    EXPECT_EQ(test::Slashes(report["pairs"][3]["source_unit"].get<std::string>()),
              test::Slashes(tree.Root + "/done/NewRep.pas"));
    // This is the pair whose unit is missing: the key is kept, with an empty string.
    EXPECT_EQ(report["pairs"][5]["source_unit"], "");
    const auto& summary = report["summary"];
    EXPECT_EQ(summary["converted"], 3);
    EXPECT_EQ(summary["failed"], 1);
    EXPECT_EQ(summary["skipped"], 4);
    // Compared as an array, so the order of the reasons counts as well as their numbers.
    EXPECT_EQ(summary["skipped_by_reason"],
              nlohmann::json::parse(R"([{"reason": "already Zorvane 3", "count": 2},
                                        {"reason": "no Zorvane 1 report", "count": 1},
                                        {"reason": "unit missing", "count": 1}])"));
}

TEST(Migration, APageIsKeptBesideEachReportAndWhereAsked) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    MigrateOptions options = Options(tree.Root + "/text", MigrateOptions::Output::OutFolder);
    options.OutDir = dir.File("out");
    options.HtmlFile = dir.File("also.html");
    Migrate(options);
    const std::string page = dir.Read("out/report.html");
    EXPECT_NE(page.find("[\"Sales.dfm\",0,"), std::string::npos);
    // The page asked for by name is an addition and not a move: the one beside the report is
    // written too, with the same bytes.
    EXPECT_EQ(dir.Read("also.html"), page);

    // A report named by --report has its page beside it; a dry run keeps
    // only what is asked for.
    options = Options(tree.Root + "/text", MigrateOptions::Output::DryRun);
    options.ReportFile = dir.File("run.json");
    Migrate(options);
    // The page's name comes from the report's, with .json replaced by .html.
    EXPECT_NE(dir.Read("run.html").find("[\"Sales.dfm\",0,"), std::string::npos);
    EXPECT_FALSE(fs::exists(tree.Root + "/text/report.json"));
}

TEST(Migration, InPlaceReportGoesUnderTheFirstPathThatExists) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    // The first path is missing, and so is the folder above it. The report must neither be lost
    // with it nor cause those folders to be made.
    MigrateOptions options = Options(dir.File("gone/nowhere"), MigrateOptions::Output::InPlace);
    options.Paths.push_back(tree.Root + "/text");
    Migrate(options);
    EXPECT_FALSE(fs::exists(dir.File("gone")));
    // The backup folder is looked for under the second path, the first one that exists, and must
    // hold exactly one run.
    const std::string run = BackupRun(tree.Root + "/text");
    EXPECT_TRUE(fs::exists(tree.Root + "/text/" + run + "report.json"));
}

TEST(Migration, BadPathsAreReportedAndTheRestIsDone) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    MigrateOptions options = Options(tree.Root + "/text", MigrateOptions::Output::DryRun);
    options.Paths.push_back(dir.File("nowhere"));
    options.Quiet = true;
    const Outcome o = Migrate(options);
    // No pair failed, as the counts below say, so the exit code comes from the missing path alone.
    EXPECT_EQ(o.Code, 1);
    // Quiet does not hide a bad path, and the comparison is exact because the pair that was
    // converted adds no line of its own.
    EXPECT_EQ(o.Err, "zvconvert-cli: " + dir.File("nowhere") + ": no such file or folder\n");
    EXPECT_TRUE(o.Out.starts_with("1 converted, 0 skipped, 0 failed, ")) << o.Out;
}

} // namespace zv
