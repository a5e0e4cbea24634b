/*
 * Checks a report that is written in pieces, closed by Complete and then put under its name by
 * PlaceTogether. Both values of the deferred flag must give the same bytes and leave no second
 * file. When the target folder has gone, Append stays quiet and Complete throws the error.
 */
#include "migrate/report_file.h"

#include "base/errors.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zv {

TEST(ReportFile, WrittenAsTheRunGoesIsWholeInPlaceAndLeavesNothingBeside) {
    for (const bool deferred : {false, true}) {
        test::TempDir dir;
        std::string expected;
        {
            // The block ends the report's life before the folder is listed, so a working file that
            // outlived it would show up.
            ReportFile report(dir.File("report.json"), deferred);
            // More than one piece goes to the disk before the end.
            for (int i = 0; i < 30000; ++i) {
                const std::string piece = "{\"pair\": " + std::to_string(i) + "},\n";
                report.Append(piece);
                expected += piece;
            }
            report.Complete("]}\n");
            expected += "]}\n";
            ReportFile::PlaceTogether({&report});
        }
        // Compared as a bool, since EXPECT_EQ would print close to half a megabyte on a mismatch.
        EXPECT_TRUE(dir.Read("report.json") == expected) << deferred;
        EXPECT_EQ(test::Listing(dir.Path()), std::set<std::string>{"report.json"}) << deferred;
    }
}

TEST(ReportFile, AReportThatCannotBeWrittenSaysSoAtTheEnd) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "gone");
    const std::string path = dir.File("gone/report.json");
    ReportFile report(path, true);
    std::filesystem::remove(dir.Path() / "gone");
    // Both appends stand outside the try block: an exception from either would fail the test.
    report.Append(std::string(3 << 20, 'x'));
    report.Append("more");
    try {
        report.Complete("\n");
        FAIL() << "no failure";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot write the report " + path + ": ", 0), 0u)
            << e.what();
    }
}

} // namespace zv
