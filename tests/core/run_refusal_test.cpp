// What the run refuses, and what it fails on, before it writes anything.
#include "base/errors.h"
#include "core/run.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zv {
namespace {

std::string Form(const std::string& objects) {
    return "object Rep1: TRep1\r\n" + objects + "end\r\n";
}

std::string Unit(const std::string& uses) {
    return "unit Rep1;\r\n\r\ninterface\r\n\r\nuses\r\n  " + uses +
           ";\r\n\r\nimplementation\r\n\r\nend.\r\n";
}

// One context serves all runs of a test, so a later run also shows that an earlier failure left
// nothing that disturbs it.
struct Refusal : ::testing::Test {
    test::TempDir dir;
    test::RecordingWindow win;
    ConversionContext ctx;

    void SetUp() override {
        win.Source = dir.File("Rep1");
        win.Dest = dir.File("New1");
    }

    // The message the run fails with, "" when it converts.
    std::string Run() {
        // An empty result also stands for a run that returned Refused, so it does not by itself
        // prove that files were written.
        try {
            btnConvertClick(ctx, win);
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }

    // True only while both files are absent; a false result does not tell whether one or both were
    // written.
    bool WroteNothing() const {
        return !std::filesystem::exists(dir.File("New1.pas")) &&
               !std::filesystem::exists(dir.File("New1.dfm"));
    }
};

TEST_F(Refusal, Zorvane3FormsAreLeftAlone) {
    const std::string refused =
        dir.File("Rep1.dfm") + " is already a Zorvane 3 report form; nothing was converted";
    // The refused rows hold a TZorvan or a band, no TZorvane, and a unit that uses Zorvax without
    // Zorvan. Each converted row breaks at least one of these: a TZorvane object, Zorvan in the
    // uses clause, or no report class at all.
    const struct {
        const char* what;
        std::string form, unit;
        bool refuse;
    } cases[] = {
        {"report of Zorvane 3", Form("  object R: TZorvan\r\n  end\r\n"), Unit("Forms, Zorvax"),
         true},
        {"Zorvane 3 keeps TZVDBCalc",
         Form("  object R: TZorvan\r\n    object C: TZVDBCalc\r\n    end\r\n  end\r\n"),
         Unit("Forms, Zorvax"), true},
        {"the form's own class is the report", Form("  object B: TZVBand\r\n  end\r\n"),
         Unit("Forms, Zorvax"), true},
        {"a Zorvane 1 report is always converted",
         Form("  object R: TZorvane\r\n  end\r\n  object N: TZorvan\r\n  end\r\n"),
         Unit("Forms, Zorvax"), false},
        {"detail link, old unit",
         Form("  object B: TZVBand\r\n  end\r\n  object L: TZVDetailLink\r\n  end\r\n"),
         Unit("Zorvan"), false},
        {"both units", Form("  object B: TZVBand\r\n  end\r\n"), Unit("Zorvan, Zorvax"), false},
        {"neither report class", Form("  object P: TPanel\r\n  end\r\n"), Unit("Forms"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Output of the previous row would raise the overwrite question and make WroteNothing
        // false for a refused row.
        std::filesystem::remove(dir.File("New1.pas"));
        std::filesystem::remove(dir.File("New1.dfm"));
        dir.Write("Rep1.dfm", c.form);
        dir.Write("Rep1.pas", c.unit);
        EXPECT_EQ(Run(), c.refuse ? refused : "");
        EXPECT_EQ(WroteNothing(), c.refuse);
    }
}

TEST_F(Refusal, ADescendantIsJudgedWithItsAncestor) {
    // The form holds only a label and its unit has no uses clause, so the verdict has to come from
    // the TZorvan in the form of the ancestor, TBase.
    dir.Write("Rep1.dfm", "inherited Rep1: TRep1\r\n  object L: TZVLabel\r\n  end\r\nend\r\n");
    dir.Write("Rep1.pas", "unit Rep1;\r\ninterface\r\ntype\r\n  TRep1 = class(TBase)\r\n  end;\r\n"
                          "implementation\r\nend.\r\n");
    dir.Write("Base.pas", Unit("Forms"));
    dir.Write("Base.dfm", "object Base: TBase\r\n  object R: TZorvan\r\n  end\r\nend\r\n");
    EXPECT_EQ(Run(),
              dir.File("Rep1.dfm") + " is already a Zorvane 3 report form; nothing was converted");
    EXPECT_TRUE(WroteNothing());
    // Run catches by the base Error and compares only the text, so the exact type is checked
    // apart.
    EXPECT_THROW(btnConvertClick(ctx, win), AlreadyZorvane3Error);

    dir.Write("Base.dfm", "object Base: TBase\r\n  object R: TZorvane\r\n  end\r\nend\r\n");
    EXPECT_EQ(Run(), "");
}

TEST_F(Refusal, AFolderIsNoDestination) {
    dir.Write("Rep1.dfm", Form("  object R: TZorvane\r\n  end\r\n"));
    dir.Write("Rep1.pas", Unit("Zorvan"));
    std::filesystem::create_directory(dir.Path() / "out");
    // An existing folder, the same with a closing slash, and a folder that does not exist but is
    // marked as one by its slash.
    for (const std::string& dest : {dir.File("out"), dir.File("out") + "/", dir.File("new/")}) {
        win.Dest = dest;
        win.Events.clear();
        EXPECT_EQ(Run(), "The destination " + dest +
                             " is a folder; give the name of the converted report form (its unit "
                             "and form file get the extensions .pas and .dfm)");
        EXPECT_TRUE(win.Only("ask: ").empty());
        EXPECT_EQ(win.Events.back(), "enabled: 1");
    }
    // No file may appear inside the folder, no new folder, and no out.pas beside it, which adding
    // the extension to the bare name would give.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "out"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "new"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.pas")));
}

TEST_F(Refusal, ADestinationFormThatDoesNotReadIsNotWritten) {
    // The passes carry lines they do not know as they are; the reader then
    // names the object and its line in the source form.
    dir.Write("Rep1.dfm", Form("  object R: TZorvane\r\n"
                               "    object L: TZVLabel\r\n"
                               "      Caption = 'never closed\r\n"
                               "    end\r\n"
                               "  end\r\n"));
    dir.Write("Rep1.pas", Unit("Zorvan"));
    for (bool text : {true, false}) {
        win.AsText = text;
        EXPECT_EQ(Run(), "L (TZVLabel) from line 3 of " + dir.File("Rep1.dfm") +
                             ": the converted form cannot be read (Invalid string constant); "
                             "nothing was written");
        EXPECT_TRUE(WroteNothing());
    }
}

} // namespace
} // namespace zv
