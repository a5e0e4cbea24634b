// The run's questions, unit line and file handling in the cases that went
// wrong once: a lone destination form, a byte-order mark, UTF-16, FIFOs and
// files of another owner.
#include "base/errors.h"
#include "core/run.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

namespace fs = std::filesystem;

// The TZorvane object makes this a form the run converts; a root without child objects would not
// get through the passes.
const char* SourceForm = "object Form1: TForm1\r\n"
                         "  object Report1: TZorvane\r\n"
                         "  end\r\n"
                         "end\r\n";
const char* SourceUnit = "unit Rep1;\r\n\r\ninterface\r\n\r\nuses Zorvan;\r\n\r\n"
                         "implementation\r\n\r\nend.\r\n";

struct MendsFixture : ::testing::Test {
    test::TempDir dir;
    test::RecordingWindow win;

    // The edit names carry no extension; the run derives Rep1.pas, Rep1.dfm, New1.pas and New1.dfm
    // from them. No destination exists yet, so a test that wants one writes it itself.
    void SetUp() override {
        win.Source = dir.File("Rep1");
        win.Dest = dir.File("New1");
        dir.Write("Rep1.dfm", SourceForm);
        dir.Write("Rep1.pas", SourceUnit);
    }

    // Each call gets a fresh context, so a second failure in one test owes nothing to the first.
    // The empty result covers a refused run as well as a converted one.
    std::string Failure() {
        try {
            ConversionContext ctx;
            btnConvertClick(ctx, win);
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }
};

} // namespace

TEST_F(MendsFixture, ALoneDestinationFormIsAskedAbout) {
    dir.Write("New1.dfm", "mine");
    win.OverwriteAnswer = false;
    ConversionContext ctx;
    EXPECT_EQ(btnConvertClick(ctx, win), RunOutcome::Refused);
    EXPECT_EQ(win.Only("ask: "),
              std::vector<std::string>{"ask: The file " + dir.File("New1.dfm") +
                                       " already exists.  Do you want to overwrite it?"});
    EXPECT_EQ(dir.Read("New1.dfm"), "mine");
    EXPECT_FALSE(fs::exists(dir.File("New1.pas")));
}

TEST_F(MendsFixture, TheUnitLineIsFoundAfterAByteOrderMark) {
    dir.Write("Rep1.pas", std::string("\xEF\xBB\xBF") + SourceUnit);
    ConversionContext ctx;
    ASSERT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
    // Thirteen bytes are the three of the mark plus the ten of "unit New1;", so the mark must be
    // kept and the name changed behind it.
    EXPECT_EQ(dir.Read("New1.pas").substr(0, 13), "\xEF\xBB\xBFunit New1;");
}

TEST_F(MendsFixture, AUtf16UnitIsNamedAsSuch) {
    const std::string unit = SourceUnit;
    // Little-endian UTF-16: the mark FF FE, then each character as its byte and a zero, so 'u'
    // becomes 75 00. This works because the unit is plain ASCII.
    std::string wide = "\xFF\xFE";
    for (char c : unit)
        wide += std::string(1, c) + '\0';
    dir.Write("Rep1.pas", wide);
    EXPECT_EQ(Failure(), "File " + dir.File("Rep1.pas") +
                             " is UTF-16 text; save it as 8-bit text (ANSI or UTF-8) and convert "
                             "it again");
}

#ifndef _WIN32
// Opening a FIFO to read normally blocks until a writer comes, so a run that did so would hang
// here instead of failing.
TEST_F(MendsFixture, FifosAreNeverOpened) {
    fs::remove(dir.File("Rep1.pas"));
    ASSERT_EQ(::mkfifo(dir.File("Rep1.pas").c_str(), 0600), 0);
    EXPECT_EQ(Failure(), "Cannot open file " + dir.File("Rep1.pas") +
                             ": not a regular file (a FIFO, device or socket)");
    // The unit is still a FIFO, but the form is read first, so the message now names the form.
    fs::remove(dir.File("Rep1.dfm"));
    ASSERT_EQ(::mkfifo(dir.File("Rep1.dfm").c_str(), 0600), 0);
    EXPECT_EQ(Failure(), "Cannot open file " + dir.File("Rep1.dfm") +
                             ": not a regular file (a FIFO, device or socket)");
}

TEST_F(MendsFixture, AReplacedFileKeepsItsOwnerAndMode) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give files to another user";
    for (const char* name : {"New1.pas", "New1.dfm"}) {
        dir.Write(name, "theirs");
        ASSERT_EQ(::chown(dir.File(name).c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(dir.File(name).c_str(), 0644), 0);
    }
    ConversionContext ctx;
    ASSERT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
    for (const char* name : {"New1.pas", "New1.dfm"}) {
        struct stat st {};
        ASSERT_EQ(::stat(dir.File(name).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u) << name;
        EXPECT_EQ(st.st_gid, 65534u) << name;
        EXPECT_EQ(st.st_mode & 07777, 0644u) << name;
        // Without this, a file the run had not touched would pass the owner and mode checks above.
        EXPECT_NE(dir.Read(name), "theirs");
    }
}
#endif

} // namespace zv
