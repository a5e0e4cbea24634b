// Files made durable together take one flush of their file system; a file
// whose own write-out fails is the only one that fails, and a failed flush of
// the file system falls back to flushing each file.
#include "base/file_fault.h"
#include "base/flush_together.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {

namespace {

struct Files {
    test::TempDir dir;
    std::vector<os::File> open;

    Files() {
        for (const char* name : {"a", "b", "c"}) {
            open.push_back(os::File::CreateNew(dir.File(name)));
            EXPECT_TRUE(open.back().Write(name, 1));
        }
    }
    std::vector<FileToFlush> ToFlush() {
        std::vector<FileToFlush> files;
        for (os::File& f : open)
            files.push_back({&f, dir.File("")});
        return files;
    }
};

struct Case {
    long failStep;
    std::vector<bool> durable;
    long stepsTaken;
};

} // namespace

TEST(FlushTogether, OneFlushForAllAndEachFileOnItsOwnOnlyWhenThatFails) {
    // Steps: a write-out per file, the file system's flush, then a flush per
    // file only if that failed.
    const Case cases[] = {
        {0, {true, true, true}, 4},
        {2, {true, false, true}, 4},
        {4, {true, true, true}, 7},
    };
    for (const Case& c : cases) {
        Files files;
        file_fault::FailStep(c.failStep);
        const std::vector<bool> durable = FlushTogether(files.ToFlush());
        const long steps = file_fault::StepsTaken();
        file_fault::FailStep(0);
        EXPECT_EQ(durable, c.durable) << "step " << c.failStep;
        EXPECT_EQ(steps, c.stepsTaken) << "step " << c.failStep;
    }
}

TEST(FlushTogether, NothingTakesNoStepAndOneFileOneFlush) {
    file_fault::FailStep(0);
    EXPECT_TRUE(FlushTogether({}).empty());
    EXPECT_EQ(file_fault::StepsTaken(), 0);
    Files files;
    files.open.resize(1);
    file_fault::FailStep(1);
    EXPECT_EQ(FlushTogether(files.ToFlush()), std::vector<bool>{false});
    EXPECT_EQ(file_fault::StepsTaken(), 1);
    file_fault::FailStep(0);
}

} // namespace zv
