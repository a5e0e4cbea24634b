#pragma once

#include "core/run.h"
#include "state/quiet_window.h"
#include "support/printed_review.h"
#include "support/temp_dir.h"

#include <string>

namespace zv::test {

// A run on the fixture pair folder/Name.pas and .dfm, converted to NameZV3
// with or without --preserve: its outcome, what it wrote and its review list.
struct FixtureRun {
    RunOutcome Outcome;
    std::string Dfm;
    std::string Pas;
    std::string Review;
};

inline FixtureRun RunFixturePair(const std::string& folder, const std::string& name,
                                 bool preserve) {
    TempDir dir;
    QuietWindow win;
    ConversionContext ctx;
    dir.Write(name + ".dfm", ReadFixture(folder + "/" + name + ".dfm"));
    dir.Write(name + ".pas", ReadFixture(folder + "/" + name + ".pas"));
    win.Source = dir.File(name + ".pas");
    win.Dest = dir.File(name + "ZV3.pas");
    ctx.Preserve = preserve;
    FixtureRun run{btnConvertClick(ctx, win), {}, {}, {}};
    if (run.Outcome == RunOutcome::Converted) {
        run.Dfm = dir.Read(name + "ZV3.dfm");
        run.Pas = dir.Read(name + "ZV3.pas");
    }
    run.Review = PrintedReview(ctx.Review);
    return run;
}

} // namespace zv::test
