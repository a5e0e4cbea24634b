// Descendant forms through the whole run: found ancestor, merge, conversion
// and the converted descendant written against the converted ancestor.
#include "base/errors.h"
#include "core/run.h"
#include "form/form_passes.h"
#include "form/tree_build.h"
#include "inherit/ancestor_index.h"
#include "inherit/descendant_run.h"
#include "inherit/merge.h"
#include "support/given_kinds.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace zv {
namespace {

std::string Fixture(const std::string& name) {
    return test::ReadFixture("inherit/" + name);
}

// A unit declaring formClass with the given ancestor class.
std::string Unit(const std::string& formClass, const std::string& ancestorClass) {
    // The form text names its own class only, so the link from a form to its ancestor stands in
    // this class line: `TLeafRep = class(TMidRep)` is what leads from leaf.dfm on to mid.dfm. The
    // unit has no uses clause, so converting it files the NoUses warning that the tests count on.
    return "unit u;\r\n\r\ninterface\r\n\r\ntype\r\n  " + formClass + " = class(" + ancestorClass +
           ")\r\n  end;\r\n\r\nimplementation\r\n\r\nend.\r\n";
}

// Lets the tests compare forms as blocks through FirstDifference. ParseFormBlocks takes lines, so
// the text goes through a StringList first.
FormBlock Parse(const std::string& text) {
    StringList lines;
    lines.LoadFromText(text);
    return ParseFormBlocks(lines);
}

// The state of one run, owned by the test and filled by reference in Convert. What the window
// recorded before an exception can therefore still be read after the catch. The outcome starts as
// Refused, so a run that throws is not taken for a converted one.
struct Converted {
    ConversionContext ctx;
    test::RecordingWindow win;
    RunOutcome outcome = RunOutcome::Refused;
};

// Converts dir/name (unit and form) to dir/out/name.
void Convert(const test::TempDir& dir, const std::string& name, Converted& run) {
    // Does nothing when the directory is already there, so one test can convert several forms into
    // the same out directory.
    std::filesystem::create_directories(dir.Path() / "out");
    // The name goes in without an extension: "leaf" stands for leaf.dfm and leaf.pas, and the
    // results are read back from out/leaf.dfm.
    run.win.Source = dir.File(name);
    run.win.Dest = dir.File("out/" + name);
    run.outcome = btnConvertClick(run.ctx, run.win);
}

// The test units have no uses clause to rewrite.
const std::string NoUses = "(1): Warning: no uses clause before the implementation section; add "
                           "Zorvax, ZVExpr and Zvctrls by hand";

// Gives the findings as formatted texts in the order they were filed, so a comparison with a whole
// vector checks order and absence of further findings too. The check on kinds is an EXPECT, which
// lets the caller still get its list when that check fails.
std::vector<std::string> Messages(const ReviewList& review) {
    // Ancestor used or not found, frames kept, changes no descendant can
    // state: each filed with its kind, as every other.
    EXPECT_EQ(test::WithoutTheirKind(review), "");
    std::vector<std::string> out;
    for (const Finding& f : review.Findings())
        out.push_back(FormatFinding(f));
    return out;
}

// Loading the converted descendant over the converted ancestor gives the
// conversion of the merged form.
void ExpectInvariant(const FormBlock& ancestor, const FormBlock& descendant,
                     const std::string& convertedDescendant) {
    // Two ways must meet: merge first and convert then, or convert the ancestor and load the
    // written descendant over it. The descendant comes in as text, so reading it back is part of
    // the check. With several ancestors the caller has to merge them into one form first. An empty
    // string from FirstDifference means the forms are equal.
    const FormBlock convertedAncestor = ConvertFormAlone(ancestor);
    const FormBlock convertedMerged = ConvertFormAlone(MergeDescendant(ancestor, descendant));
    EXPECT_EQ(FirstDifference(MergeDescendant(convertedAncestor, Parse(convertedDescendant)),
                              convertedMerged),
              "");
}

// The parameter is the common stem of three fixtures: the form, its unit and the expected form.
class BaseWithTwoDescendants : public testing::TestWithParam<const char*> {};

TEST_P(BaseWithTwoDescendants, WritesTheConvertedDescendantAgainstTheConvertedBase) {
    const std::string name = GetParam();
    test::TempDir dir;
    for (const char* file : {"base.dfm", "base.pas"})
        dir.Write(file, Fixture(file));
    dir.Write(name + ".dfm", Fixture(name + ".dfm"));
    dir.Write(name + ".pas", Fixture(name + ".pas"));

    Converted run;
    Convert(dir, name, run);

    // Stops here when nothing was converted, since the checks below read the output file.
    ASSERT_EQ(run.outcome, RunOutcome::Converted);
    const std::string written = dir.Read("out/" + name + ".dfm");
    EXPECT_EQ(written, Fixture(name + ".expected.dfm"));
    EXPECT_EQ(Messages(run.ctx.Review),
              (std::vector<std::string>{dir.File(name + ".dfm") +
                                            "(1): Note: Converted against its ancestor " +
                                            dir.File("base.dfm"),
                                        dir.File(name + ".pas") + NoUses}));
    // The source pane shows the descendant as read; the destination pane what
    // was written.
    EXPECT_EQ(run.win.Panes[Pane::SrcDfm], run.ctx.FConvert.DfmIn);
    EXPECT_EQ(run.win.Panes[Pane::DestDfm].Text(), written);
    // The descendant is built from the lines the run itself read, while the ancestor is parsed
    // afresh from its fixture, so the check does not lean on what the run found as ancestor.
    ExpectInvariant(Parse(Fixture("base.dfm")), ParseFormBlocks(run.ctx.FConvert.DfmIn), written);
}

INSTANTIATE_TEST_SUITE_P(Inherit, BaseWithTwoDescendants,
                         testing::Values("child_text", "child_bin"));

// Converts the base, which has no ancestor form here, and its descendant from the same directory,
// then compares what the two windows recorded. The extra work of finding and merging an ancestor
// must not show up as added or missing events.
TEST(DescendantRun, KeepsTheStatusTextsAndProgressOfAPlainForm) {
    test::TempDir dir;
    for (const char* file : {"base.dfm", "base.pas", "child_text.dfm", "child_text.pas"})
        dir.Write(file, Fixture(file));
    Converted plain;
    Convert(dir, "base", plain);
    Converted child;
    Convert(dir, "child_text", child);
    EXPECT_EQ(child.win.Only("progress: "), plain.win.Only("progress: "));
    std::vector<std::string> events;
    // Statuses about reading an object are dropped, so the two forms may differ in how many they
    // report. Other statuses shrink to the bare word "status": their text may differ, but their
    // number and their place among the other events may not. Events of other kinds, such as
    // "progress: ", are compared in full.
    for (const std::string& e : child.win.Events)
        if (e.rfind("status: Reading object ", 0) != 0)
            events.push_back(e.rfind("status: ", 0) == 0 ? "status" : e);
    std::vector<std::string> plainEvents;
    for (const std::string& e : plain.win.Events)
        if (e.rfind("status: Reading object ", 0) != 0)
            plainEvents.push_back(e.rfind("status: ", 0) == 0 ? "status" : e);
    EXPECT_EQ(events, plainEvents);
}

TEST(DescendantRun, GivenAncestorIsUsedWhereverItStands) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "lib");
    dir.Write("lib/base.dfm", Fixture("base.dfm"));
    dir.Write("lib/base.pas", Fixture("base.pas"));
    dir.Write("child_text.dfm", Fixture("child_text.dfm"));
    dir.Write("child_text.pas", Fixture("child_text.pas"));
    Converted run;
    // Has to be set before Convert, which starts the run at once. The base lies in lib, not beside
    // the descendant, and the result must still equal the one of a base lying beside it.
    run.ctx.FAncestorDfmName = dir.File("lib/base.dfm");
    Convert(dir, "child_text", run);
    EXPECT_EQ(dir.Read("out/child_text.dfm"), Fixture("child_text.expected.dfm"));
}

TEST(DescendantRun, OneFormIndexServesConversionsInParallel) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "lib");
    dir.Write("lib/base.dfm", Fixture("base.dfm"));
    dir.Write("lib/base.pas", Fixture("base.pas"));
    const std::vector<std::string> names{"child_text", "child_bin"};
    std::vector<std::string> forms{dir.File("lib/base.dfm")};
    for (const std::string& name : names) {
        dir.Write(name + ".dfm", Fixture(name + ".dfm"));
        dir.Write(name + ".pas", Fixture(name + ".pas"));
        forms.push_back(dir.File(name + ".dfm"));
    }
    std::filesystem::create_directories(dir.Path() / "out");
    // Shared by the threads through a plain pointer, so it has to outlive them; the joins below
    // come before it goes out of scope.
    const FormIndex index(forms);
    // The result holds positions in forms: 0 is the base, 1 and 2 are its descendants. The base
    // must come first, and the two descendants, which do not depend on each other, keep their
    // given order.
    EXPECT_EQ(AncestorsFirst(index, forms), (std::vector<std::size_t>{0, 1, 2}));

    std::vector<std::thread> threads;
    // Sized before the threads start, so the vector never reallocates under them, and each thread
    // writes only the element of its own number.
    std::vector<std::string> errors(4);
    for (std::size_t t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it while earlier threads
        // may still be running; the rest is captured by reference and outlives the joins.
        threads.emplace_back([&, t] {
            // An exception leaving a thread's function would end the whole test program, so its
            // text is kept and checked after the joins.
            try {
                ConversionContext ctx;
                ctx.FFormIndex = &index;
                test::RecordingWindow win;
                win.Source = dir.File(names[t % 2]);
                // Threads 0 and 2 convert child_text, 1 and 3 child_bin. The number in the name,
                // as in child_text0 and child_text2, keeps two threads from writing the same file.
                // Context and window are local to each thread; only the index and the source files
                // are shared.
                win.Dest = dir.File("out/" + names[t % 2] + std::to_string(t));
                btnConvertClick(ctx, win);
            } catch (const std::exception& e) {
                errors[t] = e.what();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < 4; ++t) {
        EXPECT_EQ(errors[t], "");
        EXPECT_EQ(dir.Read("out/" + names[t % 2] + std::to_string(t) + ".dfm"),
                  Fixture(names[t % 2] + ".expected.dfm"));
    }
}

// The leaf overrides one object from each ancestor: Sum is added by the middle form, LHead comes
// from the base.
TEST(DescendantRun, MergesAChainOfTwoAncestors) {
    test::TempDir dir;
    dir.Write("base.dfm", Fixture("base.dfm"));
    dir.Write("base.pas", Fixture("base.pas"));
    dir.Write("mid.dfm", "inherited MidRep: TMidRep\r\n"
                         "  Caption = 'Middle'\r\n"
                         "  inherited Rep: TZorvane\r\n"
                         "    Columns = 3\r\n"
                         "    object Sum: TZVBand\r\n"
                         "      BandType = rbSummary\r\n"
                         "    end\r\n"
                         "  end\r\n"
                         "end\r\n");
    dir.Write("mid.pas", Unit("TMidRep", "TBaseRep"));
    // Sum and LHead stand directly under the root here, although Sum belongs to Rep and LHead to
    // Head. The written form puts them back in their places, which is why Rep and Head appear in
    // the expected text without being named in the leaf.
    dir.Write("leaf.dfm", "inherited LeafRep: TLeafRep\r\n"
                          "  inherited Sum: TZVBand\r\n"
                          "    Height = 12\r\n"
                          "  end\r\n"
                          "  inherited LHead: TZVLabel\r\n"
                          "    Caption = 'Leaf'\r\n"
                          "  end\r\n"
                          "end\r\n");
    dir.Write("leaf.pas", Unit("TLeafRep", "TMidRep"));

    Converted run;
    Convert(dir, "leaf", run);

    // Only the leaf's own overrides are written. Columns = 3 and BandType = rbSummary stay out,
    // since the middle form already states them and the leaf takes them over unchanged.
    EXPECT_EQ(dir.Read("out/leaf.dfm"), "inherited LeafRep: TLeafRep\r\n"
                                        "  inherited Rep: TZorvan\r\n"
                                        "    inherited Head: TZVBand\r\n"
                                        "      inherited LHead: TZVLabel\r\n"
                                        "        Caption = 'Leaf'\r\n"
                                        "      end\r\n"
                                        "    end\r\n"
                                        "    inherited Sum: TZVBand\r\n"
                                        "      Height = 12\r\n"
                                        "    end\r\n"
                                        "  end\r\n"
                                        "end\r\n");
    // The note lists the nearest ancestor first, mid before base.
    EXPECT_EQ(Messages(run.ctx.Review),
              (std::vector<std::string>{dir.File("leaf.dfm") +
                                            "(1): Note: Converted against its ancestor " +
                                            dir.File("mid.dfm") + ", " + dir.File("base.dfm"),
                                        dir.File("leaf.pas") + NoUses}));
    // Merging goes the other way, from the root of the chain down: mid is laid over base, and the
    // leaf then over the result.
    const FormBlock ancestor =
        MergeDescendant(Parse(Fixture("base.dfm")), Parse(dir.Read("mid.dfm")));
    ExpectInvariant(ancestor, Parse(dir.Read("leaf.dfm")), dir.Read("out/leaf.dfm"));
}

// No base form is written to the directory and none is given, so the search for TBaseRep finds
// nothing. That is a warning and not an error: the run goes on with the descendant alone.
TEST(DescendantRun, WithoutAncestorConvertsAsBeforeAndWarns) {
    test::TempDir dir;
    dir.Write("child_text.dfm", Fixture("child_text.dfm"));
    dir.Write("child_text.pas", Fixture("child_text.pas"));
    Converted run;
    Convert(dir, "child_text", run);

    ASSERT_EQ(run.outcome, RunOutcome::Converted);
    // What the run gave before descendants were understood.
    ConversionContext plain;
    test::RecordingWindow quiet;
    plain.FConvert.DfmIn.LoadFromText(Fixture("child_text.dfm"));
    // The reference result comes from the passes called directly, with no search for an ancestor,
    // so the comparison shows that a failed search leaves the output untouched.
    ConvertTree(plain, quiet, plain.FConvert.DfmIn);
    WriteTree(plain, quiet);
    EXPECT_EQ(dir.Read("out/child_text.dfm"), plain.FConvert.DfmOut.Text());
    // Without its ancestor, the passes see the objects the descendant
    // takes over as they are and list them.
    const std::string form = dir.File("child_text.dfm");
    const std::string kept = " is opened with \"inherited\" and was kept as it is; convert the "
                             "ancestor form, then review the overrides";
    // The missing ancestor is told first, then the objects by their line in the form. The warning
    // about dsItems is a consequence of the missing base: when the base is found, the same form
    // converts with no such finding.
    EXPECT_EQ(Messages(run.ctx.Review),
              (std::vector<std::string>{
                  form + "(1): Warning: No ancestor form found for TBaseRep; converted without "
                         "its ancestor",
                  form + "(1): Warning: ChildText (TChildText)" + kept,
                  form + "(8): Warning: Rep (TZorvane)" + kept,
                  form + "(11): Warning: Head (TZVBand)" + kept,
                  form + "(13): Warning: LHead (TZVLabel)" + kept,
                  form + "(17): Warning: Body (TZVBand)" + kept,
                  form + "(19): Warning: DQty (TZVDBText): DataSource = dsItems was removed, no "
                         "data source of that name is in this form; set the data set by hand",
                  dir.File("child_text.pas") + NoUses}));
}

// Ghost is opened with "inherited", but the base has no object of that name to lay it over. Unlike
// a missing ancestor form, this ends the run with an error.
TEST(DescendantRun, InheritedObjectTheAncestorLacksStopsTheRun) {
    test::TempDir dir;
    dir.Write("base.dfm", Fixture("base.dfm"));
    dir.Write("base.pas", Fixture("base.pas"));
    dir.Write("ghost.dfm", "inherited GhostRep: TGhostRep\r\n"
                           "  inherited Ghost: TPanel\r\n"
                           "  end\r\n"
                           "end\r\n");
    dir.Write("ghost.pas", Unit("TGhostRep", "TBaseRep"));
    Converted run;
    try {
        Convert(dir, "ghost", run);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Ancestor for 'Ghost' not found");
    }
    // The window must be enabled again even when the run ends by an exception, and that must be
    // the last thing it is told.
    EXPECT_EQ(run.win.Events.back(), "enabled: 1");
}

// The converted form is not itself part of the cycle: the search goes from TCycC to TCycA, on to
// TCycB and back to TCycA. The error names TCycA, the first class met twice, and not the class
// being converted.
TEST(DescendantRun, AncestorsInACycleFail) {
    test::TempDir dir;
    dir.Write("a.dfm", "inherited A: TCycA\r\nend\r\n");
    dir.Write("a.pas", Unit("TCycA", "TCycB"));
    dir.Write("b.dfm", "inherited B: TCycB\r\nend\r\n");
    dir.Write("b.pas", Unit("TCycB", "TCycA"));
    dir.Write("c.dfm", "inherited C: TCycC\r\nend\r\n");
    dir.Write("c.pas", Unit("TCycC", "TCycA"));
    Converted run;
    try {
        Convert(dir, "c", run);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "The ancestors of form class TCycA form a cycle");
    }
}

TEST(DescendantRun, WarnsWhereTheDescendantCannotSayWhatThePassesDid) {
    // A group whose header band is inherited: the group pass takes the band
    // apart in the descendant only, which a descendant form cannot state.
    test::TempDir dir;
    dir.Write("base.dfm", Fixture("base.dfm"));
    dir.Write("base.pas", Fixture("base.pas"));
    dir.Write("grouped.dfm", "inherited Grouped: TGrouped\r\n"
                             "  inherited Rep: TZorvane\r\n"
                             "    object Grp: TZVGroup\r\n"
                             "      HeaderBand = Head\r\n"
                             "    end\r\n"
                             "  end\r\n"
                             "end\r\n");
    dir.Write("grouped.pas", Unit("TGrouped", "TBaseRep"));
    Converted run;
    Convert(dir, "grouped", run);

    // Changes that a descendant cannot state are warned about but do not stop the run; the form is
    // still written.
    ASSERT_EQ(run.outcome, RunOutcome::Converted);
    EXPECT_EQ(dir.Read("out/grouped.dfm"), Fixture("grouped.expected.dfm"));
    const std::vector<std::string> messages = Messages(run.ctx.Review);
    // Objects the descendant does not name are told at its first line; the
    // unit has no uses clause to rewrite.
    ASSERT_EQ(messages.size(), 4u);
    const std::string file = dir.File("grouped.dfm");
    // The move is told before the removal: LHead leaves Head for Grp, and Head then goes.
    EXPECT_EQ(messages[1], file + "(1): Warning: This change cannot be expressed in a descendant "
                                  "form; written as converted: LHead: moved from Head to Grp");
    EXPECT_EQ(messages[2], file + "(1): Warning: This change cannot be expressed in a descendant "
                                  "form; written as converted: Head: object removed");
}

TEST(DescendantRun, InlineFramesAreKeptAndReported) {
    test::TempDir dir;
    dir.Write("base.dfm", Fixture("base.dfm"));
    dir.Write("base.pas", Fixture("base.pas"));
    // Street is inherited from the frame's class and not from TBaseRep. It must not end the run
    // the way Ghost does above, so the whole inline block has to pass through with its inherited
    // child.
    dir.Write("framed.dfm", "inherited Framed: TFramed\r\n"
                            "  inline Frame1: TAddressFrame\r\n"
                            "    Left = 4\r\n"
                            "    inherited Street: TEdit\r\n"
                            "      Text = 'x'\r\n"
                            "    end\r\n"
                            "  end\r\n"
                            "end\r\n");
    dir.Write("framed.pas", Unit("TFramed", "TBaseRep"));
    Converted run;
    Convert(dir, "framed", run);

    // The same text as the source form, line for line.
    EXPECT_EQ(dir.Read("out/framed.dfm"), "inherited Framed: TFramed\r\n"
                                          "  inline Frame1: TAddressFrame\r\n"
                                          "    Left = 4\r\n"
                                          "    inherited Street: TEdit\r\n"
                                          "      Text = 'x'\r\n"
                                          "    end\r\n"
                                          "  end\r\n"
                                          "end\r\n");
    const std::vector<std::string> messages = Messages(run.ctx.Review);
    // The third finding: the unit has no uses clause to rewrite.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1],
              dir.File("framed.dfm") + "(2): Warning: Frame Frame1 kept as it is, not converted");
}

} // namespace
} // namespace zv
